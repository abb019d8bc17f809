// The Advanced tab: the profile's own options (apply when opened, restart after applying)
// and its comment; and the building and wiring of this part of the window.

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/clsWdoConfig.h"
#include "app/ctlTarnwick.h"
#include "app/frmMain.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

constexpr int kCommentLength = 250;

}  // namespace

// Builds the two option check boxes in frame 10 and the comment field in frame 11, routes their
// edits into mobjConfig and the status bar, then enables and connects this part's menu items. The
// handlers test mobjConfig for null, so an edit made while no configuration is held changes only
// the status.
void frmMain::InitializeAdvancedPart() {
    auto* options = new QVBoxLayout(fraFrame(10));
    const char* captions[] = {"&Automatically apply changes when loaded",
                              "Automatically &reset when changes are applied"};
    // Rows 13 and 14 of the check boxes' shared handler.
    options->addWidget(AddCheckBox(fraFrame(10), 13, QString::fromLatin1(captions[0]),
                                   [this](bool ticked) {
                                       // Without a configuration the tick is not stored, but the
                                       // window is still reported as changed.
                                       if (mobjConfig != nullptr)
                                           mobjConfig->AutoApply(ticked);
                                       return kStatusChanged;
                                   }),
                       0, Qt::AlignLeft);
    options->addWidget(AddCheckBox(fraFrame(10), 14, QString::fromLatin1(captions[1]),
                                   [this](bool ticked) { return AutoRebootToggled(ticked); }),
                       0, Qt::AlignLeft);
    auto* comments = new QVBoxLayout(fraFrame(11));
    auto* field = new QLineEdit(fraFrame(11));
    field->setObjectName(ui::ArrayName(QStringLiteral("txtField"), 42));
    // A longer text written into the field is cut, and the cut text is what the handler
    // stores.
    field->setMaxLength(kCommentLength);
    // The comment's text goes through ui::FromQString on each edit and back through ui::ToQString
    // when a profile is shown.
    ui::KeepAnsiText(field);
    comments->addWidget(field);
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (mobjConfig != nullptr)
            mobjConfig->Comments(ui::FromQString(text));
        // The status asks for a restart only when the network part exists and reports that one is
        // required; otherwise it is the plain changed status.
        UpdateStatusBar(mobjNetConfig != nullptr && mobjNetConfig->ResetRequired()
                            ? kStatusChangedRestart
                            : kStatusChanged);
    });

    new ctlTarnwick(this);

    // Enables a menu item and connects its trigger to the given command.
    auto wire = [this](QAction* item, auto command) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, command);
    };
    // View > Options and Help > Check for Program Updates run through their menus' handlers.
    mnuView(8)->setEnabled(true);
    wire(mnuAddInTools(1), [this] { mnuAddInTools_Click(1); });
    mnuHelp(5)->setEnabled(true);
    connect(mnuAddIns(0), &QAction::triggered, this, [this] { mnuAddIns_Click(0); });
}

// Copies the held configuration's comment and its two options into the controls. mobjConfig is
// dereferenced without a check, so a configuration must be held before this runs.
void frmMain::InitializeMiscControls() {
    platform::modLogging::LogMessage("frmMain - InitializeMiscControls",
                                     platform::modLogging::LOG_DEBUG);
    ui::SetText(findChild<QLineEdit*>(ui::ArrayName(QStringLiteral("txtField"), 42)),
                ui::ToQString(mobjConfig->Comments()));
    ui::SetChecked(chkOption(13), mobjConfig->AutoApply());
    ui::SetChecked(chkOption(14), mobjConfig->AutoReboot());
}

// Stores the reset option. While loading, the value is stored without a question. When the user
// ticks the box, message 25 asks for confirmation. Unticking stores false directly.
std::int32_t frmMain::AutoRebootToggled(bool ticked) {
    if (mobjConfig == nullptr)
        return kStatusChanged;
    if (mblnLoading) {
        mobjConfig->AutoReboot(ticked);
    } else if (ticked) {
        if (platform::MsgBox(platform::modLocalization::GetMessageText(25), platform::vbYesNo,
                             platform::kDefaultCaption) == platform::vbYes) {
            mobjConfig->AutoReboot(true);
        } else {
            // Storing false and clearing the tick keeps the box in step with the stored option
            // when the user answers No.
            mobjConfig->AutoReboot(false);
            ui::SetChecked(findChild<QCheckBox*>(ui::ArrayName(QStringLiteral("chkOption"), 14)),
                           false);
        }
    } else {
        mobjConfig->AutoReboot(false);
    }
    // Every path returns the changed status, including the one where no configuration is held.
    return kStatusChanged;
}

}  // namespace app
