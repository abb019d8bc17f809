/*
 * Builds the modal Add-In Manager and fills it from the settings under "Wendaro", key
 * Add-Ins\<name>. Form_Load lists each add-in whose entry suits the running system's tag, with a
 * check box taken from the entry's active flag. Selecting a row shows that add-in's File and
 * Version values and enables About. OK writes every row's check state as Active and accepts;
 * Cancel only rejects. The constructor connects the row signal before it calls Form_Load, so the
 * first row's details are filled during loading.
 */
#include "app/frmAddIns.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/AddInObject.h"
#include "app/AddInSettings.h"
#include "app/DialogSupport.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

// One topic serves both the form's own help and the Help button, so both open the same page.
constexpr int kHelpTopic = 370;

// Reads one value from an add-in's own key; SaveAddIns writes Active under the same key path.
std::string AddInSetting(const std::string& name, const std::string& key,
                         const std::string& defaultValue) {
    return platform::modUtilities::GetRegSetting("Wendaro", "Add-Ins\\" + name, key, defaultValue);
}

}  // namespace

frmAddIns::frmAddIns(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddIns"));
    setWindowTitle(QStringLiteral("Add-In Manager"));
    setModal(true);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    layout->addLayout(left, 1);
    layout->addLayout(right);

    auto* listFrame = new QGroupBox(QStringLiteral("Add-Ins"), this);
    listFrame->setObjectName(ui::ArrayName(QStringLiteral("fraFrame"), 0));
    auto* listLayout = new QVBoxLayout(listFrame);
    lstAddIns_ = new QListWidget(listFrame);
    lstAddIns_->setObjectName(QStringLiteral("lstAddIns"));
    listLayout->addWidget(lstAddIns_);
    left->addWidget(listFrame);

    auto* detailFrame = new QGroupBox(QStringLiteral("Add-In Name"), this);
    detailFrame->setObjectName(ui::ArrayName(QStringLiteral("fraFrame"), 1));
    auto* details = new QGridLayout(detailFrame);
    auto* fileLabel = ui::NewLabel(QStringLiteral("File:"), detailFrame);
    fileLabel->setObjectName(ui::ArrayName(QStringLiteral("lblLabel"), 0));
    txtFile_ = new QLineEdit(detailFrame);
    txtFile_->setObjectName(QStringLiteral("txtFile"));
    txtFile_->setReadOnly(true);
    auto* versionLabel = ui::NewLabel(QStringLiteral("Version:"), detailFrame);
    versionLabel->setObjectName(ui::ArrayName(QStringLiteral("lblLabel"), 1));
    txtVersion_ = new QLineEdit(detailFrame);
    txtVersion_->setObjectName(QStringLiteral("txtVersion"));
    txtVersion_->setReadOnly(true);
    details->addWidget(fileLabel, 0, 0);
    details->addWidget(txtFile_, 0, 1);
    details->addWidget(versionLabel, 1, 0);
    details->addWidget(txtVersion_, 1, 1);
    left->addWidget(detailFrame);
    // Order matches the object-name indexes 0 and 1; lstAddIns_Click retitles fraFrame_[1].
    fraFrame_ = {listFrame, detailFrame};

    const char* captions[] = {"OK", "Cancel", "&Help", "&About"};
    // The index is both the suffix in the object name and the case in cmdButton_Click: 0 OK, 1
    // Cancel, 2 Help, 3 About.
    for (int index = 0; index < 4; ++index) {
        auto* button = new QPushButton(QString::fromLatin1(captions[index]), this);
        button->setObjectName(ui::ArrayName(QStringLiteral("cmdButton"), index));
        // With auto-default off, only OK (setDefault below) answers Enter, wherever the focus is.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] { cmdButton_Click(index); });
        right->addWidget(button);
        cmdButton_.push_back(button);
    }
    right->addStretch();
    cmdButton_[0]->setDefault(true);
    // ShowAbout needs a current row; lstAddIns_Click enables the button once one is selected.
    cmdButton_[3]->setEnabled(false);
    ui::SetHelpTopic(this, kHelpTopic);

    connect(lstAddIns_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports -1 when it has no current row; only a real row fills the details.
        if (row >= 0)
            lstAddIns_Click();
    });
    Form_Load();
}

void frmAddIns::Form_Load() {
    // Any close other than OK then reports Cancelled.
    mblnCancelled = true;
    LocalizeForm();
    const std::string tag = platform::modAPI::GetCurrentOSTag();
    for (const std::string& name : AddInNames()) {
        const AddInEntry entry = ReadAddInEntry(name, tag);
        // Entries for another system are never listed, so SaveAddIns never writes their Active
        // value.
        if (!IsAddInForSystem(entry, tag))
            continue;
        auto* item = new QListWidgetItem(ui::ToQString(name), lstAddIns_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.active ? Qt::Checked : Qt::Unchecked);
    }
    // Selecting row 0 fires the handler connected in the constructor, which fills the details and
    // enables About. An empty list leaves the details blank and About disabled.
    if (lstAddIns_->count() > 0)
        lstAddIns_->setCurrentRow(0);
}

void frmAddIns::LocalizeForm() {
    LocalizeWindowTitle(this, 1);
    LocalizeArray(cmdButton_, "Buttons", "", false);
    LocalizeArray(fraFrame_, "Frames", "AddIns", false);
    // These lookup strings must match the names the constructor gave the labels through
    // ui::ArrayName.
    LocalizeArray(std::vector<QWidget*>{findChild<QLabel*>(QStringLiteral("lblLabel(0)")),
                                        findChild<QLabel*>(QStringLiteral("lblLabel(1)"))},
                  "Labels", "AddIns", true);
}

void frmAddIns::lstAddIns_Click() {
    QListWidgetItem* item = lstAddIns_->currentItem();
    if (item == nullptr)
        return;
    const std::string name = ui::FromQString(item->text());
    // A frame's title, like a menu item, would read "&" as its access key.
    fraFrame_[1]->setTitle(ui::LiteralMenuText(item->text()));
    // The default texts are shown when the add-in's key holds no File or Version.
    txtFile_->setText(ui::ToQString(AddInSetting(name, "File", "<no file specified>")));
    txtVersion_->setText(ui::ToQString(AddInSetting(name, "Version", "<no version specified>")));
    cmdButton_[3]->setEnabled(true);
}

void frmAddIns::cmdButton_Click(int index) {
    switch (index) {
        case 0:
            mblnCancelled = false;
            // The check marks are written before accept(), so a caller that reads them after the
            // dialog closes sees them.
            SaveAddIns();
            accept();
            break;
        case 1:
            mblnCancelled = true;
            reject();
            break;
        case 2:
            platform::modUtilities::ShowHelpTopic(0, kHelpTopic);
            break;
        case 3:
            ShowAbout();
            break;
        default:
            break;
    }
}

void frmAddIns::SaveAddIns() {
    // Every listed row is written, "1" when checked and "0" otherwise.
    for (int row = 0; row < lstAddIns_->count(); ++row) {
        const QListWidgetItem* item = lstAddIns_->item(row);
        platform::modUtilities::SaveRegSetting(
            "Wendaro", "Add-Ins\\" + ui::FromQString(item->text()), "Active",
            item->checkState() == Qt::Checked ? "1" : "0");
    }
}

void frmAddIns::ShowAbout() {
    QListWidgetItem* item = lstAddIns_->currentItem();
    if (item == nullptr)
        return;
    // An add-in with no Class value gets an empty name here.
    const std::string className = AddInSetting(ui::FromQString(item->text()), "Class", "");
    try {
        // A new object only for this call; the loaded one, if any, is not used.
        AddInObject::Create(className)->CallMethod("about");
    } catch (const platform::RaisedError& error) {
        // A failure to create the object or to call it is logged, then shown as message 7 (with
        // the class name) followed by message 5.
        platform::modLogging::LogError("frmAddIns:ShowAbout", error);
        platform::MsgBox(platform::modLocalization::GetMessageText(7, className) + "\r\n\r\n" +
                             platform::modLocalization::GetMessageText(5),
                         platform::vbExclamation);
    }
}

}  // namespace app
