#pragma once
// The restart dialog: offered after an apply whose settings need a restart, and by the
// command-line switch prompt. The user picks manual, reboot, suspend or shutdown; "Make
// Default" stores the choice as Options\Restart. OK stores and acts; the dialog has no
// Cancel, and closing it otherwise stores and restarts nothing.
//
// The option buttons are in screen order (Manual, Reboot, Suspend, Shutdown) while the
// restart modes number Shutdown "2" before Suspend "3".

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <string>

#include "ui/DialogRunner.h"

namespace app {

class frmRestart : public QDialog, public ui::IHeadlessDefault {
    Q_OBJECT
public:
    explicit frmRestart(QWidget* owner = nullptr);

    // Sets Options\Restart when "Make Default" is checked, then carries out the chosen mode
    // (Manual: message 31 only).
    void ProcessRestartOption();
    // Options\Restart = the chosen mode, only when "Make Default" is checked.
    void SetOptions();
    // Selects the option of Options\Restart; another value keeps Manual.
    void LoadOptions();
    // The mode of the selected option ("0" to "3").
    std::string SelectedMode() const;

    // Without a display nobody can choose: nothing is stored or carried out, and standard
    // error says that a restart is due, or was asked for when none is.
    void TakeDefaultAction() override;
    // Whether the dialog ended so, with nobody asked: the restart is still due.
    bool NobodyAsked() const { return mblnNobodyAsked; }
    // Whether what the dialog is shown for needs a restart (true), or the restart was asked
    // for although nothing needs one (the command line's force).
    void RestartDue(bool due) { mblnRestartDue = due; }
    // The mode OK asked Windows to carry out and Windows' answer (0: refused); "0" when
    // nothing was asked of it.
    const std::string& RequestedMode() const { return mstrRequestedMode; }
    std::int32_t RequestResult() const { return mlngRequestResult; }

private:
    void LocalizeForm();
    void cmdButton_Click(int index);

    QGroupBox* fraFrame_;
    std::array<QRadioButton*, 4> optOption_{};
    QButtonGroup* options_;
    QCheckBox* chkOption_;
    std::array<QPushButton*, 2> cmdButton_{};
    bool mblnNobodyAsked = false;
    bool mblnRestartDue = true;
    std::string mstrRequestedMode = "0";
    std::int32_t mlngRequestResult = 0;
};

}  // namespace app
