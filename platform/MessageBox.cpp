#include "platform/MessageBox.h"

#include <iostream>

#include "winsys/Text.h"

namespace platform {

namespace {

// Shown where no toolkit is installed (hidden runs, tools): the question goes to standard
// error and the default button answers it, so nothing waits for a user who is not there.
class ConsoleMessageBox : public IMessageBox {
public:
    int Show(const std::string& prompt, int buttons, const std::string& title) override {
        std::cerr << winsys::AnsiToUtf8(title) << ": " << winsys::AnsiToUtf8(prompt) << '\n';
        return DefaultAnswer(buttons);
    }
};

ConsoleMessageBox gConsole;
IMessageBox* gInstalled = nullptr;

}  // namespace

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    IMessageBox* service = gInstalled != nullptr ? gInstalled : &gConsole;
    return service->Show(prompt, buttons, title);
}

IMessageBox* SetMessageBoxService(IMessageBox* service) {
    IMessageBox* previous = gInstalled;
    gInstalled = service;
    return previous;
}

int DefaultAnswer(int buttons) {
    static const int kOk[] = {vbOK};
    static const int kOkCancel[] = {vbOK, vbCancel};
    static const int kAbortRetryIgnore[] = {vbAbort, vbRetry, vbIgnore};
    static const int kYesNoCancel[] = {vbYes, vbNo, vbCancel};
    static const int kYesNo[] = {vbYes, vbNo};
    static const int kRetryCancel[] = {vbRetry, vbCancel};

    const int* set = kOk;
    int count = 1;
    switch (buttons & 0x0F) {
        case vbOKCancel:
            set = kOkCancel;
            count = 2;
            break;
        case vbAbortRetryIgnore:
            set = kAbortRetryIgnore;
            count = 3;
            break;
        case vbYesNoCancel:
            set = kYesNoCancel;
            count = 3;
            break;
        case vbYesNo:
            set = kYesNo;
            count = 2;
            break;
        case vbRetryCancel:
            set = kRetryCancel;
            count = 2;
            break;
        default:
            break;
    }
    // A default button beyond the set falls back to the first, as the system does.
    int index = (buttons & 0x0F00) >> 8;
    return index < count ? set[index] : set[0];
}

}  // namespace platform
