// The command line of the main program: its tokens, the switch lookup and the switches run
// in their fixed order. A hidden run never shows the window; when something it asked for
// failed (a profile not opened, an apply with steps not applied, a save, export or print
// that failed, an apply or save while an add-in could not be loaded, a save that left out
// Netscape settings that could not be read) it says what on standard error and the program
// ends with status 1. An apply after a load that failed is not carried out.

#include <exception>
#include <iostream>
#include <optional>

#include "app/CaughtError.h"
#include "app/CommandLine.h"
#include "app/DomainAccount.h"
#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "app/frmRestart.h"
#include "browsers/BrowserText.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "winsys/Text.h"

namespace app {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

// The program's argument vector when it was handed over (the real program does so), else
// the command-line text read the Windows way.
std::vector<std::string> frmMain::GetCommandLineArgs(std::size_t maxArgs) {
    try {
        if (mCommandArguments) {
            LogMessage("frmMain - GetCommandLineArgs = " + MaskedArguments(*mCommandArguments),
                       LOG_DEBUG);
            return TokensFromArguments(*mCommandArguments, maxArgs);
        }
        LogMessage("frmMain - GetCommandLineArgs = " + MaskedLine(CommandLine()), LOG_DEBUG);
        return TokenizeCommandLine(CommandLine(), maxArgs);
    } catch (const std::exception& error) {
        LogCaught("frmMain:GetCommandLineArgs", error);
        return {};
    }
}

std::string frmMain::GetSwitch(std::string_view name, const std::vector<std::string>& args) {
    LogMessage("frmMain - GetSwitch", LOG_DEBUG);
    try {
        const std::string token = FindSwitchToken(name, args);
        LogMessage("frmMain - GetSwitch: " + std::string(name) + " = " + MaskedToken(token),
                   LOG_DEBUG);
        return token;
    } catch (const std::exception& error) {
        LogCaught("frmMain:GetSwitch", error);
        return {};
    }
}

void frmMain::SayCommandFailures() const {
    for (const std::string& failure : mCommandFailures)
        std::cerr << "Wdo: " << winsys::AnsiToUtf8(failure) << '\n';
}

void frmMain::RecordCommandFailure(const std::string& what) {
    if (mblnRunningSwitches)
        mCommandFailures.push_back(what);
}

int frmMain::CommandLineExitCode() const {
    return mblnExitAfterSwitches && !mCommandFailures.empty() ? 1 : 0;
}

namespace {

// What a switch that acts on the opened profile says when the profile was not opened; null
// for the switches that do not act on it.
const char* NotRunWithoutProfile(SwitchId id) {
    switch (id) {
        case SwitchId::Apply:
            return "The configuration was not applied: the profile to apply was not opened.";
        case SwitchId::Save:
            return "The configuration was not saved: the profile to save was not opened.";
        case SwitchId::Export:
            return "The report was not exported: the profile to report on was not opened.";
        case SwitchId::Print:
            return "The report was not printed: the profile to report on was not opened.";
        default:
            return nullptr;
    }
}

// What a shell's argument that no switch takes was probably meant for.
std::string NotUnderstood(const std::string& argument) {
    std::string text = "'" + argument + "' was not understood: ";
    if (argument.empty() || argument[0] != '-')
        return text + "a profile given with switches is opened with /load.";
    const std::size_t start = argument.find_first_not_of('-');
    const std::string word = start == std::string::npos ? "" : argument.substr(start);
    for (const CommandSwitch& row : CommandSwitches())
        if (!row.name.empty() && !FindSwitchToken(row.name, {word}).empty())
            return text + "switches begin with \"/\" (/" + word + ").";
    return text + "switches begin with \"/\".";
}

}  // namespace

// Arguments of a shell that no switch takes refuse the whole run before anything acts: a
// hidden run would otherwise apply, save or report the running configuration in place of
// the profile written beside the switches, or leave a switch of another spelling undone.
bool frmMain::RefuseStrayArguments() {
    if (!mCommandArguments)
        return false;
    const std::vector<std::string> stray = StrayArguments(*mCommandArguments);
    if (stray.empty())
        return false;
    LogMessage("frmMain - ProcessCommandLineSwitches: arguments that no switch takes; nothing done",
               LOG_DEBUG);
    mblnExitAfterSwitches = true;
    for (const std::string& argument : stray)
        RecordCommandFailure(NotUnderstood(argument));
    RecordCommandFailure("Nothing the command line asked for was done.");
    return true;
}

void frmMain::ProcessCommandLineSwitches() {
    LogMessage("frmMain - ProcessCommandLineSwitches", LOG_DEBUG);
    const std::vector<std::string> args = GetCommandLineArgs();
    mblnRunningSwitches = true;
    mCommandFailures.clear();
    if (RefuseStrayArguments()) {
        mblnRunningSwitches = false;
        SayCommandFailures();
        return;
    }
    bool found = false;
    bool restartNeeded = false;
    bool force = false;
    bool applied = false;         // the apply switch ran
    bool appliedOnLoad = false;   // a profile that applies itself was opened
    bool restartDecided = false;  // a restart switch acted
    bool loaded = true;           // no profile that load was to open failed to open
    try {
        for (const CommandSwitch& row : CommandSwitches()) {
            if (row.id == SwitchId::PlainFile) {
                if (!found && !args.empty() && IsPlainProfileToken(args[0]))
                    (void)OpenConfigurationFile(args[0]);
                if (IsUnloaded())
                    mblnExitAfterSwitches = true;
                break;
            }
            // After an apply the restart follows what it wrote, not the indicator raised by
            // the loaded profile: an apply refused or cancelled before writing, or one whose
            // settings that need a restart were not written, leaves none due.
            if (row.id == SwitchId::Print)
                restartNeeded =
                    applied || appliedOnLoad ? RestartLeftByApplies(applied) : NeedsRestart();
            const std::string token = GetSwitch(row.name, args);
            if (token.empty())
                continue;
            if (row.onlyWhenRestartPending && !restartNeeded && !force)
                continue;
            if (row.countsAsFound)
                found = true;
            if (row.endsProgram)
                mblnExitAfterSwitches = true;
            // What the profile's switches asked for was the profile's: without it, the running
            // configuration would be applied and recorded as the last one applied, saved over
            // the very file that failed to open, or reported in its place.
            if (!loaded) {
                if (const char* refused = NotRunWithoutProfile(row.id)) {
                    RecordCommandFailure(refused);
                    continue;
                }
            }
            applied = applied || row.id == SwitchId::Apply;
            restartDecided = restartDecided || row.onlyWhenRestartPending;
            const bool ran = RunSwitch(row, SwitchValue(row, token), &force, restartNeeded);
            // A profile that applies itself was applied by its open.
            if (row.id == SwitchId::Load && ran && !IsUnloaded() && Document().AutoApply())
                appliedOnLoad = true;
            loaded = ran && loaded;
            // An automatic restart inside an opened profile's own apply has ended the
            // program: nothing after it runs, and the window is not shown.
            if (IsUnloaded()) {
                mblnExitAfterSwitches = true;
                break;
            }
        }
    } catch (const std::exception& error) {
        LogCaught("frmMain:ProcessCommandLineSwitches", error);
        RecordCommandFailure(std::string("The command line stopped: ") + error.what());
    }
    mblnRunningSwitches = false;
    if (mblnExitAfterSwitches)
        SayCommandFailures();
    // The apply switch decides no restart: a run whose apply left one due, and no restart
    // switch to act on it, says so. The reset indicator alone does not tell: it stays on
    // after an apply that wrote nothing (no account given, a domain join refused).
    if (mblnExitAfterSwitches && !restartDecided && !IsUnloaded() && RestartLeftByApplies(applied))
        std::cerr << "Wendaro Restart: a restart is due; no restart switch was given, so the "
                     "machine was not restarted.\n";
}

bool frmMain::RestartLeftByApplies(bool applySwitchRan) const {
    return (applySwitchRan && mblnApplyLeftRestart) || mblnRestartLeftToSwitches;
}

// The plain apply of the switch apply: no questions, no restart decision. Settings it
// could not write make the run a failed one. A profile whose account is "{Prompt}" asks for
// the account as the window does; without an answer (no display, or Cancel) nothing is
// applied, so the marker never reaches the domain join.
void frmMain::ApplyFromCommandLine() {
    mblnApplyLeftRestart = false;
    std::optional<PromptedAccount> lent;
    if (!LendPromptedAccount(lent))
        return;
    (void)ApplyConfiguration();
    lent.reset();
    ReportApplyFailures();
}

// A profile that applies itself does so inside the open; what that apply could not write
// counts as a failure of the run too.
bool frmMain::LoadFromCommandLine(const std::string& path) {
    mvarNotApplied.clear();
    mblnApplyFailed = false;
    if (!OpenConfigurationFile(path))
        return false;
    if (!IsUnloaded() && Document().AutoApply())
        ReportApplyFailures();
    return true;
}

// "Time Server (an add-in that could not be loaded)"
std::string frmMain::NotLoadedAddIns() const {
    return JoinNames(mvarAddInsNotLoaded) + (mvarAddInsNotLoaded.size() == 1
                                                 ? " (an add-in that could not be loaded)"
                                                 : " (add-ins that could not be loaded)");
}

// An add-in that could not be loaded at start applied nothing of its section either.
void frmMain::ReportApplyFailures() {
    if (mblnApplyFailed) {
        RecordCommandFailure("The configuration could not be applied.");
        return;
    }
    if (!mvarNotApplied.empty())
        RecordCommandFailure("Settings not applied: " + JoinNames(mvarNotApplied) + ".");
    if (!mvarAddInsNotLoaded.empty())
        RecordCommandFailure("Settings not applied: " + NotLoadedAddIns() + ".");
}

// A profile is written whole from what the program holds, so the section of an add-in that
// could not be loaded is missing from it, even where the file held one before.
void frmMain::ReportSaveWithoutAddIns() {
    if (!mvarAddInsNotLoaded.empty())
        RecordCommandFailure("The profile was saved without the settings of " + NotLoadedAddIns() +
                             ".");
}

// Browser settings that could not be read were left out of the profile rather than saved
// as values the profile does not have; the profile lacks them, as it lacks the section of an
// add-in that could not be loaded.
void frmMain::ReportSaveWithoutUnreadSettings() {
    const clsWdoConfig& document = Document();
    if (mobjIE && document.IEInstalled() && document.ApplyIE() && mobjIE->ProxyServerUnread())
        RecordCommandFailure(
            "The profile was saved without the Internet Explorer proxy servers, as the "
            "machine's ProxyServer value could not be read whole.");
    if (!mobjNN || !document.NNInstalled() || !document.ApplyNN() || !mobjNN->SettingsUnread())
        return;
    // Without any Netscape profile there is no name to give, nor a file that failed.
    if (mobjNN->CurrentProfile().empty())
        RecordCommandFailure(
            "The profile was saved without the Netscape settings, as no "
            "Netscape profile was found to read them from.");
    else
        RecordCommandFailure("The profile was saved without the Netscape settings of profile '" +
                             mobjNN->CurrentProfile() +
                             "' that could not be read from its preference file.");
}

// On a system the program does not serve nothing the command line asks for is done: a run
// that asked for anything but hidden and force failed.
void frmMain::RefuseCommandLine() {
    if (mstrCommandLine.empty())
        return;
    const std::vector<std::string> args = GetCommandLineArgs();
    bool asked = false;
    for (const CommandSwitch& row : CommandSwitches()) {
        if (row.id == SwitchId::Hidden || row.id == SwitchId::Force)
            continue;
        if (row.id == SwitchId::PlainFile) {
            asked = asked || (!args.empty() && IsPlainProfileToken(args[0]));
            continue;
        }
        asked = asked || !GetSwitch(row.name, args).empty();
    }
    if (!asked)
        return;
    mblnExitAfterSwitches = true;
    mCommandFailures.emplace_back(
        "This system is not supported: nothing the command line asked for was done.");
    SayCommandFailures();
}

bool frmMain::ShowRestartDialog(bool restartDue) {
    frmRestart dialog(this);
    dialog.RestartDue(restartDue);
    ui::RunDialog(dialog);
    ReportRefusedRestart(dialog.RequestedMode(), dialog.RequestResult());
    return dialog.NobodyAsked();
}

void frmMain::ReportRefusedRestart(const std::string& mode, std::int32_t result) {
    if (result != 0)
        return;
    const char* refused = mode == "1"   ? "The machine was not restarted: Windows refused it."
                          : mode == "2" ? "The machine was not shut down: Windows refused it."
                          : mode == "3" ? "The machine was not suspended: Windows refused it."
                          : mode == "4" ? "The user was not logged off: Windows refused it."
                                        : nullptr;
    if (refused == nullptr)
        return;
    RecordCommandFailure(refused);
    // A hidden run tells its failures on standard error as it ends.
    if (!(mblnRunningSwitches && mblnExitAfterSwitches))
        platform::MsgBox(refused, platform::vbExclamation);
}

bool frmMain::RunSwitch(const CommandSwitch& row, const std::string& value, bool* force,
                        bool restartNeeded) {
    switch (row.id) {
        case SwitchId::About:
            DisplayAboutDialog();
            break;
        case SwitchId::Help:
            platform::modUtilities::ShowHelpTopic(WindowHandle(), 130);
            break;
        case SwitchId::Load:
            return LoadFromCommandLine(value);
        case SwitchId::Uid:
            NetPart().NTDomainUserName(value);
            break;
        case SwitchId::Pwd:
            NetPart().NTDomainPassword(value);
            break;
        case SwitchId::Save:
            if (SaveConfigurationFile(value)) {
                ReportSaveWithoutAddIns();
                ReportSaveWithoutUnreadSettings();
            }
            break;
        case SwitchId::Export:
            try {
                ExportReport(value);
                // The report has said that the name is missing; nothing was written.
                if (browsers::TrimBlanks(value).empty())
                    RecordCommandFailure("The report was not exported: no file name was given.");
            } catch (const std::exception& error) {
                LogCaught("frmMain:ProcessCommandLineSwitches", error);
                RecordCommandFailure("The report could not be exported to '" + value + "'.");
            }
            break;
        case SwitchId::Apply:
            ApplyFromCommandLine();
            break;
        case SwitchId::Print:
            try {
                PrintReport();
            } catch (const std::exception& error) {
                LogCaught("frmMain:ProcessCommandLineSwitches", error);
                RecordCommandFailure("The report could not be printed.");
            }
            break;
        case SwitchId::Force:
            *force = true;
            break;
        case SwitchId::Prompt:
            (void)ShowRestartDialog(restartNeeded);
            break;
        case SwitchId::Manual:
        case SwitchId::Reboot:
        case SwitchId::Shutdown:
        case SwitchId::Suspend: {
            // Manual restarts nothing; the others asked Windows for something it may refuse
            // (a program that vetoes the end of the session, a missing privilege).
            std::string mode(row.restartMode);
            const std::int32_t result = platform::modUtilities::ResetPC(mode);
            ReportRefusedRestart(mode, result);
            break;
        }
        default:
            break;
    }
    return true;
}

}  // namespace app
