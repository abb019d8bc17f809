// Applying from the window: the step from an edited or loaded profile to the running
// system, and the restart that may follow.
//
// What the network part could not write is shown as not applied (message 72) instead of
// "Configuration updated", and the window stays marked changed so the user can apply again.
// An account typed for a "{Prompt}" profile serves that apply only.

#include <QComboBox>
#include <QLabel>
#include <exception>
#include <optional>

#include "app/DomainAccount.h"
#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "app/frmRestart.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

using platform::modLocalization::GetMessageText;
using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

constexpr const char* kApp = "Wendaro";

void LogFailure(const std::string& procedure, const std::exception& error) {
    platform::modLogging::LogError("frmMain:" + procedure, 0, error.what());
}

// The name the caption shows for the document: the profile's file name, or the running
// system's "[Current Configuration]".
std::string ShownName(const std::string& confFile) {
    if (confFile.empty())
        return "[" + GetMessageText(60) + "]";
    const auto slash = confFile.find_last_of("\\/");
    return slash == std::string::npos ? confFile : confFile.substr(slash + 1);
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

}  // namespace

void frmMain::ApplyCurrentConfiguration() {
    LogMessage("frmMain - ApplyCurrentConfiguration", LOG_DEBUG);
    try {
        if (!mblnChanged) {
            platform::MsgBox(GetMessageText(8), platform::vbInformation);
            return;
        }
        if (mobjConfig->ApplyGeneral() && !CheckNetworkAddresses())
            return;
        if (!mobjConfig->AutoApply() &&
            platform::MsgBox(GetMessageText(9), platform::vbYesNo + platform::vbQuestion) !=
                platform::vbYes) {
            return;
        }
        std::optional<ui::HourglassGuard> hourglass(std::in_place);

        std::optional<PromptedAccount> lent;
        if (IsPromptMarker(mobjNetConfig->NTDomainUserName())) {
            const auto account = PromptForCredentials();
            if (!account.has_value())
                return;
            lent.emplace(*mobjNetConfig, *account);
        }
        const bool addInRestart = ApplyConfiguration();
        lent.reset();

        StatusPanel(1)->setText(ui::ToQString(
            mobjConfig->ConfFile().empty() ? std::string("Current (unsaved) configuration applied")
                                           : "Last file applied: " + mobjConfig->ConfFile()));
        const bool restartDue = NeedsRestart() || addInRestart;
        const bool failed = mblnApplyFailed || !mvarNotApplied.empty();
        hourglass.reset();
        if (!mvarNotApplied.empty()) {
            platform::MsgBox(GetMessageText(72, JoinNames(mvarNotApplied)),
                             platform::vbExclamation);
        } else if (failed) {
            platform::MsgBox(GetMessageText(71), platform::vbExclamation);
        }

        if (restartDue && mblnAutoReset) {
            std::string mode;
            (void)platform::modUtilities::ResetPC(mode);
            if (platform::modUtilities::GetRegSetting(kApp, "Options", "Restart", "0") == "0")
                platform::MsgBox(GetMessageText(10), platform::vbInformation);
            close();
            return;
        }
        if (restartDue) {
            frmRestart dialog(this);
            ui::RunDialog(dialog);
        } else if (mblnAutoReset && !failed) {
            // Auto-reset acts on every apply that went through.
            std::string mode;
            (void)platform::modUtilities::ResetPC(mode);
            close();
            return;
        } else if (!failed) {
            platform::MsgBox(GetMessageText(11), platform::vbInformation);
        }

        // An apply that did not go through leaves the window as it was, changed and, when a
        // restart was due, still asking for one, so that the next try decides again.
        if (failed)
            return;
        UpdateStatusBar(kStatusApplied);
        // UpdateStatusBar marks the window changed; the apply leaves it unchanged.
        mblnChanged = false;
    } catch (const std::exception& error) {
        LogFailure("ApplyCurrentConfiguration", error);
    }
}

bool frmMain::ApplyConfiguration() {
    LogMessage("frmMain - ApplyConfiguration", LOG_DEBUG);
    mvarNotApplied.clear();
    mblnApplyFailed = true;
    try {
        const bool general = mobjConfig->ApplyGeneral();
        if (general && !CheckNetworkAddresses())
            return false;
        platform::modUtilities::SaveRegSetting(kApp, "Options", "LastFileApplied",
                                               ShownName(mobjConfig->ConfFile()));
        platform::modUtilities::SaveRegSetting(kApp, "Options", "LastNICApplied",
                                               ui::FromQString(cboList(0)->currentText()));
        netconfig::ApplyResult network;
        const bool restart = mobjConfig->ApplyConfiguration(mcolAddIns, &network);
        for (const netconfig::Setting setting : network.NotApplied())
            mvarNotApplied.emplace_back(netconfig::SettingName(setting));
        mblnApplyFailed = false;
        return restart;
    } catch (const std::exception& error) {
        LogFailure("ApplyConfiguration", error);
    }
    return false;
}

std::optional<DomainAccount> frmMain::PromptForCredentials() {
    LogMessage("frmMain - PromptForCredentials", LOG_DEBUG);
    try {
        return AskDomainAccount(this);
    } catch (const std::exception& error) {
        LogFailure("PromptForCredentials", error);
    }
    return std::nullopt;
}

}  // namespace app
