/*
 * Builds the non-modal warning shown when the network adapter is changed. A frame holds seven
 * labels: one wrapping introduction and six property lines. Below the frame sit the "Do not show"
 * check box and the OK button. The English texts set in the constructor are defaults; LocalizeForm
 * then replaces the captions from the language file. OK writes the tick state to the Options
 * settings and closes the window, and no other path writes anything.
 */
#include "app/frmNICWarning.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <array>

#include "app/FormLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/FormSupport.h"

namespace app {

frmNICWarning::frmNICWarning(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmNICWarning"));
    setWindowTitle(QStringLiteral("Warning..."));
    setModal(false);

    auto* frame = new QGroupBox(this);
    // The indexed names give the controls their control-array form, so that LocalizeArray can
    // address them by the base names "lblLabel" and "chkOption" and match the language entries by
    // index.
    frame->setObjectName(ui::ArrayName(QStringLiteral("fraFrame"), 0));
    auto* frameLayout = new QVBoxLayout(frame);
    const std::array<QString, 7> labels = {
        QStringLiteral("Changing the Network Adapter after loading a configuration file will "
                       "refresh some or all of the following properties for the currently "
                       "selected adapter:"),
        QStringLiteral("- IP Address"),
        QStringLiteral("- IP Mask"),
        QStringLiteral("- Default Gateway"),
        QStringLiteral("- WINS Server 1"),
        QStringLiteral("- WINS Server 2"),
        QStringLiteral("- DHCP Enabled")};
    for (int i = 0; i < 7; ++i) {
        auto* label = ui::NewLabel(labels[i], frame);
        label->setObjectName(ui::ArrayName(QStringLiteral("lblLabel"), i));
        // Only the introductory sentence wraps; each property line stays on one line.
        label->setWordWrap(i == 0);
        frameLayout->addWidget(label);
    }

    chkOption_ = new QCheckBox(QStringLiteral("&Do not show this warning again"), this);
    chkOption_->setObjectName(ui::ArrayName(QStringLiteral("chkOption"), 0));
    chkOption_->setToolTip(
        QStringLiteral("Check this box if you don't want to see this warning again"));
    cmdButton_ = new QPushButton(QStringLiteral("OK"), this);
    cmdButton_->setObjectName(ui::ArrayName(QStringLiteral("cmdButton"), 0));
    cmdButton_->setToolTip(QStringLiteral("Close this dialog"));
    cmdButton_->setDefault(true);
    connect(cmdButton_, &QPushButton::clicked, this, [this] { cmdButton_Click(); });

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(chkOption_);
    buttonRow->addStretch();
    buttonRow->addWidget(cmdButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow);

    // Runs last, because every control it captions has to exist by then. The localized captions
    // overwrite the English defaults above.
    LocalizeForm();
}

void frmNICWarning::LocalizeForm() {
    LocalizeCaption(this, 4, "WindowTitles");
    LocalizeArray(this, QStringLiteral("lblLabel"), "Labels", "NICWarn");
    LocalizeArray(this, QStringLiteral("chkOption"), "Checkboxes", "NICWarn");
    LocalizeCaption(cmdButton_, 0, "Buttons");
}

void frmNICWarning::cmdButton_Click() {
    platform::modLogging::LogMessage("frmNICWarning - cmdButton_Click[0]",
                                     platform::modLogging::LOG_DEBUG);
    // The value is written on every OK, so unticking the box later replaces an earlier "1" with
    // "0".
    platform::modUtilities::SaveRegSetting("Wendaro", "Options", "NICWarning",
                                           chkOption_->isChecked() ? "1" : "0");
    close();
}

}  // namespace app
