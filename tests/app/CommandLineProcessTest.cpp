// The command line of the real program: Wdo started as a process on a fresh machine with
// the switches, the tray program's Quick Apply line, host paths, the pwd value kept out of
// DEBUG.LOG, and the exit status of hidden runs.

#include <gtest/gtest.h>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IAddIn.h"
#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "netconfig/clsNetConfig2K.h"
#include "platform/modUtilities.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/app/WdoProcessSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/ApplyLock.h"
#include "winsys/Ini.h"
#include "winsys/Journal.h"

namespace {

using testing_support::RegistryText;
using testing_support::Setting;

namespace fs = std::filesystem;
using app_testing::MakeProfile;
using app_testing::ProcessRun;

// The settings of the XP machine's first adapter.
const char* const kXpCard =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\"
    "{6E3F2C11-1111-4A11-9111-000000000001}";

class CommandLineProcessTest : public ::testing::Test {
protected:
    CommandLineProcessTest() { fs::create_directories(m.HostPath("C:\\Profiles")); }

    // Runs Wdo with the arguments in the shell's folder `work`, without a display; a run that
    // shows its window closes it after starting.
    ProcessRun Start(const std::vector<std::string>& arguments, int waitMs = 30000) {
        return app_testing::RunWdo(m, arguments, work.Path(), waitMs);
    }

    static constexpr const char* kWindowShown = "the main window closes after starting";

    // A profile whose loading raises the reset indicator: a new computer name.
    void MakeRestartProfile(const std::string& path) {
        MakeProfile(path, {{"Network", "ComputerName", "LABPC7"}});
    }
    std::vector<winsys::JournalEntry> Events(const std::string& event) {
        return app_testing::JournalEvents(m.Get(), event);
    }
    std::string DebugLog() { return testing_support::ReadFile(m.ProgramDir() / "DEBUG.LOG"); }

    testing_support::TestMachine m;
    testing_support::TempDir work;
};

// The tray program's line: load, apply, hidden, reboot. The reboot acts only when the reset
// indicator is on after the apply (a profile whose load needs a restart); force makes it act
// in any case.
TEST_F(CommandLineProcessTest, QuickApplyLineRebootsOnlyWhenARestartIsPending) {
    MakeRestartProfile("C:\\Profiles\\lab.wdo");

    ProcessRun run = Start({"/Apply", "/Hidden", "/Reboot"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(Events("ExitWindowsEx").empty());
    EXPECT_EQ(Setting("Options", "LastFileApplied"), "[Current Configuration]");

    // The line as the tray program writes it, one text cut the Windows way.
    run = Start({"/Load C:\\Profiles\\lab.wdo /Apply /Hidden /Reboot"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(Events("ExitWindowsEx").size(), 1u);
    EXPECT_EQ(Setting("Options", "LastFileApplied"), "lab.wdo");
    EXPECT_EQ(Setting("Recent", "File1"), "C:\\Profiles\\lab.wdo");

    // As separate arguments, as a shell passes them.
    run = Start({"/Load", "C:\\Profiles\\lab.wdo", "/Apply", "/Hidden", "/Reboot"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(Events("ExitWindowsEx").size(), 2u);

    run = Start({"/Apply", "/Hidden", "/Reboot", "/Force"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(Events("ExitWindowsEx").size(), 3u);
}

// A profile that applies itself when it is opened asks about the restart in the window's
// apply; without a display nobody answers, and the restart stays for the line's own restart
// switch: the tray's "Apply and Restart" or "Apply and Shut Down" still acts.
TEST_F(CommandLineProcessTest, ARestartNobodyWasAskedAboutIsLeftToTheRestartSwitch) {
    MakeProfile("C:\\Profiles\\auto.wdo",
                {{"Network", "ComputerName", "LABPC7"}, {"Advanced", "AutoApply", "1"}});
    const struct {
        std::vector<std::string> switches;
        const char* action;  // the journal's, none when empty
        bool saysDue;
    } cases[] = {
        {{"/Apply", "/Hidden", "/Reboot"}, "Reboot", false},
        {{"/Apply", "/Hidden", "/Shutdown"}, "PowerOff", false},
        {{"/Hidden", "/Reboot"}, "Reboot", false},
        {{"/Apply", "/Hidden"}, "", true},
    };
    std::size_t restarts = 0;
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"/Load", "C:\\Profiles\\auto.wdo"};
        arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
        const ProcessRun run = Start(arguments);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0) << run.errors;
        const auto events = Events("ExitWindowsEx");
        if (*c.action != '\0') {
            ASSERT_EQ(events.size(), ++restarts) << c.action << run.errors;
            EXPECT_EQ(events.back().Get("action"), c.action);
        } else {
            EXPECT_EQ(events.size(), restarts) << run.errors;
        }
        EXPECT_EQ(run.errors.find("no restart switch was given") != std::string::npos, c.saysDue)
            << run.errors;
    }
}

// A profile that applies itself and restarts automatically ends the program inside the
// open: the switches after it do not run and the window is never shown, hidden or not.
TEST_F(CommandLineProcessTest, AutomaticRestartInsideTheOpenEndsTheRun) {
    MakeProfile("C:\\Profiles\\auto.wdo", {{"Network", "ComputerName", "LABPC7"},
                                           {"Advanced", "AutoApply", "1"},
                                           {"Advanced", "AutoReboot", "1"}});
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", "1"));
    ProcessRun run = Start({"/load", "C:\\Profiles\\auto.wdo", "/apply", "/print"}, 20000);
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Events("ExitWindowsEx").size(), 1u);
    EXPECT_TRUE(Events("PrintJob").empty());
}

TEST_F(CommandLineProcessTest, HiddenAboutAndHelpEndTheRun) {
    ProcessRun run = Start({"/HIDDEN"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0);

    run = Start({"/about"});
    ASSERT_TRUE(run.ended);
    EXPECT_NE(run.errors.find("About Wendaro: cancelled (no display)"), std::string::npos)
        << run.errors;

    run = Start({"/help"});
    ASSERT_TRUE(run.ended);
    const auto help = Events("WinHelp");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].Get("topic"), "130");
}

// Runs that show the window (which, without a display, closes once it is built) against
// runs that end before: the edge cases of the Windows way.
TEST_F(CommandLineProcessTest, WindowsWayEdgeCases) {
    const std::string shown = "the main window closes after starting";
    struct Case {
        std::vector<std::string> arguments;
        bool windowShown;
    } cases[] = {
        {{"/a/b/c/d/e/f/g/h/i/j/hidden"}, true},  // the eleventh token is ignored
        {{"/a/b/c/d/e/f/g/h/i/hidden"}, false},
        {{"///"}, true},         // only "/": no switch acts
        {{"/h"}, true},          // a lone letter matches nothing
        {{"/HIDDENLY"}, false},  // a longer word is the switch
    };
    for (const Case& c : cases) {
        const ProcessRun run = Start(c.arguments);
        ASSERT_TRUE(run.ended) << c.arguments[0];
        EXPECT_EQ(run.errors.find(shown) != std::string::npos, c.windowShown)
            << c.arguments[0] << "\n"
            << run.errors;
    }

    // force is no switch that acts: a profile written directly before it opens; with a
    // blank between them the token ends with the blank and nothing opens.
    MakeProfile("C:\\Profiles\\lab.wdo");
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Recent", "File1", "none"));
    ASSERT_TRUE(Start({"C:\\Profiles\\lab.wdo /force"}).ended);
    EXPECT_EQ(Setting("Recent", "File1"), "none");
    ASSERT_TRUE(Start({"C:\\Profiles\\lab.wdo/force"}).ended);
    EXPECT_EQ(Setting("Recent", "File1"), "C:\\Profiles\\lab.wdo");
}

// A longer word that begins with a switch is that switch. A profile path given alone whose
// name begins like a switch is that profile, whether or not it exists: read as switches,
// "save.wdo" would save the configuration over the file "wdo", "apply.wdo" apply it.
TEST_F(CommandLineProcessTest, PrefixesOfSwitchNames) {
    ProcessRun run = Start({"/Hiddenly"});
    ASSERT_TRUE(run.ended);

    const fs::path lost = m.HostPath("C:\\wdo");
    testing_support::WriteFile(lost, "notes\r\n");
    for (const char* name : {"save.wdo", "apply.wdo", "print.wdo", "help.wdo", "export.wdo",
                             "\"save.wdo\"", "apply.wdo ", " \"print.wdo\" ", "\"help\\x.wdo\""}) {
        run = Start({name});
        ASSERT_TRUE(run.ended) << name;
        EXPECT_NE(run.errors.find("could not be opened"), std::string::npos) << name << run.errors;
        EXPECT_EQ(testing_support::ReadFile(lost), "notes\r\n") << name;
    }
    EXPECT_TRUE(Events("WinHelp").empty());
    EXPECT_TRUE(Events("PrintJob").empty());
    EXPECT_EQ(Setting("Options", "LastFileApplied"), testing_support::kMissing);

    // The machine's current folder completes a relative one, as File > Open does.
    MakeProfile("C:\\Profiles\\hidden.wdo");
    run = Start({"Profiles\\hidden.wdo"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.errors.find("could not be opened"), std::string::npos) << run.errors;
    EXPECT_EQ(Setting("Recent", "File1"), "C:\\Profiles\\hidden.wdo");
}

TEST_F(CommandLineProcessTest, AccountSaveExportPrintAndApply) {
    const std::string saved = m.HostPath("C:\\Profiles\\saved.wdo").string();
    const std::string report = (work.Path() / "report one.txt").string();
    ProcessRun run = Start({"/uid", "EXAMPLE\\jo", "/pwd", "s3cr3t-Pw", "/save", saved, "/export",
                            report, "/print", "/apply", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;

    netconfig::clsNetConfig2K net;
    ASSERT_TRUE(net.LoadConfigurationFile(saved).ok);
    EXPECT_EQ(net.NTDomainUserName(), "EXAMPLE\\jo");
    EXPECT_EQ(net.NTDomainPassword(), "s3cr3t-Pw");

    const std::string text = testing_support::ReadFile(report);
    EXPECT_NE(text.find("Configuration File.........." + saved + "\r\n"), std::string::npos);
    EXPECT_EQ(text.find("s3cr3t-Pw"), std::string::npos);
    EXPECT_EQ(text.find("EXAMPLE\\jo"), std::string::npos);
    EXPECT_EQ(Events("PrintJob").size(), 1u);
    EXPECT_EQ(Setting("Options", "LastFileApplied"), "saved.wdo");

    const std::string log = DebugLog();
    EXPECT_EQ(log.find("s3cr3t-Pw"), std::string::npos);
    EXPECT_NE(log.find("GetSwitch: pwd = pwd ********"), std::string::npos);
}

// In one token the path of a switch keeps the blank before the next "/"; Windows drops it
// from the file name, and so does the machine.
TEST_F(CommandLineProcessTest, ASavedNameLosesTheBlankBeforeTheNextSwitch) {
    fs::create_directories(m.HostPath("C:\\P"));
    const ProcessRun run = Start({"/Save C:\\P\\a.wdo /Hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m.HostPath("C:\\P")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"a.wdo"});

    // A host path, quoted so that it is not cut: the blank goes as well.
    fs::create_directories(work.Path() / "save");
    const std::string host = (work.Path() / "save" / "b.wdo").string();
    const ProcessRun quoted = Start({"/Save \"" + host + "\" /Hidden"});
    ASSERT_TRUE(quoted.ended);
    EXPECT_EQ(quoted.status, 0) << quoted.errors;
    names.clear();
    for (const auto& entry : fs::directory_iterator(work.Path() / "save"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"b.wdo"});
    EXPECT_EQ(Setting("Recent", "File1"), host);
}

// The restart switches act only with the reset indicator on or force, in table order.
TEST_F(CommandLineProcessTest, RestartSwitchesNeedAPendingRestartOrForce) {
    ProcessRun run = Start({"/prompt", "/reboot", "/shutdown", "/suspend", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_TRUE(Events("ExitWindowsEx").empty());
    EXPECT_TRUE(Events("SetSystemPowerState").empty());
    EXPECT_EQ(run.errors.find("Wendaro Restart"), std::string::npos);

    run = Start({"/force", "/manual", "/reboot", "/shutdown", "/suspend", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(Events("ExitWindowsEx").size(), 2u);
    EXPECT_EQ(Events("SetSystemPowerState").size(), 1u);

    // Without a display nobody answers the dialog: it restarts nothing and says so, as the
    // restart force asked for, none being due.
    run = Start({"/force", "/prompt", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_NE(run.errors.find("Wendaro Restart: cancelled (no display)"), std::string::npos);
    EXPECT_NE(run.errors.find("a restart was asked for; without a display nobody was asked"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("a restart is due"), std::string::npos) << run.errors;
    EXPECT_EQ(Events("ExitWindowsEx").size(), 2u);
}

// A restart switch that Windows refuses makes the run a failed one: on a server a standard
// user may not shut the machine down.
TEST(CommandLineRefusedRestartTest, ARefusedRestartEndsTheRunWithStatusOne) {
    for (const char* restart : {"/Reboot", "/Shutdown", "/Suspend"}) {
        SCOPED_TRACE(restart);
        testing_support::TestMachine server("2003");
        server->SetStandardUser(true);
        const ProcessRun run = app_testing::RunWdo(server, {"/Hidden", "/Force", restart});
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find("Wdo: The machine was not "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("Windows refused it."), std::string::npos) << run.errors;
    }
    // Manual asks Windows for nothing, which is no failure.
    testing_support::TestMachine server("2003");
    server->SetStandardUser(true);
    const ProcessRun run = app_testing::RunWdo(server, {"/Hidden", "/Force", "/Manual"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
}

// A profile's own automatic restart that Windows refuses fails the hidden run the same way,
// whether a restart was due or not: here the profile applies nothing of the network, which a
// standard user could not write.
TEST(CommandLineRefusedRestartTest, ARefusedAutomaticRestartEndsTheRunWithStatusOne) {
    struct Case {
        const char* restart;  // Options\Restart
        const char* said;
    };
    for (const Case& c : {Case{"1", "Wdo: The machine was not restarted: Windows refused it."},
                          Case{"2", "Wdo: The machine was not shut down: Windows refused it."},
                          Case{"3", "Wdo: The machine was not suspended: Windows refused it."}}) {
        SCOPED_TRACE(c.restart);
        testing_support::TestMachine server("2003");
        fs::create_directories(server.HostPath("C:\\Profiles"));
        MakeProfile("C:\\Profiles\\na.wdo", {{"Enabled Sections", "General", "0"},
                                             {"Advanced", "AutoApply", "1"},
                                             {"Advanced", "AutoReboot", "1"}});
        ASSERT_TRUE(
            platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", c.restart));
        server->SetStandardUser(true);
        const ProcessRun run = app_testing::RunWdo(
            server, {"/load", server.HostPath("C:\\Profiles\\na.wdo").string(), "/hidden"});
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
        const auto power = app_testing::PowerRequests(server.Get());
        ASSERT_EQ(power.size(), 1u) << run.errors;
        EXPECT_EQ(power[0].Get("result"), "1314");
    }
}

// An apply switch that leaves a restart due, with no restart switch to act on it, says so on
// standard error and restarts nothing; a run that needs none, or whose switch restarted,
// says nothing of it.
TEST_F(CommandLineProcessTest, AnApplyThatLeavesARestartDueSaysSo) {
    MakeRestartProfile("C:\\Profiles\\lab.wdo");
    const std::string notice = "Wendaro Restart: a restart is due; no restart switch";
    ProcessRun run = Start({"/Load", "C:\\Profiles\\lab.wdo", "/Apply", "/Hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find(notice), std::string::npos) << run.errors;
    EXPECT_TRUE(Events("ExitWindowsEx").empty());

    run = Start({"/Load", "C:\\Profiles\\lab.wdo", "/Apply", "/Hidden", "/Reboot"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.errors.find(notice), std::string::npos) << run.errors;
    EXPECT_EQ(Events("ExitWindowsEx").size(), 1u);

    // The current configuration applied again needs no restart.
    run = Start({"/Apply", "/Hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find(notice), std::string::npos) << run.errors;
}

// A host path holds "/" and may have a folder named like a switch: it is one value, and
// nothing reboots.
TEST_F(CommandLineProcessTest, HostPathsAreNeverCutOrReadAsSwitches) {
    fs::create_directories(work.Path() / "reboot-tests" / "my profiles");
    const std::string lab = (work.Path() / "reboot-tests" / "my profiles" / "lab.wdo").string();
    MakeRestartProfile(lab);
    ProcessRun run = Start({"/load", lab, "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Setting("Recent", "File1"), lab);
    EXPECT_TRUE(Events("ExitWindowsEx").empty());

    // Alone, as the file association passes it: the profile opens in the window (which,
    // without a display, closes once it is built).
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Recent", "File1", "none"));
    run = Start({lab});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(Setting("Recent", "File1"), lab);
    EXPECT_TRUE(Events("ExitWindowsEx").empty());

    // Quoted the Windows way inside one argument, with blanks.
    run = Start({"/Load \"C:\\Profiles\\my lab.wdo\" /hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("C:\\Profiles\\my lab.wdo"), std::string::npos) << run.errors;
}

// Every caller's line for a profile under host folders named like switches, with blanks:
// the tray's recent item and the association (the quoted path, or the path as a shell
// passes it), Quick Apply with each ending, the colon spelling, separate arguments and a
// relative path, and a missing profile. Each reaches the machine as one path: the
// profile's value is applied or the window opens with it, and no switch hidden in a folder
// name reboots, prints or opens help.
TEST_F(CommandLineProcessTest, EveryCallerPassesAHostPathWhole) {
    enum Outcome { Applied, Opened, Missing };
    struct Case {
        const char* caller;
        const char* folder;  // below the shell's folder
        Outcome outcome;
        std::vector<std::string> (*line)(const std::string& path, const std::string& relative);
    };
    using Line = std::vector<std::string>;
    const Case cases[] = {
        {"tray recent item", "print", Opened,
         [](const std::string& p, const std::string&) { return Line{"\"" + p + "\""}; }},
        {"association from a shell", "help me", Opened,
         [](const std::string& p, const std::string&) { return Line{p}; }},
        {"Quick Apply", "my profiles/reboot-lab", Applied,
         [](const std::string& p, const std::string&) {
             return Line{"/Load \"" + p + "\" /Apply /Hidden"};
         }},
        {"Quick Apply and Restart", "save/print", Applied,
         [](const std::string& p, const std::string&) {
             return Line{"/Load \"" + p + "\" /Apply /Hidden /Reboot"};
         }},
        {"Quick Apply and Shut Down", "apply/help", Applied,
         [](const std::string& p, const std::string&) {
             return Line{"/Load \"" + p + "\" /Apply /Hidden /Shutdown"};
         }},
        {"colon spelling", "reboot-lab/print", Applied,
         [](const std::string& p, const std::string&) {
             return Line{"/load:" + p, "/apply", "/hidden"};
         }},
        {"separate arguments", "apply/reboot-lab", Applied,
         [](const std::string& p, const std::string&) {
             return Line{"/load", p, "/apply", "/hidden"};
         }},
        {"relative path", "help/save", Applied,
         [](const std::string&, const std::string& r) {
             return Line{"/load", r, "/apply", "/hidden"};
         }},
        {"relative path alone", "reboot-lab/help", Opened,
         [](const std::string&, const std::string& r) { return Line{r}; }},
        {"missing profile", "apply-lab", Missing,
         [](const std::string&, const std::string&) {
             return Line{"/load", "/apply-lab/reboot-lab/Lab.wdo", "/hidden"};
         }},
        {"missing profile, colon spelling", "print-lab", Missing,
         [](const std::string&, const std::string&) {
             return Line{"/load:/print-lab/help/Lab.wdo", "/hidden"};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caller);
        const fs::path folder = work.Path() / c.folder;
        fs::create_directories(folder);
        const std::string relative = std::string(c.folder) + "/Lab " + c.caller + ".wdo";
        const std::string path = (work.Path() / relative).string();
        // The computer's name stays: loading the profile leaves no restart pending.
        MakeProfile(path, {{"Network", "ComputerDescription", c.caller},
                           {"Network", "ComputerName", "{IGNORE}"},
                           {"Network", "HostName", "{IGNORE}"}});
        const std::size_t journalBefore = winsys::ReadJournal(m.Get()).size();
        const std::vector<std::string> arguments = c.line(path, relative);
        const std::string expected =
            c.outcome == Missing ? arguments[0] == "/load" ? arguments[1] : arguments[0].substr(6)
                                 : path;

        const ProcessRun run = Start(arguments);
        ASSERT_TRUE(run.ended);

        std::vector<std::string> events;
        for (const auto& entry : winsys::ReadJournal(m.Get()))
            events.push_back(entry.event);
        events.erase(events.begin(), events.begin() + static_cast<long>(journalBefore));
        for (const char* never : {"ExitWindowsEx", "PrintJob", "WinHelp", "SetSystemPowerState"})
            EXPECT_EQ(std::count(events.begin(), events.end(), never), 0) << never;
        const std::string applied = RegistryText(
            "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters",
            "srvcomment");
        switch (c.outcome) {
            case Applied:
                EXPECT_EQ(run.status, 0) << run.errors;
                EXPECT_EQ(applied, c.caller);
                EXPECT_EQ(Setting("Recent", "File1"), path);
                break;
            case Opened:
                EXPECT_NE(run.errors.find(kWindowShown), std::string::npos) << run.errors;
                EXPECT_NE(applied, c.caller);
                EXPECT_EQ(Setting("Recent", "File1"), path);
                EXPECT_NE(DebugLog().find("OpenConfigurationFile = " + path), std::string::npos);
                break;
            case Missing:
                EXPECT_EQ(run.status, 1);
                EXPECT_NE(run.errors.find("Wdo: The file '" + expected + "' could not be opened."),
                          std::string::npos)
                    << run.errors;
                EXPECT_NE(applied, c.caller);
                EXPECT_EQ(std::count(events.begin(), events.end(), "SHAddToRecentDocs"), 0);
                break;
        }
    }
}

// A profile path written the Windows way with "/" between its folders, as a shell passes
// it, is that path: no folder called like a switch saves over a file, prints, applies,
// writes a report, opens help or restarts; the profile opens in the window, and the recent
// list holds it under its full name.
TEST_F(CommandLineProcessTest, WindowsPathsWithSlashesAreNeverCut) {
    const fs::path notes = m.HostPath("C:\\me");
    testing_support::WriteFile(notes, "notes\r\n");
    for (const std::string folder : {"Profiles/save me", "Profiles/print-lab",
                                     "Profiles/apply-tests", "Reports/export-2024", "help"}) {
        SCOPED_TRACE(folder);
        std::string windows = "C:\\" + folder + "\\x.wdo";
        std::replace(windows.begin(), windows.end(), '/', '\\');
        fs::create_directories(m.HostPath(windows).parent_path());
        MakeRestartProfile(windows);
        const ProcessRun run = Start({"C:/" + folder + "/x.wdo"});
        ASSERT_TRUE(run.ended);
        EXPECT_NE(run.errors.find(kWindowShown), std::string::npos) << run.errors;
        EXPECT_EQ(Setting("Recent", "File1"), windows);
    }
    EXPECT_EQ(testing_support::ReadFile(notes), "notes\r\n");
    EXPECT_FALSE(fs::exists(m.HostPath("C:\\2024")));
    for (const char* never : {"ExitWindowsEx", "PrintJob", "WinHelp"})
        EXPECT_TRUE(Events(never).empty()) << never;
    EXPECT_EQ(Setting("Options", "LastFileApplied"), testing_support::kMissing);
}

// One spelling of a Windows path serves every switch and every caller: a drive makes it
// absolute whatever its separators ("C:/Profiles/x.wdo"), a drive without a root is taken
// from the machine's current folder ("C:Profiles/x.wdo"). The recent list holds the file
// under its full name, also where a recent item was stored with "/".
TEST_F(CommandLineProcessTest, OneSpellingOfAWindowsPathForEverySwitch) {
    const std::string profile = "C:\\Profiles\\x.wdo";
    MakeProfile(profile, {{"Network", "ComputerDescription", "slashes"},
                          {"Network", "ComputerName", "{IGNORE}"},
                          {"Network", "HostName", "{IGNORE}"}});
    const struct {
        std::vector<std::string> arguments;
        std::string recent;   // Recent File1 afterwards
        std::string written;  // a file the run wrote, or ""
    } cases[] = {
        {{"/load", "C:/Profiles/x.wdo", "/hidden"}, profile, ""},
        {{"/load:C:/Profiles/x.wdo", "/hidden"}, profile, ""},
        {{"/load", "c:Profiles/x.wdo", "/hidden"}, profile, ""},
        // The tray program's recent item and Quick Apply.
        {{"\"C:/Profiles/x.wdo\""}, profile, ""},
        {{"/Load \"C:/Profiles/x.wdo\" /Apply /Hidden"}, profile, ""},
        {{"/load", profile, "/save", "C:/Profiles/out.wdo", "/hidden"},
         "C:\\Profiles\\out.wdo",
         "C:\\Profiles\\out.wdo"},
        {{"/load", profile, "/save:C:out.wdo", "/hidden"}, "C:\\out.wdo", "C:\\out.wdo"},
        {{"/load", profile, "/export", "C:/Profiles/r.txt", "/hidden"},
         profile,
         "C:\\Profiles\\r.txt"},
        {{"/load", profile, "/export:C:r.txt", "/hidden"}, profile, "C:\\r.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Recent", "File1",
                                                           "C:/Profiles/x.wdo"));
        if (!c.written.empty())
            fs::remove(m.HostPath(c.written));
        const ProcessRun run = Start(c.arguments);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.errors.find("could not be"), std::string::npos) << run.errors;
        EXPECT_EQ(Setting("Recent", "File1"), c.recent);
        // The item stored with "/" names the same file: it is not kept beside it.
        EXPECT_EQ(Setting("Recent", c.recent == profile ? "File2" : "File3"),
                  testing_support::kMissing);
        if (!c.written.empty()) {
            EXPECT_TRUE(fs::exists(m.HostPath(c.written)));
        }
    }
    EXPECT_EQ(
        RegistryText("\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\"
                     "parameters",
                     "srvcomment"),
        "slashes");
}

// The recent list and the shell's recent documents hold the file a save wrote, under its
// full name, without the blank before the next switch of a Windows-way text; loading that
// file again finds the same item.
TEST_F(CommandLineProcessTest, TheRecentListHoldsTheFileASaveWrote) {
    MakeProfile("C:\\Profiles\\src.wdo");
    ProcessRun run =
        Start({"/Load \"C:\\Profiles\\src.wdo\" /Save \"C:\\Profiles\\out.wdo\" /Hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Setting("Recent", "File1"), "C:\\Profiles\\out.wdo");
    EXPECT_EQ(Setting("Recent", "File2"), "C:\\Profiles\\src.wdo");

    run = Start({"/save b.wdo /hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::exists(m.HostPath("C:\\b.wdo")));
    EXPECT_EQ(Setting("Recent", "File1"), "C:\\b.wdo");
    const auto documents = Events("SHAddToRecentDocs");
    ASSERT_FALSE(documents.empty());
    EXPECT_EQ(documents.back().Get("path"), "C:\\b.wdo");

    for (const std::vector<std::string>& load :
         {std::vector<std::string>{"/load b.wdo /hidden"},
          std::vector<std::string>{"/load", "C:\\b.wdo", "/hidden"}}) {
        run = Start(load);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(Setting("Recent", "File1"), "C:\\b.wdo");
        EXPECT_EQ(Setting("Recent", "File2"), "C:\\Profiles\\out.wdo");
        EXPECT_EQ(Setting("Recent", "File3"), "C:\\Profiles\\src.wdo");
        EXPECT_EQ(Setting("Recent", "File4"), testing_support::kMissing);
    }
}

// A shell's line of more than ten tokens is taken whole: the switch written last still
// acts, and the window is not shown after a restart nobody meant to be followed by one.
TEST_F(CommandLineProcessTest, ALongLineOfSeparateArgumentsLosesNoSwitch) {
    MakeProfile((work.Path() / "p.wdo").string(), {{"Network", "ComputerDescription", "long line"},
                                                   {"Network", "ComputerName", "{IGNORE}"},
                                                   {"Network", "HostName", "{IGNORE}"}});
    const ProcessRun run =
        Start({"/load", "p.wdo", "/uid", "u", "/pwd", "p", "/save", "s.wdo", "/export", "r.txt",
               "/print", "/apply", "/force", "/manual", "/reboot", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find(kWindowShown), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(work.Path() / "s.wdo"));
    EXPECT_TRUE(fs::exists(work.Path() / "r.txt"));
    EXPECT_EQ(RegistryText("\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\"
                           "lanmanserver\\parameters",
                           "srvcomment"),
              "long line");
    EXPECT_EQ(Events("PrintJob").size(), 1u);
    EXPECT_EQ(Events("ExitWindowsEx").size(), 1u);
}

// Separate arguments that no switch takes refuse the run before anything acts: a profile
// beside switches (which would apply, save or report the running configuration in its
// place, or restart for nothing) and a switch of another spelling. A profile alone, or
// before force alone, opens.
TEST_F(CommandLineProcessTest, ArgumentsThatNoSwitchTakesRefuseTheRun) {
    MakeProfile((work.Path() / "p.wdo").string(), {{"Network", "ComputerDescription", "stray"},
                                                   {"Network", "ComputerName", "{IGNORE}"},
                                                   {"Network", "HostName", "{IGNORE}"}});
    fs::create_directories(m.HostPath("C:\\reboot-lab"));
    MakeRestartProfile("C:\\reboot-lab\\a.wdo");
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"p.wdo", "/apply", "/hidden"},
         "Wdo: 'p.wdo' was not understood: a profile given with switches is opened with /load."},
        {{"-load", "p.wdo", "/apply", "/hidden"},
         "Wdo: '-load' was not understood: switches begin with \"/\" (/load)."},
        {{"--load", "p.wdo", "/apply", "/hidden"},
         "Wdo: '--load' was not understood: switches begin with \"/\" (/load)."},
        {{"C:/reboot-lab/a.wdo", "/force", "/hidden"}, "Wdo: 'C:/reboot-lab/a.wdo' was not"},
        {{"p.wdo", "/save", "C:\\me.wdo"}, "Wdo: 'p.wdo' was not understood"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        const ProcessRun run = Start(c.arguments);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("Wdo: Nothing the command line asked for was done."),
                  std::string::npos);
        EXPECT_EQ(run.errors.find(kWindowShown), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(m.HostPath("C:\\me.wdo")));
    EXPECT_EQ(Setting("Options", "LastFileApplied"), testing_support::kMissing);
    EXPECT_EQ(Setting("Recent", "File1"), testing_support::kMissing);
    for (const char* never : {"ExitWindowsEx", "SHAddToRecentDocs"})
        EXPECT_TRUE(Events(never).empty()) << never;

    for (const std::vector<std::string>& opens :
         {std::vector<std::string>{"p.wdo"}, std::vector<std::string>{"p.wdo", "/force"}}) {
        ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Recent", "File1", "none"));
        const ProcessRun run = Start(opens);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find(kWindowShown), std::string::npos) << run.errors;
        EXPECT_EQ(Setting("Recent", "File1"), (work.Path() / "p.wdo").string());
    }
}

// Three hidden runs at once while a window is open: the recent list keeps every run's
// profile, and the window, when it closes, puts its own on top of them.
TEST_F(CommandLineProcessTest, HiddenRunsAndAnOpenWindowKeepEachOthersRecentProfiles) {
    std::vector<std::string> runs;
    for (const char* name : {"apply", "print", "reboot-lab"}) {
        fs::create_directories(work.Path() / name);
        runs.push_back((work.Path() / name / "p.wdo").string());
        MakeProfile(runs.back(), {});
    }
    const std::string own = (work.Path() / "window.wdo").string();
    MakeProfile(own, {});

    testing_support::ScriptedMessageBox boxes;
    auto window = std::make_unique<app::frmMain>();
    window->SetCommandLine(own);
    window->SetCommandArguments({own});
    ASSERT_TRUE(window->Form_Load());
    ASSERT_EQ(window->windowTitle().toStdString(), "window.wdo - Wendaro");

    std::vector<std::unique_ptr<QProcess>> processes;
    for (const std::string& profile : runs)
        processes.push_back(app_testing::StartWdo(m, {"/load", profile, "/hidden"}, work.Path()));
    for (const auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(30000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    std::vector<std::string> stored;
    for (const char* key : {"File1", "File2", "File3"})
        stored.push_back(Setting("Recent", key));
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, runs);

    window.reset();
    EXPECT_EQ(Setting("Recent", "File1"), own);
    stored.clear();
    for (const char* key : {"File2", "File3", "File4"})
        stored.push_back(Setting("Recent", key));
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, runs);
}

// A password given the Windows way and holding "/" reaches no log line, none of its pieces.
TEST_F(CommandLineProcessTest, APasswordWithSlashesNeverReachesTheLog) {
    const ProcessRun run = Start({"/uid jo /pwd Ab1/cdSecret /hidden"});
    ASSERT_TRUE(run.ended);
    const std::string log = DebugLog();
    EXPECT_NE(log.find("GetCommandLineArgs = /uid jo /pwd ********/hidden"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Ab1"), std::string::npos);
    EXPECT_EQ(log.find("cdSecret"), std::string::npos);
}

// Quick Apply of profiles that differ from the machine only behind its first address: the
// second address and mask are added, and taken away again, together.
TEST_F(CommandLineProcessTest, AddressesBehindTheFirstAreAddedAndTakenAway) {
    auto stored = [](const char* name) {
        const auto value = testing_support::ReadStored(kXpCard, name);
        return value.has_value() ? value->bytes : std::string(testing_support::kMissing);
    };
    ASSERT_EQ(stored("IPAddress"), testing_support::BarsToNuls("192.168.10.21||"));
    MakeProfile("C:\\Profiles\\one.wdo", {{"Network", "IPAddress", "192.168.10.21"},
                                          {"Network", "IPMask", "255.255.255.0"}});
    MakeProfile("C:\\Profiles\\two.wdo", {{"Network", "IPAddress", "192.168.10.21,10.0.0.1"},
                                          {"Network", "IPMask", "255.255.255.0,255.0.0.0"}});
    const struct {
        const char* profile;
        const char* addresses;
        const char* masks;
    } steps[] = {
        {"C:\\Profiles\\two.wdo", "192.168.10.21|10.0.0.1||", "255.255.255.0|255.0.0.0||"},
        {"C:\\Profiles\\one.wdo", "192.168.10.21||", "255.255.255.0||"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.profile);
        const ProcessRun run = Start({"/load", step.profile, "/apply", "/hidden"});
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(stored("IPAddress"), testing_support::BarsToNuls(step.addresses));
        EXPECT_EQ(stored("SubnetMask"), testing_support::BarsToNuls(step.masks));
    }
}

// A program folder where the debug log cannot be made (read-only for the user, here a
// folder in the log's place) loses the trace, not the work: the profile is applied, the run
// ends with 0 and says that the log is lost.
TEST_F(CommandLineProcessTest, ALogThatCannotBeWrittenStopsNothing) {
    fs::remove(m.ProgramDir() / "DEBUG.LOG");
    fs::create_directory(m.ProgramDir() / "DEBUG.LOG");
    MakeProfile("C:\\Profiles\\named.wdo", {{"Network", "ComputerDescription", "Logless"}});
    const ProcessRun run = Start({"/load", "C:\\Profiles\\named.wdo", "/apply", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("the debug log cannot be written"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(kWindowShown), std::string::npos) << run.errors;
    const auto described = Events("NetServerSetInfo");
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0].Get("comment"), "Logless");
}

// A profile with two addresses and one mask: no run makes the missing mask up, whether the
// profile applies itself or not, neither for the apply switch nor for a save; the run ends
// with 1 and says why, and the adapter is left as it was.
TEST_F(CommandLineProcessTest, AMissingMaskIsNeverMadeUp) {
    const std::string before = app_testing::RegExport(m.Get(), kXpCard);
    const std::string maskMessage =
        "Wendaro: Please enter a valid Mask address (e.g. 255.255.255.0).";
    for (const char* autoApply : {"1", "0"}) {
        SCOPED_TRACE(std::string("AutoApply=") + autoApply);
        MakeProfile("C:\\Profiles\\two-ips.wdo",
                    {{"Network", "IPAddress", "192.168.20.40,192.168.20.41"},
                     {"Network", "IPMask", "255.255.255.0"},
                     {"Advanced", "AutoApply", autoApply}});
        ProcessRun run = Start({"/load", "C:\\Profiles\\two-ips.wdo", "/apply", "/hidden"});
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(maskMessage), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("Wdo: The configuration "), std::string::npos) << run.errors;
        EXPECT_EQ(app_testing::RegExport(m.Get(), kXpCard), before);
        EXPECT_TRUE(Events("DhcpNotifyConfigChange").empty());

        run = Start(
            {"/load", "C:\\Profiles\\two-ips.wdo", "/save", "C:\\Profiles\\q.wdo", "/hidden"});
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find("Wdo: The profile was not saved: an address is invalid."),
                  std::string::npos)
            << run.errors;
        EXPECT_FALSE(fs::exists(m.HostPath("C:\\Profiles\\q.wdo")));
        EXPECT_EQ(app_testing::RegExport(m.Get(), kXpCard), before);
    }
}

// A WINS server box holds one address. A list in it would reach 2000/XP as separate servers
// (every comma an entry), pushing the second server out of the pair: the apply refuses it, as
// it refuses an invalid DNS list, and writes nothing.
TEST_F(CommandLineProcessTest, AWinsServerThatIsNoAddressIsNeverWritten) {
    const char* const netbt =
        "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters";
    const std::string before = app_testing::RegExport(m.Get(), netbt);
    MakeProfile("C:\\Profiles\\wins.wdo", {{"Network", "Adapter", "Local Area Connection"},
                                           {"Network", "WINS", "1"},
                                           {"Network", "NameServer1", "10.0.0.1, 10.0.0.2"},
                                           {"Network", "NameServer2", "192.168.10.6"}});
    ProcessRun run = Start({"/load", "C:\\Profiles\\wins.wdo", "/apply", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.errors.find("Wendaro: Please enter a valid WINS Server address (e.g. 192.168.101.5)."),
        std::string::npos)
        << run.errors;
    EXPECT_EQ(app_testing::RegExport(m.Get(), netbt), before);
}

TEST_F(CommandLineProcessTest, FailedHiddenRunEndsNonZeroAndSaysWhat) {
    ProcessRun run = Start({"/load", "C:\\Profiles\\missing.wdo", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("Wdo: The file 'C:\\Profiles\\missing.wdo' could not be opened."),
              std::string::npos)
        << run.errors;

    run = Start({"/export", (work.Path() / "no folder" / "r.txt").string(), "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("Wdo: The report could not be exported"), std::string::npos);

    run = Start({"/save", (work.Path() / "no folder" / "x.wdo").string(), "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("Wdo: The profile could not be saved"), std::string::npos);

    // An apply that leaves a setting unwritten: a computer name Windows refuses.
    MakeProfile("C:\\Profiles\\bad.wdo", {{"Network", "ComputerName", "BAD*NAME"}});
    run = Start({"/load", "C:\\Profiles\\bad.wdo", "/apply", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("Wdo: Settings not applied: Computer Name"), std::string::npos)
        << run.errors;

    // The same profile applying itself while it opens.
    ASSERT_TRUE(
        winsys::WritePrivateProfileStringA("Advanced", "AutoApply", "1", "C:\\Profiles\\bad.wdo"));
    run = Start({"/load", "C:\\Profiles\\bad.wdo", "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("Wdo: Settings not applied: Computer Name"), std::string::npos)
        << run.errors;
}

// Quick Applies at once on one machine: each run's profile reaches the machine whole, its
// network, browser and last file applied together, never part of one and part of another.
class ApplyAtOnceTest : public CommandLineProcessTest {
protected:
    // A profile that applies itself on loading, as the apply switch then does again.
    std::string Profile(const std::string& name, const std::string& address) {
        const std::string path = "C:\\Profiles\\" + name + ".wdo";
        const std::string page = "http://" + name + ".example/";
        MakeProfile(path, {{"Advanced", "AutoApply", "1"},
                           {"Network", "IPAddress", address.c_str()},
                           {"Internet Explorer", "DefHomePage", page.c_str()}});
        return path;
    }
    std::string Address() {
        const auto value = testing_support::ReadStored(kXpCard, "IPAddress");
        return value.has_value() ? value->bytes : std::string(testing_support::kMissing);
    }
    std::string HomePage() {
        return RegistryText("\\HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main",
                            "Start Page");
    }
};

TEST_F(ApplyAtOnceTest, AnApplyWaitsForAnotherProgramsApplyThenWritesItsProfileWhole) {
    const std::string home = Profile("home", "10.0.0.5");
    const std::string addressBefore = Address();
    const std::string pageBefore = HomePage();
    const std::string lastBefore = Setting("Options", "LastFileApplied");
    const std::string recentBefore = Setting("Recent", "File1");

    std::optional<winsys::ApplyLock> other(std::in_place, m.Get());
    ASSERT_TRUE(other->Held());
    const auto run = app_testing::StartWdo(m, {"/Load", home, "/Apply", "/Hidden"}, work.Path());
    // Until the run says it waits, or ends without waiting.
    while (DebugLog().find("waiting for another program's apply") == std::string::npos &&
           !run->waitForFinished(50) && run->state() != QProcess::NotRunning) {
    }
    EXPECT_EQ(run->state(), QProcess::Running) << "the run did not wait for the other apply";
    EXPECT_EQ(Address(), addressBefore);
    EXPECT_EQ(HomePage(), pageBefore);
    EXPECT_EQ(Setting("Options", "LastFileApplied"), lastBefore);
    // The whole run waits, its load too: the profile's own apply on loading and the apply
    // switch after it are one apply for the other programs.
    EXPECT_EQ(Setting("Recent", "File1"), recentBefore);

    other.reset();
    ASSERT_TRUE(run->waitForFinished(30000));
    EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    EXPECT_EQ(Address(), testing_support::BarsToNuls("10.0.0.5||"));
    EXPECT_EQ(HomePage(), "http://home.example/");
    EXPECT_EQ(Setting("Options", "LastFileApplied"), "home.wdo");
}

TEST_F(ApplyAtOnceTest, TwoQuickAppliesAtOnceLeaveOneProfileWhole) {
    struct Case {
        const char* name;
        const char* address;
    };
    const Case cases[] = {{"home", "10.0.0.5"}, {"hotel", "10.99.0.7"}};
    std::vector<std::string> profiles;
    for (const Case& c : cases)
        profiles.push_back(Profile(c.name, c.address));
    for (int round = 0; round < 4; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const std::string& profile : profiles)
            runs.push_back(
                app_testing::StartWdo(m, {"/Load", profile, "/Apply", "/Hidden"}, work.Path()));
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(30000));
            EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        }
        const std::string last = Setting("Options", "LastFileApplied");
        const auto whole = std::find_if(std::begin(cases), std::end(cases), [&](const Case& c) {
            return last == std::string(c.name) + ".wdo";
        });
        ASSERT_NE(whole, std::end(cases)) << last;
        EXPECT_EQ(Address(), testing_support::BarsToNuls(std::string(whole->address) + "||"))
            << "round " << round << ", last file applied " << last;
        EXPECT_EQ(HomePage(), "http://" + std::string(whole->name) + ".example/")
            << "round " << round << ", last file applied " << last;
    }
}

}  // namespace
