#pragma once
// Every modal dialog of both programs is shown through RunDialog, never through
// QDialog::exec directly, so that a test can drive the dialog's real widgets from a script
// and a run without a display never waits.
//
// Without a display the dialog takes its default action: a dialog that implements
// IHeadlessDefault decides what that is; any other dialog is cancelled (reject).

#include <QDialog>
#include <functional>
#include <string>

namespace ui {

// A dialog whose default action is not Cancel (one without a Cancel button, say).
class IHeadlessDefault {
public:
    virtual ~IHeadlessDefault() = default;
    virtual void TakeDefaultAction() = 0;
};

class IDialogRunner {
public:
    virtual ~IDialogRunner() = default;
    // Shows the dialog modally and returns QDialog::Accepted or QDialog::Rejected.
    virtual int Run(QDialog& dialog) = 0;
};

// Shows `dialog` modally through the installed runner (the default one when none is).
int RunDialog(QDialog& dialog);

// Installs a runner (not owned; null: the default) and returns the previous one.
IDialogRunner* SetDialogRunner(IDialogRunner* runner);

// The default runner's headless answer, for runners that fall back to it.
int TakeHeadlessDefault(QDialog& dialog);

}  // namespace ui
