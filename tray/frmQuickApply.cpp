/*
 * Quick Apply dialog: the constructor builds a label, a profile list and three buttons, then
 * Form_Load looks for the main program and, if it finds one, fills the list from the recent-files
 * list, keeping paths_ parallel to the names shown. A button click checks the selected path,
 * builds a Quick Apply command line whose ending depends on the button's index, and starts it
 * minimized through CurrentStarter. The dialog stays on top, is centred when shown and is raised
 * again on each activation.
 */
#include "tray/frmQuickApply.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "platform/MessageBox.h"
#include "platform/clsMRUList.h"
#include "platform/modLocalization.h"
#include "tray/MainProgram.h"
#include "tray/ProgramStarter.h"
#include "tray/TrayTitle.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"
#include "ui/QtMessageBox.h"

namespace tray {

namespace {

constexpr int kApplyFailedMessage = 71;

// The profile name shown for a recent path: its file name, trimmed, without ".wdo".
// False when the name is too short to carry the extension.
bool ProfileName(const platform::clsMRUList& list, const std::string& path, std::string* name) {
    // Trims blanks, then drops the last four characters whatever they are: "  lab.wdo " becomes
    // "lab.wdo", then "lab". A three-character name gives false.
    std::string file = list.GetFileName(path);
    const auto first = file.find_first_not_of(' ');
    const auto last = file.find_last_not_of(' ');
    file = first == std::string::npos ? "" : file.substr(first, last - first + 1);
    if (file.size() < 4) {
        return false;
    }
    *name = file.substr(0, file.size() - 4);
    return true;
}

}  // namespace

frmQuickApply::frmQuickApply(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmQuickApply"));
    setWindowTitle(QStringLiteral("Quick Apply"));
    // Above every other window, and no taskbar button.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* picContainer = new QWidget(this);
    picContainer->setObjectName(QStringLiteral("picContainer"));
    auto* label =
        ui::NewLabel(QStringLiteral("&Select a configuration file to apply:"), picContainer);
    label->setObjectName(ui::ArrayName(QStringLiteral("lblLabel"), 0));
    cboProfiles_ = new ui::NameList(picContainer);
    cboProfiles_->setObjectName(QStringLiteral("cboProfiles"));
    cboProfiles_->setEditable(false);
    cboProfiles_->setMinimumWidth(260);
    label->setBuddy(cboProfiles_);

    const struct {
        int index;
        const char* caption;
    } buttons[] = {{2, "Apply"}, {0, "Apply and &Restart"}, {1, "Apply and Shut &Down"}};
    auto* buttonRow = new QHBoxLayout;
    for (const auto& button : buttons) {
        auto* cmd = new QPushButton(QString::fromLatin1(button.caption), picContainer);
        cmd->setObjectName(ui::ArrayName(QStringLiteral("cmdButton"), button.index));
        cmd->setAutoDefault(false);
        cmdButton_[button.index] = cmd;
        buttonRow->addWidget(cmd);
        const int index = button.index;
        // The index is captured by value, so each button reports its own index.
        connect(cmd, &QPushButton::clicked, this, [this, index] { cmdButton_Click(index); });
    }
    cmdButton_[2]->setDefault(true);

    auto* inner = new QVBoxLayout(picContainer);
    inner->addWidget(label);
    inner->addWidget(cboProfiles_);
    inner->addLayout(buttonRow);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(picContainer);

    // Connected before Form_Load, so index changes made while loading also reach cboProfiles_Click
    // and set the tooltip.
    connect(cboProfiles_, &QComboBox::currentIndexChanged, this,
            [this](int) { cboProfiles_Click(); });
    Form_Load();
}

void frmQuickApply::Form_Load() {
    mainPath_ = FindMainProgram();
    if (!mainPath_.empty()) {
        LoadProfiles();
    }
}

void frmQuickApply::LoadProfiles() {
    const ui::HourglassGuard hourglass;
    platform::clsMRUList list;
    list.GetRecentList();
    QStringList names;
    for (const auto& path : list.FileList()) {
        std::string name;
        // The first name that is too short ends loading; names and paths_ are appended together,
        // so they stay the same length.
        if (!ProfileName(list, path, &name)) {
            break;  // as the toolkit's error would: the names so far stay
        }
        names << ui::ToQString(name);
        paths_.push_back(path);
    }
    ui::FillItems(cboProfiles_, names);
    if (!names.isEmpty()) {
        ui::SetIndex(cboProfiles_, 0);
    }
}

bool frmQuickApply::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        Form_Activate();
    } else if (e->type() == QEvent::Show && screen() != nullptr) {
        // Centred on the screen, not on the hidden tray window that owns it.
        move(screen()->availableGeometry().center() - rect().center());
    }
    return QDialog::event(e);
}

void frmQuickApply::Form_Activate() {
    // Back on top of the other topmost windows, without taking the focus from anything.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Raising is skipped when ui::IsHeadless reports no display.
    if (!ui::IsHeadless()) {
        raise();
    }
}

void frmQuickApply::cboProfiles_Click() {
    cboProfiles_->setToolTip(ui::ToQString(GetSelectedFile()));
}

std::string frmQuickApply::GetSelectedFile() const {
    const int index = cboProfiles_->currentIndex();
    // An empty list has index -1, which gives "", as does any index past paths_.
    if (index < 0 || static_cast<std::size_t>(index) >= paths_.size()) {
        return "";
    }
    return paths_[static_cast<std::size_t>(index)];
}

void frmQuickApply::cmdButton_Click(int index) {
    const std::string file = GetSelectedFile();
    if (file.empty()) {
        (void)platform::MsgBox(platform::modLocalization::GetMessageText(kApplyFailedMessage),
                               platform::vbExclamation + platform::vbOKOnly, kTrayTitle);
    } else if (CheckProfileToStart(file)) {
        // Index 0 maps to Reboot, 1 to Shutdown, and anything else to Apply.
        const ApplyEnding ending = index == 0   ? ApplyEnding::Reboot
                                   : index == 1 ? ApplyEnding::Shutdown
                                                : ApplyEnding::Apply;
        const long task = CurrentStarter().Start(QuickApplyCommandLine(mainPath_, file, ending),
                                                 vbMinimizedFocus);
        if (task == 0) {
            (void)platform::MsgBox(platform::modLocalization::GetMessageText(kApplyFailedMessage),
                                   platform::vbExclamation + platform::vbOKOnly, kTrayTitle);
        }
    }
    // Accepted in every branch, so the dialog closes even after an error box or a refused profile.
    accept();
}

}  // namespace tray
