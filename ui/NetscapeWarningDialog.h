#pragma once
// The toolkit's face of the warning that no Netscape preference file was found: the form's
// logic (browsers::frmNetscape) shown as a modal dialog. The check box is the form's
// chkOption(0); OK runs the form's OK, which stores Options\NavigatorWarning. Closing the
// dialog any other way stores nothing. Without a display the dialog writes its message to
// standard error and takes OK with the box as it is, so a hidden run never waits.
//
// Controls: lblLabel(0) in picContainer(0) inside fraFrame, chkOption(0) in
// picContainer(1), cmdButton(0) OK.

#include <QDialog>

#include "browsers/frmNetscape.h"
#include "ui/DialogRunner.h"

class QCheckBox;

namespace ui {

class NetscapeWarningDialog : public QDialog, public IHeadlessDefault {
    Q_OBJECT

public:
    NetscapeWarningDialog(browsers::frmNetscape& form, QWidget* owner = nullptr);
    void TakeDefaultAction() override;

private:
    void cmdButton_Click();

    browsers::frmNetscape& mForm;
    QCheckBox* mchkOption = nullptr;
};

// Shows the warning through NetscapeWarningDialog and RunDialog; install it with
// browsers::SetNetscapeWarningView.
class QtNetscapeWarningView : public browsers::INetscapeWarningView {
public:
    void ShowModal(browsers::frmNetscape& form) override;
};

// Installs a QtNetscapeWarningView for its lifetime.
class ScopedNetscapeWarningView {
public:
    ScopedNetscapeWarningView() : previous_(browsers::SetNetscapeWarningView(&view_)) {}
    ~ScopedNetscapeWarningView() { browsers::SetNetscapeWarningView(previous_); }
    ScopedNetscapeWarningView(const ScopedNetscapeWarningView&) = delete;
    ScopedNetscapeWarningView& operator=(const ScopedNetscapeWarningView&) = delete;

private:
    QtNetscapeWarningView view_;
    browsers::INetscapeWarningView* previous_;
};

}  // namespace ui
