// Applying from the window: the step from an edited or loaded profile to the running
// system, and the restart that may follow.
//
// Every part's result counts: what the network part, a browser part or an add-in could not
// write is shown as not applied (message 72, each setting named by the caption the user
// sees on its tab) instead of "Configuration updated"; the window then stays marked
// changed so the user can apply again, the last file applied stays as recorded, and no
// automatic restart follows. A setting the Windows family cannot write at all is told once
// (message 73) and is no failure. An account typed for a "{Prompt}" profile serves that
// apply only. A restart is due when the apply wrote a setting that needs one, or an add-in
// asked for one; a restart Windows refused is told.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>
#include <exception>
#include <optional>

#include "app/DomainAccount.h"
#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "browsers/InternetExplorerLib.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/FormSupport.h"
#include "winsys/ApplyLock.h"
#include "winsys/Machine.h"

namespace app {

namespace {

using netconfig::Setting;
using platform::modLocalization::GetMessageText;
using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

constexpr const char* kApp = "Wendaro";
constexpr int kMsgNotApplied = 72;
constexpr int kMsgUnsupported = 73;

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

// A caption as a person reads it: without the access key's "&" and the colon behind it.
std::string PlainCaption(const QString& caption) {
    QString text;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return ui::FromQString(text.trimmed());
}

// The caption of the window's control of that name (a label, a box or an option button).
std::string ControlCaption(const frmMain& window, const QString& name) {
    const QWidget* control = window.findChild<QWidget*>(name);
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return PlainCaption(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return PlainCaption(button->text());
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return PlainCaption(frame->title());
    return {};
}

// The General tab's control that shows each network setting.
QString NetworkControl(Setting setting) {
    switch (setting) {
        case Setting::ComputerName:
            return QStringLiteral("lblLabel(10)");
        case Setting::ComputerDescription:
            return QStringLiteral("lblLabel(32)");
        case Setting::Workgroup:
            return QStringLiteral("lblLabel(31)");
        case Setting::NTLogonEnabled:
            return QStringLiteral("chkOption(0)");
        case Setting::NTDomain:
        case Setting::NTDomainUserName:
        case Setting::NTDomainPassword:
            return QStringLiteral("lblLabel(30)");
        case Setting::DomainName:
            return QStringLiteral("lblLabel(2)");
        case Setting::Host:
            return QStringLiteral("lblLabel(1)");
        case Setting::IPAddress:
            return QStringLiteral("lblLabel(3)");
        case Setting::IPMask:
            return QStringLiteral("lblLabel(4)");
        case Setting::DefaultGateway:
            return QStringLiteral("lblLabel(5)");
        case Setting::DNSServers:
            return QStringLiteral("lblLabel(6)");
        case Setting::DNSEnabled:
            return QStringLiteral("chkOption(1)");
        case Setting::SearchList:
            return QStringLiteral("lblLabel(7)");
        case Setting::DHCPEnabled:
            return QStringLiteral("chkOption(2)");
        case Setting::WINSEnabled:
            return QStringLiteral("chkOption(3)");
        case Setting::WINSServer1:
        case Setting::WINSServer2:
            return QStringLiteral("lblLabel(8)");
        case Setting::ScopeID:
            return QStringLiteral("lblLabel(9)");
        case Setting::DefaultPrinter:
            return QStringLiteral("lblLabel(11)");
        case Setting::QuickLogon:
            return QStringLiteral("chkOption(4)");
        case Setting::DisablePWDCache:
            return QStringLiteral("chkOption(5)");
        case Setting::EnableDefaultPrinter:
            return QStringLiteral("chkOption(6)");
        default:
            return {};  // no control of the tab shows it
    }
}

std::string NetworkCaption(const frmMain& window, Setting setting) {
    switch (setting) {
        case Setting::EnableAdvPrinterSettings:
        case Setting::PrinterPort:
        case Setting::PrinterCaptureDev:
        case Setting::PrinterCapturePath:
        case Setting::PrinterCaptureReconnect:
            // Edited in the advanced printer settings dialog.
            return PlainCaption(ui::ToQString(platform::modLocalization::GetLocalizedValue(
                7, "WindowTitles", "", "Advanced Printer Properties")));
        default:
            break;
    }
    std::string caption = ControlCaption(window, NetworkControl(setting));
    if (caption.empty())
        caption = ControlCaption(window, QStringLiteral("fraFrame(0)"));
    return caption;
}

int TabOf(BrowserPart part) {
    switch (part) {
        case BrowserPart::InternetExplorer:
            return 1;
        case BrowserPart::Netscape:
            return 2;
        case BrowserPart::Opera:
            return 3;
    }
    return 0;
}

// The control of a browser tab that shows the property a failure names.
QString BrowserControl(const frmMain& window, BrowserPart part, const std::string& property) {
    // The connection method is the option button of the value that was written.
    if (part == BrowserPart::InternetExplorer && property == "ConnectViaLAN" && window.mobjIE)
        return window.mobjIE->ConnectViaLAN() ? QStringLiteral("optOption(1)")
                                              : QStringLiteral("optOption(0)");
    struct Entry {
        BrowserPart part;
        const char* property;
        const char* control;
    };
    static const Entry kControls[] = {
        // The dial-up list has no caption of its own; it is named by its frame, whichever
        // connection method was chosen.
        {BrowserPart::InternetExplorer, "CurrentDUN", "fraFrame(2)"},
        // One registry value holds the servers of every protocol: the proxy frame's rows.
        {BrowserPart::InternetExplorer, "HTTPAddress", "fraFrame(4)"},
        {BrowserPart::InternetExplorer, "ProxyEnabled", "chkOption(9)"},
        {BrowserPart::InternetExplorer, "ProxyExceptions", "lblLabel(18)"},
        {BrowserPart::InternetExplorer, "DefaultHomePage", "lblLabel(19)"},
        {BrowserPart::InternetExplorer, "AutoDetectSettings", "chkOption(7)"},
        {BrowserPart::InternetExplorer, "AutoConfigURL", "chkOption(8)"},
        {BrowserPart::InternetExplorer, "DisablePWDCache", "chkOption(12)"},
        {BrowserPart::Netscape, "HTTPPort", "lblLabel(22)"},
        {BrowserPart::Netscape, "SecurePort", "lblLabel(23)"},
        {BrowserPart::Netscape, "FTPPort", "lblLabel(24)"},
        {BrowserPart::Netscape, "GopherPort", "lblLabel(25)"},
        {BrowserPart::Netscape, "SocksPort", "lblLabel(26)"},
        {BrowserPart::Netscape, "SocksVersion", "lblLabel(26)"},
        {BrowserPart::Netscape, "WAISPort", "lblLabel(27)"},
    };
    for (const Entry& entry : kControls) {
        if (entry.part == part && property == entry.property)
            return QString::fromLatin1(entry.control);
    }
    return {};
}

// "HTTP (Netscape)" for one setting of a browser tab, "Netscape" for the part as a whole.
std::string BrowserCaption(const frmMain& window, BrowserPart part, const std::string& property) {
    const std::string tab = PlainCaption(window.SSTab()->tabText(TabOf(part)));
    const std::string caption = ControlCaption(window, BrowserControl(window, part, property));
    return caption.empty() ? tab : caption + " (" + tab + ")";
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// Every setting, part and add-in the apply could not write, by the names the user sees.
std::vector<std::string> NotAppliedNames(const frmMain& window, const ApplyReport& report) {
    std::vector<std::string> names;
    if (report.networkStopped)
        AddOnce(names, PlainCaption(window.SSTab()->tabText(0)));
    for (const Setting setting : report.network.NotApplied())
        AddOnce(names, NetworkCaption(window, setting));
    for (const ApplyReport::BrowserFailure& browser : report.browsers) {
        AddOnce(names, BrowserCaption(window, browser.part, browser.failure.setting));
        if (browser.failure.partNotWritten)
            AddOnce(names, BrowserCaption(window, browser.part, {}));
    }
    for (const std::string& addIn : report.addIns)
        AddOnce(names, addIn);
    return names;
}

}  // namespace

std::string frmMain::JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

void frmMain::ApplyCurrentConfiguration() {
    LogMessage("frmMain - ApplyCurrentConfiguration", LOG_DEBUG);
    try {
        if (!mblnChanged) {
            platform::MsgBox(GetMessageText(8), platform::vbInformation);
            return;
        }
        if (mobjConfig->ApplyGeneral() && !CheckNetworkAddresses()) {
            RecordCommandFailure("The configuration was not applied: an address is invalid.");
            return;
        }
        if (!mobjConfig->AutoApply() &&
            platform::MsgBox(GetMessageText(9), platform::vbYesNo + platform::vbQuestion) !=
                platform::vbYes) {
            return;
        }
        std::optional<ui::HourglassGuard> hourglass(std::in_place);

        std::optional<PromptedAccount> lent;
        if (!LendPromptedAccount(lent))
            return;
        (void)ApplyConfiguration();
        lent.reset();

        const bool failed = mblnApplyFailed || !mvarNotApplied.empty();
        if (failed) {
            StatusPanel(1)->setText(ui::ToQString(
                "Apply failed - Last file applied: " +
                platform::modUtilities::GetRegSetting(kApp, "Options", "LastFileApplied", "None")));
        } else {
            StatusPanel(1)->setText(
                ui::ToQString(mobjConfig->ConfFile().empty()
                                  ? std::string("Current (unsaved) configuration applied")
                                  : "Last file applied: " + mobjConfig->ConfFile()));
        }
        // What this apply wrote decides, not the indicator: it stays on for settings that
        // were not written, and for those the family leaves as they are.
        const bool restartDue = mblnApplyLeftRestart;
        hourglass.reset();
        if (!mvarNotApplied.empty()) {
            platform::MsgBox(GetMessageText(kMsgNotApplied, JoinNames(mvarNotApplied)),
                             platform::vbExclamation);
        } else if (failed) {
            platform::MsgBox(GetMessageText(71), platform::vbExclamation);
        }

        // The automatic restart follows a complete apply only; after a failed one the user
        // decides in the restart dialog, where a restart is due at all.
        if (restartDue && mblnAutoReset && !failed) {
            std::string mode;
            const std::int32_t result = platform::modUtilities::ResetPC(mode);
            ReportRefusedRestart(mode, result);
            if (platform::modUtilities::GetRegSetting(kApp, "Options", "Restart", "0") == "0")
                platform::MsgBox(GetMessageText(10), platform::vbInformation);
            close();
            return;
        }
        // Without a display nobody decides about the restart here: it stays due, and the
        // command line's restart switches (a Quick Apply's "Apply and Restart") decide.
        mblnRestartLeftToSwitches = false;
        if (restartDue) {
            mblnRestartLeftToSwitches = ShowRestartDialog(true);
        } else if (mblnAutoReset && !failed) {
            // Auto-reset acts on every apply that went through.
            std::string mode;
            const std::int32_t result = platform::modUtilities::ResetPC(mode);
            ReportRefusedRestart(mode, result);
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
        if (mblnRestartLeftToSwitches)
            UpdateStatusBar(kStatusRestart);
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
    mblnApplyLeftRestart = false;
    try {
        const bool general = mobjConfig->ApplyGeneral();
        if (general && !CheckNetworkAddresses())
            return false;
        const std::string adapter = ui::FromQString(cboList(0)->currentText());
        ApplyReport report;
        bool restart = false;
        {
            // Another program's apply (a Quick Apply, a hidden run) finishes before this one
            // writes, so that the machine ends with one profile whole, never part of each.
            std::optional<winsys::ApplyLock> lock;
            LockMachineForApply(lock);
            if (!lock->Held()) {
                platform::modLogging::LogError(
                    "frmMain:ApplyConfiguration", 0,
                    "The machine's apply lock was not had: another program's apply did "
                    "not finish, or its lock file cannot be opened");
                return false;
            }
            // A question the parts ask while they write keeps the lock: another apply let
            // in between the network and the browsers would leave a mix of two profiles.
            const winsys::ApplyLockWriting writing;
            restart = mobjConfig->ApplyConfiguration(mcolAddIns, &report);
            mvarNotApplied = NotAppliedNames(*this, report);
            mblnApplyFailed = false;
            mblnApplyLeftRestart = restart || report.network.restartDue;

            // Only an apply that wrote everything becomes the last one applied.
            if (report.Succeeded()) {
                platform::modUtilities::SaveRegSetting(kApp, "Options", "LastFileApplied",
                                                       ShownName(mobjConfig->ConfFile()));
                platform::modUtilities::SaveRegSetting(kApp, "Options", "LastNICApplied", adapter);
            }
        }

        // Told once: the marks of these settings are gone with this apply.
        std::vector<std::string> unsupported;
        for (const Setting setting : report.network.unsupported)
            AddOnce(unsupported, NetworkCaption(*this, setting));
        if (!unsupported.empty()) {
            platform::MsgBox(GetMessageText(kMsgUnsupported, JoinNames(unsupported)),
                             platform::vbInformation);
        }
        return restart;
    } catch (const std::exception& error) {
        LogFailure("ApplyConfiguration", error);
    }
    return false;
}

void frmMain::LockMachineForApply(std::optional<winsys::ApplyLock>& lock) {
    lock.emplace(
        winsys::CurrentMachine(),
        [] { LogMessage("frmMain - waiting for another program's apply", LOG_DEBUG); },
        mblnApplyTurnMissed ? 0 : winsys::kApplyLockWaitMs);
    if (!lock->Held())
        mblnApplyTurnMissed = true;
}

bool frmMain::LendPromptedAccount(std::optional<PromptedAccount>& lent) {
    if (!IsPromptMarker(NetPart().NTDomainUserName()))
        return true;
    const auto account = PromptForCredentials();
    if (!account.has_value()) {
        RecordCommandFailure(
            "The configuration was not applied: nobody gave the domain account the profile asks "
            "for.");
        return false;
    }
    lent.emplace(NetPart(), *account);
    return true;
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
