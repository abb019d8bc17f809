/*
 * Builds the restart dialog, selects the stored default from Options\Restart, and on OK stores the
 * choice when Make Default is checked and asks ResetPC for every mode but Manual. The four option
 * buttons carry their screen index as button-group id, and kModeOfOption turns that index into the
 * restart mode in both LoadOptions and SelectedMode. Only OK closes the dialog through a button;
 * Help shows topic 90 and leaves it open, and the headless default rejects without storing
 * anything.
 */
#include "app/frmRestart.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <iostream>

#include "app/FormLocalization.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

// Restart mode of each option button, in screen order.
constexpr std::array<const char*, 4> kModeOfOption = {"0", "1", "3", "2"};
// One help topic serves every control and the Help button.
constexpr int kHelpTopic = 90;

// Every entry is prefixed with the form name and logged at debug level.
void Log(const std::string& text) {
    platform::modLogging::LogMessage("frmRestart - " + text, platform::modLogging::LOG_DEBUG);
}

}  // namespace

frmRestart::frmRestart(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmRestart"));
    setWindowTitle(QStringLiteral("Wendaro Restart"));
    setModal(true);

    fraFrame_ = new QGroupBox(QStringLiteral("Restart Options"), this);
    fraFrame_->setObjectName(ui::ArrayName(QStringLiteral("fraFrame"), 0));
    auto* frameLayout = new QVBoxLayout(fraFrame_);
    const std::array<QString, 4> captions = {
        QStringLiteral("&Manual - restart your system at a later time."),
        QStringLiteral("&Reboot - reboot your system now."),
        QStringLiteral("&Suspend - suspend your system now if supported."),
        QStringLiteral("Sh&utdown - shutdown your system immediately.")};
    options_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optOption_[i] = new QRadioButton(captions[i], fraFrame_);
        optOption_[i]->setObjectName(ui::ArrayName(QStringLiteral("optOption"), i));
        ui::SetHelpTopic(optOption_[i], kHelpTopic);
        options_->addButton(optOption_[i], i);
        frameLayout->addWidget(optOption_[i]);
    }
    // Checked before LoadOptions runs, so a stored value that matches no entry leaves Manual
    // selected.
    optOption_[0]->setChecked(true);

    chkOption_ = new QCheckBox(QStringLiteral("Make &Default"), this);
    chkOption_->setObjectName(ui::ArrayName(QStringLiteral("chkOption"), 0));
    ui::SetHelpTopic(chkOption_, kHelpTopic);

    const std::array<QString, 2> buttons = {QStringLiteral("OK"), QStringLiteral("&Help")};
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(chkOption_);
    buttonRow->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdButton_[i] = new QPushButton(buttons[i], this);
        cmdButton_[i]->setObjectName(ui::ArrayName(QStringLiteral("cmdButton"), i));
        // No button takes Enter just by having focus; Enter goes to OK, the default set below.
        cmdButton_[i]->setAutoDefault(false);
        ui::SetHelpTopic(cmdButton_[i], kHelpTopic);
        buttonRow->addWidget(cmdButton_[i]);
        connect(cmdButton_[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    cmdButton_[0]->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraFrame_);
    layout->addLayout(buttonRow);

    // Form_Load
    LocalizeForm();
    // Runs during construction, so the stored default is already selected when the caller shows
    // the dialog.
    LoadOptions();
}

void frmRestart::LocalizeForm() {
    Log("LocalizeForm");
    LocalizeCaption(this, 9, "WindowTitles");
    LocalizeCaption(cmdButton_[0], 0, "Buttons");
    LocalizeCaption(cmdButton_[1], 2, "Buttons");
    LocalizeArray(this, QStringLiteral("fraFrame"), "Frames", "Restart");
    LocalizeArray(this, QStringLiteral("optOption"), "RadioButtons", "Restart");
    LocalizeArray(this, QStringLiteral("chkOption"), "Checkboxes", "Restart");
}

void frmRestart::LoadOptions() {
    Log("LoadOptions");
    const std::string mode =
        platform::modUtilities::GetRegSetting("Wendaro", "Options", "Restart", "0");
    // Example: a stored "3" matches index 2, so Suspend is checked, while "2" checks Shutdown at
    // index 3.
    for (int i = 0; i < 4; ++i) {
        if (mode == kModeOfOption[i])
            optOption_[i]->setChecked(true);
    }
}

std::string frmRestart::SelectedMode() const {
    const int chosen = options_->checkedId();
    // checkedId is -1 when no button is checked, which counts as Manual "0" here.
    return chosen >= 0 ? kModeOfOption[chosen] : "0";
}

void frmRestart::SetOptions() {
    Log("SetOptions");
    // When unchecked, the stored default stays as it was, whatever was chosen.
    if (chkOption_->isChecked())
        platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", SelectedMode());
}

void frmRestart::ProcessRestartOption() {
    Log("ProcessRestartOption");
    // Stored first, so Make Default takes effect even for Manual, which returns before ResetPC.
    SetOptions();
    std::string mode = SelectedMode();
    if (mode == "0") {
        // Manual asks nothing of Windows, so RequestedMode and RequestResult keep their initial
        // "0" and 0.
        platform::MsgBox(platform::modLocalization::GetMessageText(31), platform::vbInformation);
        return;
    }
    // The mode is recorded only after the request is made, together with its result.
    mlngRequestResult = platform::modUtilities::ResetPC(mode);
    mstrRequestedMode = mode;
}

void frmRestart::cmdButton_Click(int index) {
    Log("cmdButton_Click[" + std::to_string(index) + "]");
    if (index == 0) {
        ProcessRestartOption();
        // Accepts after the request, whatever ResetPC returned.
        accept();
    } else {
        platform::modUtilities::ShowHelpTopic(0, kHelpTopic);
    }
}

void frmRestart::TakeDefaultAction() {
    // Nobody can choose: OK would carry out the stored default, and nobody agreed to a
    // restart. The machine keeps running, and the run says so.
    Log("TakeDefaultAction");
    mblnNobodyAsked = true;
    std::cerr << (mblnRestartDue ? "Wendaro Restart: a restart is due; without a display nobody "
                                   "was asked.\n"
                                 : "Wendaro Restart: a restart was asked for; without a display "
                                   "nobody was asked.\n");
    // Rejecting skips ProcessRestartOption, so neither the stored default nor any restart request
    // changes.
    reject();
}

}  // namespace app
