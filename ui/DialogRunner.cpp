/*
 * Routes every modal dialog through one replaceable runner: RunDialog uses the one installed by
 * SetDialogRunner, else a built-in default that answers headlessly or runs the dialog's event loop
 * with the apply lock paused.
 */
#include "ui/DialogRunner.h"

#include <iostream>

#include "ui/QtMessageBox.h"
#include "winsys/ApplyLock.h"

namespace ui {

namespace {

class DefaultDialogRunner : public IDialogRunner {
public:
    int Run(QDialog& dialog) override {
        if (IsHeadless())
            return TakeHeadlessDefault(dialog);
        // Another program's apply does not wait for the person to answer.
        const winsys::ApplyLockPause pause;
        return dialog.exec();
    }
};

DefaultDialogRunner gDefaultRunner;
// Null selects the default runner; an installed runner is not owned, so its caller keeps it alive
// while set.
IDialogRunner* gRunner = nullptr;

}  // namespace

int TakeHeadlessDefault(QDialog& dialog) {
    // Preset to Rejected, so a default action that neither accepts nor rejects is reported as
    // cancelled.
    dialog.setResult(QDialog::Rejected);
    if (auto* own = dynamic_cast<IHeadlessDefault*>(&dialog)) {
        own->TakeDefaultAction();
    } else {
        dialog.reject();
    }
    std::cerr << dialog.windowTitle().toStdString() << ": "
              << (dialog.result() == QDialog::Accepted ? "accepted" : "cancelled")
              << " (no display)\n";
    return dialog.result();
}

int RunDialog(QDialog& dialog) {
    IDialogRunner* runner = gRunner != nullptr ? gRunner : &gDefaultRunner;
    return runner->Run(dialog);
}

IDialogRunner* SetDialogRunner(IDialogRunner* runner) {
    IDialogRunner* previous = gRunner;
    gRunner = runner;
    return previous;
}

}  // namespace ui
