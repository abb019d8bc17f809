#pragma once
// Message boxes go through one small interface, so that a test can answer them and a run
// without a display still shows them (the default service writes to standard error and
// takes the default button). The main window installs its toolkit implementation.

#include <string>

namespace platform {

// Buttons, icons and default button, combined by adding (the toolkit's usual numbers).
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;

// Answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// The caption of a message box for which no other is named.
inline constexpr const char* kDefaultCaption = "Wendaro";

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual int Show(const std::string& prompt, int buttons, const std::string& title) = 0;
};

// Shows a message box through the installed service.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly,
           const std::string& title = kDefaultCaption);

// Installs a service (not owned; null: the default one) and returns the previous one.
IMessageBox* SetMessageBoxService(IMessageBox* service);

// The answer the default service gives: the default button of the button set.
int DefaultAnswer(int buttons);

}  // namespace platform
