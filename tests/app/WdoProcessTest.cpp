// The real Wdo executable, started as a process on a fresh machine without a display: it
// must end by itself and leave the machine as its command asked.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/modUtilities.h"
#include "tests/app/AddInTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/app/WdoProcessSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/SpecialFiles.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/UnusableMachines.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/WinUser.h"

namespace {

using testing_support::RegistryText;
using testing_support::Setting;

namespace fs = std::filesystem;
using app_testing::ProcessRun;
using app_testing::RunWdo;

const fs::path kWdo = fs::path(WENDARO_BINARY_DIR) / "app" / "Wdo";

fs::path ExampleProfile() {
    return app_testing::BundledLanguageFile().parent_path().parent_path() / "examples" /
           "office.wdo";
}

bool Journaled(testing_support::TestMachine& machine, const std::string& event,
               const std::string& key, const std::string& value) {
    for (const auto& entry : winsys::ReadJournal(machine.Get())) {
        if (entry.event == event && entry.Get(key) == value)
            return true;
    }
    return false;
}

constexpr const char* kAppPath =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wdo.exe";

TEST(WdoProcess, AHiddenRunLoadsAndAppliesTheExampleProfileAndEnds) {
    ASSERT_TRUE(fs::exists(kWdo)) << kWdo;
    testing_support::TestMachine machine("xp");
    const ProcessRun run =
        RunWdo(machine, {"/Load", ExampleProfile().string(), "/Apply", "/Hidden"});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;

    // The profile's network part reached the machine.
    EXPECT_TRUE(Journaled(machine, "NetJoinDomain", "name", "OFFICE"));
    EXPECT_TRUE(Journaled(machine, "DhcpNotifyConfigChange", "address", "192.168.20.40"));
    EXPECT_TRUE(Journaled(machine, "SetComputerName", "name", "office.example.com"));
    EXPECT_EQ(Setting("Recent", "File1"), ExampleProfile().string());
    EXPECT_EQ(RegistryText(kAppPath, ""), kWdo.string());
    EXPECT_EQ(RegistryText(kAppPath, "Path"), kWdo.parent_path().string());
    const auto log = machine.LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("---"), std::string::npos);
}

TEST(WdoProcess, WithoutADisplayThePlainStartEndsAndLeavesNoWindowBehind) {
    testing_support::TestMachine machine("98");
    const ProcessRun run = RunWdo(machine, {});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("no display"), std::string::npos) << run.errors;
    for (const winsys::WindowInfo& window : winsys::ListWindows())
        EXPECT_NE(window.className, "WdoMainWindow");
    EXPECT_EQ(RegistryText(kAppPath, ""), kWdo.string());
}

// Runs that nobody watches end without taking the window apart. Each still leaves the machine
// as a full ending would: its registry closed (no write-ahead log left behind once nobody has
// it open), its window taken out of the window table and the recent files stored.
TEST(WdoProcess, AnUnwatchedRunClosesTheMachineAndKeepsWhatItWrote) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string recent;  // File1 of the recent files afterwards
    } cases[] = {
        {{"/Load", ExampleProfile().string(), "/Apply", "/Hidden"}, 0, ExampleProfile().string()},
        {{"/Load", ExampleProfile().string()}, 0, ExampleProfile().string()},
        {{}, 0, testing_support::kMissing},
        {{"/load", "/nowhere/missing.wdo", "/hidden"}, 1, testing_support::kMissing},
    };
    for (const auto& c : cases) {
        const std::string what = c.arguments.empty() ? "(plain start)" : c.arguments.front();
        testing_support::TempDir folder;
        const fs::path machineFolder = folder.Path() / "machine";
        winsys::Machine::Create(machineFolder, "xp");  // and closed again
        ASSERT_FALSE(fs::exists(machineFolder / "registry.db-wal"));

        const ProcessRun run = app_testing::RunWdoOn(machineFolder, folder.Path(), c.arguments);
        ASSERT_TRUE(run.ended) << what << run.errors;
        EXPECT_EQ(run.status, c.status) << what << run.errors;
        for (const char* left : {"registry.db-wal", "registry.db-shm"})
            EXPECT_FALSE(fs::exists(machineFolder / left)) << what << ": " << left;

        // Read as stored: listing the windows would pass over those of ended processes.
        EXPECT_EQ(testing_support::ReadFile(machineFolder / "windows.ini").find("WdoMainWindow"),
                  std::string::npos)
            << what;
        const winsys::ScopedMachine machine(winsys::Machine::Open(machineFolder));
        EXPECT_EQ(Setting("Recent", "File1"), c.recent) << what;
    }
}

// Without its machine the program says so and ends with status 2, before anything starts.
TEST(WdoProcess, AMissingOrBrokenMachineIsToldAndEndsWithStatusTwo) {
    gui_testing::ExpectEachUnusableMachineRefused(kWdo.string(), {QStringLiteral("/hidden")},
                                                  "Wendaro: ");
}

TEST(WdoProcess, AnUnsupportedSystemIsToldAndTheProgramEnds) {
    testing_support::TestMachine machine("unsupported");
    const ProcessRun run = RunWdo(machine, {});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.errors.find("Non-Supported Operating System"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("no display"), std::string::npos) << run.errors;
}

TEST(WdoProcess, AFileThatIsNoProfileIsRefused) {
    testing_support::TestMachine machine("xp");
    const fs::path file = machine.Folder() / "binary.wdo";
    testing_support::WriteFile(file, std::string("\0\1\2\3", 4));
    const ProcessRun run = RunWdo(machine, {"/load", file.string(), "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("invalid configuration file"), std::string::npos) << run.errors;
    EXPECT_EQ(Setting("Recent", "File1"), testing_support::kMissing);
}

// A save of the machine's settings that would make a profile too large to open again (a
// proxy exception list of more than 1 MiB in the registry) fails the run with the limit
// named, and the profile saved before stays as it was.
TEST(WdoProcess, ASaveTooLargeToOpenAgainFailsAndKeepsThePreviousProfile) {
    testing_support::TestMachine machine("xp");
    const fs::path saved = machine.Folder() / "saved.wdo";
    const std::string before = testing_support::ReadFile(ExampleProfile());
    testing_support::WriteFile(saved, before);
    std::string hosts;
    for (int host = 0; hosts.size() <= 1024 * 1024; ++host)
        hosts += "host" + std::to_string(host) + ".branch.example.com;";
    ASSERT_TRUE(testing_support::ImportReg(
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
        "Settings]\n\"ProxyOverride\"=\"" +
        hosts + "<local>\"\n"));
    const ProcessRun run = RunWdo(machine, {"/save", saved.string(), "/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("a profile may hold at most 1 MiB"), std::string::npos) << run.errors;
    EXPECT_EQ(testing_support::ReadFile(saved), before);
}

// A load that fails leaves the apply asked for with it undone: the running configuration is
// not applied in the profile's place, nor recorded as the last one applied. The run says why
// and fails; an apply without load still applies the running configuration.
TEST(WdoProcess, AnApplyAfterAFailedLoadIsNotCarriedOut) {
    struct Case {
        const char* name;
        std::string content;  // empty: no such file
        bool windowsWay;      // the whole line as one argument, as the tray hands it over
    };
    const std::string binary("\0\1binary", 8);
    const Case cases[] = {
        {"broken.wdo", binary, false},
        {"broken.wdo", binary, true},
        {"missing.wdo", "", false},
        {"text.wdo", "no profile at all\r\n", true},
    };
    for (const auto& c : cases) {
        testing_support::TestMachine machine("xp");
        const fs::path file = machine.Folder() / c.name;
        if (!c.content.empty())
            testing_support::WriteFile(file, c.content);
        const std::vector<std::string> arguments =
            c.windowsWay
                ? std::vector<std::string>{"/Load \"" + file.string() + "\" /Apply /Hidden"}
                : std::vector<std::string>{"/Load", file.string(), "/Apply", "/Hidden"};
        const ProcessRun run = RunWdo(machine, arguments);
        ASSERT_TRUE(run.ended) << c.name;
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.errors.find("not applied: the profile to apply was not opened"),
                  std::string::npos)
            << c.name << run.errors;
        EXPECT_EQ(Setting("Options", "LastFileApplied"), testing_support::kMissing) << c.name;
        EXPECT_TRUE(
            testing_support::LogTexts(machine, "Debug", "frmMain - ApplyConfiguration").empty())
            << c.name;
    }
    testing_support::TestMachine machine("xp");
    const ProcessRun run = RunWdo(machine, {"/Apply", "/Hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(Setting("Options", "LastFileApplied"), "[Current Configuration]") << run.errors;
    EXPECT_EQ(testing_support::LogTexts(machine, "Debug", "frmMain - ApplyConfiguration").size(),
              1u);
}

// Something that is no file where the program keeps the machine's journal, its debug log or
// the machine's state: a FIFO there is never waited on, and /dev/null never passes for the
// journal. What could not be recorded is told; a step whose state cannot be written fails.
TEST(WdoProcess, StateFilesThatAreNoFilesAreNeverWaitedOnOrTakenForWritten) {
    const struct {
        const char* file;  // in the machine's folder, or in the program's for DEBUG.LOG
        const char* kind;  // one of StrangeFiles()
        std::vector<std::string> arguments;
        int status;
        const char* told;  // on standard error
    } cases[] = {
        {"journal.log", "FIFO", {}, 0, "journal.log cannot be written (it is no regular file)"},
        {"journal.log",
         "link to /dev/null",
         {},
         0,
         "journal.log cannot be written (it is no regular file)"},
        {"DEBUG.LOG", "FIFO", {}, 0, "the debug log cannot be written"},
        {"windows.ini", "FIFO", {}, 0, "Wendaro Restart: a restart is due"},
        {"domains.ini", "FIFO", {}, 1, "These settings were not applied: Workgroup."},
        {"tokens.ini", "FIFO", {"/Force", "/Reboot"}, 1, "The machine was not restarted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " a " + c.kind);
        testing_support::TestMachine machine("xp");
        const fs::path path =
            (std::string(c.file) == "DEBUG.LOG" ? machine.ProgramDir() : machine->Folder()) /
            c.file;
        std::error_code ignored;
        fs::remove(path, ignored);
        for (const testing_support::StrangeFile& strange : testing_support::StrangeFiles()) {
            if (std::string(strange.name) == c.kind)
                strange.make(path);
        }
        const fs::file_type kind = fs::symlink_status(path).type();
        std::vector<std::string> arguments = {"/Load", ExampleProfile().string(), "/Apply",
                                              "/Hidden"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessRun run = RunWdo(machine, arguments, {}, 10000);
        testing_support::ReleaseFifo(path);
        EXPECT_TRUE(run.ended) << "the run waited on " << c.file;
        if (!run.ended)
            continue;
        EXPECT_EQ(run.status, c.status) << run.errors;
        EXPECT_NE(run.errors.find(c.told), std::string::npos) << run.errors;
        EXPECT_EQ(fs::symlink_status(path).type(), kind) << "the strange file was replaced";
    }
}

// Special files where the program reads at start: a FIFO as an add-in's library or as the
// language file, and a language file far larger than any. Each run ends by itself. An
// add-in that could not be loaded, from a FIFO or from a library that does not exist,
// applied nothing of its own, so the apply fails the run.
TEST(WdoProcess, SpecialFilesAtStartAreRefusedAndNothingWaits) {
    testing_support::TestMachine machine("xp");
    const fs::path libraries[] = {machine.Folder() / "Fifo.so", machine.Folder() / "Missing.so"};
    testing_support::MakeFifo(libraries[0]);
    addin_testing::InstallAddIn("Fifo", "TestAddIn.Fifo", "*", "1");
    ProcessRun run;
    for (const fs::path& library : libraries) {
        addin_testing::RegisterClass("TestAddIn.Fifo", library.string());
        run = RunWdo(machine, {"/Load", ExampleProfile().string(), "/Apply", "/Hidden"});
        testing_support::ReleaseFifo(library);
        ASSERT_TRUE(run.ended) << library << ": the hidden apply waited on the add-in's library";
        EXPECT_NE(run.errors.find("Error initializing Add-Ins [TestAddIn.Fifo]."),
                  std::string::npos)
            << run.errors;
        EXPECT_TRUE(Journaled(machine, "NetJoinDomain", "name", "OFFICE")) << "the apply went on";
        EXPECT_EQ(run.status, 1) << library << ": " << run.errors;
        EXPECT_NE(run.errors.find(
                      "Wdo: Settings not applied: Fifo (an add-in that could not be loaded)."),
                  std::string::npos)
            << run.errors;
    }

    // The add-in's message 4 shows which language file was read.
    platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", "de-DE");
    const fs::path language = machine.ProgramDir() / "de-DE.wlf";
    const std::string messages = "[Messages]\r\n4=Zusatzfehler [{%0}]\r\n";
    const struct {
        std::string contents;  // empty: a FIFO
        bool read;
    } cases[] = {
        {"", false},
        {messages + std::string(3 * 1024 * 1024, ';'), false},
        {messages, true},
    };
    for (const auto& c : cases) {
        fs::remove(language);
        if (c.contents.empty())
            testing_support::MakeFifo(language);
        else
            testing_support::WriteFile(language, c.contents);
        run = RunWdo(machine, {"/Hidden"});
        testing_support::ReleaseFifo(language);
        ASSERT_TRUE(run.ended) << "the start waited on the language file";
        EXPECT_EQ(run.status, 0) << "a run that asked for no step failed none: " << run.errors;
        EXPECT_EQ(run.errors.find("Zusatzfehler [TestAddIn.Fifo]") != std::string::npos, c.read)
            << run.errors;
        EXPECT_EQ(
            run.errors.find("Error initializing Add-Ins [TestAddIn.Fifo]") != std::string::npos,
            !c.read)
            << run.errors;
    }
}

// An add-in the machine lists for this system that cannot be loaded fails the steps it takes
// part in: an apply (also the one of a profile that applies itself when opened) leaves its
// settings unwritten and a save leaves its section out of the profile. A report holds
// nothing of add-ins, and opening a profile that does not apply itself changes nothing.
TEST(WdoProcess, AnAddInThatCannotBeLoadedFailsTheApplyAndTheSave) {
    testing_support::TestMachine machine("xp");
    const std::string missing = (machine.Folder() / "Missing.so").string();
    const std::string applying = ExampleProfile().string();
    std::string text = testing_support::ReadFile(ExampleProfile());
    const std::string autoApply = "AutoApply=1";
    ASSERT_NE(text.find(autoApply), std::string::npos);
    text.replace(text.find(autoApply), autoApply.size(), "AutoApply=0");
    const std::string profile = (machine.Folder() / "manual.wdo").string();
    testing_support::WriteFile(profile, text);
    const std::string saved = (machine.Folder() / "saved.wdo").string();
    const std::string report = (machine.Folder() / "report.txt").string();
    const struct {
        std::string className;
        std::string library;
        std::vector<std::string> arguments;
        int status;
        const char* failure;  // on standard error; null: none
    } cases[] = {
        {"TestAddIn.Broken",
         missing,
         {"/Load", profile, "/Save", saved, "/Hidden"},
         1,
         "Wdo: The profile was saved without the settings of Broken (an add-in that could not "
         "be loaded)."},
        {"TestAddIn.Unknown",
         addin_testing::TestLibrary(),
         {"/Load", profile, "/Apply", "/Hidden"},
         1,
         "Wdo: Settings not applied: Broken (an add-in that could not be loaded)."},
        {"TestAddIn.Broken",
         missing,
         {"/Load", applying, "/Hidden"},
         1,
         "Wdo: Settings not applied: Broken (an add-in that could not be loaded)."},
        {"TestAddIn.Broken", missing, {"/Load", profile, "/Export", report, "/Hidden"}, 0, nullptr},
        {"TestAddIn.Broken", missing, {"/Load", profile, "/Hidden"}, 0, nullptr},
        {"TestAddIn.Broken",
         addin_testing::TestLibrary(),
         {"/Load", profile, "/Save", saved, "/Apply", "/Hidden"},
         0,
         nullptr},
    };
    for (const auto& c : cases) {
        const std::string why = c.className + " in " + c.library + ", " + c.arguments[2];
        addin_testing::RegisterClass(c.className, c.library);
        addin_testing::InstallAddIn("Broken", c.className, "*", "1");
        const ProcessRun run = RunWdo(machine, c.arguments);
        ASSERT_TRUE(run.ended) << why;
        EXPECT_EQ(run.status, c.status) << why << ": " << run.errors;
        if (c.failure != nullptr)
            EXPECT_NE(run.errors.find(c.failure), std::string::npos) << why << ": " << run.errors;
        else
            EXPECT_EQ(run.errors.find("Wdo: "), std::string::npos) << why << ": " << run.errors;
    }
}

// A section of a profile file, as it stands.
std::string SectionOf(const std::string& file, const std::string& name) {
    const std::string text = testing_support::ReadFile(file);
    const std::size_t section = text.find("[" + name + "]\r\n");
    if (section == std::string::npos)
        return {};
    return text.substr(section, text.find('[', section + 1) - section);
}

std::string NetscapeSection(const std::string& file) {
    return SectionOf(file, "Netscape Navigator");
}

// A hidden apply, or save to `saved`, after opening a profile of `section` with `lines` when
// there are any; the run's status must be `status` and its standard error hold `failure`, or
// no "Wdo: " line when that is null.
void RunAfterProfile(testing_support::TestMachine& machine, const std::string& section,
                     const std::string& lines, bool apply, const std::string& saved, int status,
                     const char* failure) {
    std::vector<std::string> arguments;
    if (!lines.empty()) {
        const std::string profile = (machine.Folder() / "given.wdo").string();
        testing_support::WriteFile(profile, "[" + section + "]\r\n" + lines);
        arguments = {"/Load", profile};
    }
    arguments.push_back(apply ? "/Apply" : "/Save");
    if (!apply)
        arguments.push_back(saved);
    arguments.push_back("/Hidden");

    const ProcessRun run = RunWdo(machine, arguments);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, status) << run.errors;
    if (failure != nullptr)
        EXPECT_NE(run.errors.find(failure), std::string::npos) << run.errors;
    else
        EXPECT_EQ(run.errors.find("Wdo: "), std::string::npos) << run.errors;
}

// A current Netscape profile whose prefs.js cannot be read holds no values of its own: a
// save leaves those settings out of the profile, so that applying it elsewhere leaves them
// as they are, and fails the run as a save without an add-in's section does. A report still
// goes out.
TEST(WdoProcess, NetscapeSettingsThatCouldNotBeReadAreLeftOutOfASave) {
    testing_support::TestMachine machine("xp");
    const fs::path prefs = machine->DriveRoot('C') / "Documents and Settings" / "jsmith" /
                           "Application Data" / "Mozilla" / "Profiles" / "default" /
                           "k2m4x1yz.slt" / "prefs.js";
    ASSERT_TRUE(fs::exists(prefs));
    fs::rename(prefs, prefs.string() + ".moved");
    const std::string saved = (machine.Folder() / "saved.wdo").string();
    const std::string report = (machine.Folder() / "report.txt").string();

    const ProcessRun save = RunWdo(machine, {"/Save", saved, "/Hidden"});
    ASSERT_TRUE(save.ended);
    EXPECT_EQ(save.status, 1) << save.errors;
    EXPECT_NE(save.errors.find("Wdo: The profile was saved without the Netscape settings of "
                               "profile 'default' that could not be read"),
              std::string::npos)
        << save.errors;
    EXPECT_EQ(NetscapeSection(saved), "[Netscape Navigator]\r\nNNPROFILE=default\r\n");

    const ProcessRun exported = RunWdo(machine, {"/Export", report, "/Hidden"});
    ASSERT_TRUE(exported.ended);
    EXPECT_EQ(exported.status, 0) << exported.errors;
}

// One value of prefs.js that cannot be read (an unclosed text) is no value of the profile: a
// save leaves its key out and says so, an apply that does not give it leaves its line as it
// is and succeeds, and one that gives it writes it.
TEST(WdoProcess, NetscapeValueThatCouldNotBeReadIsNeitherSavedNorApplied) {
    const std::string damaged = "user_pref(\"mail.identity.username\", \"John Smith);";
    struct Case {
        const char* name;
        std::string profile;  // the [Netscape Navigator] lines of the profile to load, if any
        bool apply;
        int status;
        const char* failure;    // on standard error; null: no "Wdo: " line
        const char* savedName;  // EMailFullName in the saved profile; null: left out
        const char* prefsName;  // the user name line of prefs.js afterwards
    } cases[] = {
        {"Save", "", false, 1,
         "Wdo: The profile was saved without the Netscape settings of profile 'default' that "
         "could not be read",
         nullptr, damaged.c_str()},
        {"SaveGiven", "EMailFullName=Jane Roe\r\n", false, 0, nullptr, "Jane Roe", damaged.c_str()},
        {"ApplyOther", "NNDEFHOMEPAGE=http://f/\r\n", true, 0, nullptr, nullptr, damaged.c_str()},
        {"ApplyGiven", "EMailFullName=Jane Roe\r\n", true, 0, nullptr, "Jane Roe",
         "user_pref(\"mail.identity.username\", \"Jane Roe\");"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestMachine machine("xp");
        const fs::path prefs = machine->DriveRoot('C') / "Documents and Settings" / "jsmith" /
                               "Application Data" / "Mozilla" / "Profiles" / "default" /
                               "k2m4x1yz.slt" / "prefs.js";
        std::string text = testing_support::ReadFile(prefs);
        const std::size_t at = text.find("\"John Smith\");");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 14, "\"John Smith);");
        testing_support::WriteFile(prefs, text);
        const std::string saved = (machine.Folder() / "saved.wdo").string();
        RunAfterProfile(machine, "Netscape Navigator", c.profile, c.apply, saved, c.status,
                        c.failure);
        if (!c.apply) {
            const std::string section = NetscapeSection(saved);
            EXPECT_NE(section.find("NNDEFHOMEPAGE=http://intranet.example.com/\r\n"),
                      std::string::npos)
                << section;
            if (c.savedName != nullptr) {
                EXPECT_NE(section.find(std::string("EMailFullName=") + c.savedName + "\r\n"),
                          std::string::npos)
                    << section;
            } else {
                EXPECT_EQ(section.find("EMailFullName"), std::string::npos) << section;
            }
        }
        const std::string after = testing_support::ReadFile(prefs);
        EXPECT_NE(after.find(c.prefsName), std::string::npos) << after;
        if (c.apply) {
            EXPECT_EQ(after.find("http://f/") != std::string::npos,
                      c.profile.find("http://f/") != std::string::npos)
                << after;
        }
    }
}

// A ProxyServer value of the machine that does not read whole holds no servers of the
// machine: a save leaves the key out and says so, an apply that does not give servers leaves
// the value as it stands, and one that gives them writes them. A profile whose text does
// not read whole is not opened, so nothing of it is applied.
TEST(WdoProcess, InternetExplorerProxyTextThatCouldNotBeReadIsNeitherSavedNorApplied) {
    constexpr const char* kSettings =
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    constexpr const char* kMain = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main";
    const struct {
        const char* name;
        const char* profile;  // the [Internet Explorer] lines of the profile to load; "": none
        bool apply;
        int status;
        const char* failure;      // on standard error; null: no "Wdo: " line
        const char* saved;        // the saved ProxyServer line; null: left out
        const char* proxyServer;  // the registry value afterwards
        const char* startPage;
    } cases[] = {
        {"Save", "", false, 1,
         "Wdo: The profile was saved without the Internet Explorer proxy servers, as the "
         "machine's ProxyServer value could not be read whole.",
         nullptr, "http=a:1;ftp=:21", "http://intranet.example.com/"},
        {"SaveGiven", "ProxyServer=p:80\r\n", false, 0, nullptr, "ProxyServer=p:80\r\n",
         "http=a:1;ftp=:21", "http://intranet.example.com/"},
        {"ApplyOther", "DefHomePage=http://f/\r\n", true, 0, nullptr, nullptr, "http=a:1;ftp=:21",
         "http://f/"},
        {"ApplyGiven", "ProxyServer=p:80\r\n", true, 0, nullptr, nullptr, "p:80",
         "http://intranet.example.com/"},
        {"ApplyUnreadable", "ProxyServer=ftp=:21\r\nDefHomePage=http://f/\r\n", true, 1,
         "Wdo: The configuration was not applied: the profile to apply was not opened.", nullptr,
         "http=a:1;ftp=:21", "http://intranet.example.com/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestMachine machine("xp");
        ASSERT_TRUE(testing_support::ImportReg(std::string("[") + kSettings +
                                               "]\n\"ProxyServer\"=\"http=a:1;ftp=:21\"\n"));
        const std::string saved = (machine.Folder() / "saved.wdo").string();
        RunAfterProfile(machine, "Internet Explorer", c.profile, c.apply, saved, c.status,
                        c.failure);
        if (!c.apply) {
            const std::string section = SectionOf(saved, "Internet Explorer");
            EXPECT_NE(section.find("DefHomePage=http://intranet.example.com/\r\n"),
                      std::string::npos)
                << section;
            if (c.saved != nullptr)
                EXPECT_NE(section.find(c.saved), std::string::npos) << section;
            else
                EXPECT_EQ(section.find("ProxyServer"), std::string::npos) << section;
        }
        EXPECT_EQ(RegistryText(kSettings, "ProxyServer"), c.proxyServer);
        EXPECT_EQ(RegistryText(kMain, "Start Page"), c.startPage);
    }
}

// A save says that Netscape settings were left out only when some were: not when every one
// was given since by the profile loaded, and, with no Netscape profile found at all, without
// naming a profile.
TEST(WdoProcess, NetscapeSaveTellsOnlyOfSettingsLeftOut) {
    testing_support::TestMachine machine("xp");
    const fs::path mozilla = machine->DriveRoot('C') / "Documents and Settings" / "jsmith" /
                             "Application Data" / "Mozilla";
    const fs::path prefs = mozilla / "Profiles" / "default" / "k2m4x1yz.slt" / "prefs.js";
    const std::string base = (machine.Folder() / "base.wdo").string();
    const std::string saved = (machine.Folder() / "saved.wdo").string();
    const ProcessRun first = RunWdo(machine, {"/Save", base, "/Hidden"});
    ASSERT_TRUE(first.ended);
    ASSERT_EQ(first.status, 0) << first.errors;

    fs::rename(prefs, prefs.string() + ".moved");
    const ProcessRun given = RunWdo(machine, {"/Load", base, "/Save", saved, "/Hidden"});
    ASSERT_TRUE(given.ended);
    EXPECT_EQ(given.status, 0) << given.errors;
    EXPECT_EQ(given.errors.find("Wdo: "), std::string::npos) << given.errors;
    EXPECT_EQ(NetscapeSection(saved), NetscapeSection(base));

    fs::rename(prefs.string() + ".moved", prefs);
    fs::remove(mozilla / "registry.dat");
    const ProcessRun none = RunWdo(machine, {"/Save", saved, "/Hidden"});
    ASSERT_TRUE(none.ended);
    EXPECT_EQ(none.status, 1) << none.errors;
    EXPECT_NE(none.errors.find("Wdo: The profile was saved without the Netscape settings, as no "
                               "Netscape profile was found to read them from."),
              std::string::npos)
        << none.errors;
    EXPECT_EQ(none.errors.find("profile ''"), std::string::npos) << none.errors;
}

// Profiles and reports at host paths whose names hold letters above ASCII keep those names
// (UTF-8, as the host names files); a profile the program saved on the drive opens again in
// any case; a name with a character outside code page 1252 is refused, never written as
// another name.
TEST(WdoProcess, ProfilesAndReportsKeepTheirAccentedNames) {
    testing_support::TestMachine machine("xp");
    testing_support::TempDir home;
    const fs::path folder = home.Path() / "Profile \xC3\xA9";  // "Profile é"
    fs::create_directories(folder);
    fs::copy_file(ExampleProfile(), folder / "B\xC3\xBCro.wdo");
    fs::create_directories(machine->DriveRoot('C') / "Profiles");
    const std::string loaded = (folder / "B\xC3\xBCro.wdo").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{"/load", loaded, "/save", (folder / "Caf\xC3\xA9.wdo").string(), "/export",
          (folder / "\xE2\x82\xACreport.txt").string(), "/hidden"},
         0},
        {{"/Load \"" + loaded + "\" /Save \"C:\\Profiles\\\xC3\x84rger.wdo\" /Hidden"}, 0},
        {{"/load", "c:\\PROFILES\\\xC3\xA4RGER.wdo", "/export",
          (folder / "Copy \xC3\xA9.txt").string(), "/hidden"},
         0},
        {{"/load", loaded, "/export", (folder / "\xCE\xA9report.txt").string(), "/hidden"}, 1},
        {{"/load", loaded, "/save", "C:\\Profiles\\\xCE\xA9.wdo", "/hidden"}, 1},
    };
    for (const auto& c : cases) {
        const ProcessRun run = RunWdo(machine, c.arguments);
        ASSERT_TRUE(run.ended) << run.errors;
        EXPECT_EQ(run.status, c.status) << c.arguments[0] << "\n" << run.errors;
        if (c.status != 0) {
            EXPECT_NE(run.errors.find("outside code page 1252"), std::string::npos) << run.errors;
        }
    }
    const auto entries = [](const fs::path& in) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(in))
            names.push_back(entry.path().filename().native());
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(entries(folder),
              (std::vector<std::string>{"B\xC3\xBCro.wdo", "Caf\xC3\xA9.wdo", "Copy \xC3\xA9.txt",
                                        "\xE2\x82\xACreport.txt"}));
    EXPECT_EQ(entries(machine->DriveRoot('C') / "Profiles"),
              std::vector<std::string>{"\xC3\x84rger.wdo"});
    // The profile saved on the drive read back: its report names the example's domain.
    EXPECT_NE(testing_support::ReadFile(folder / "Copy \xC3\xA9.txt").find("office.example.com"),
              std::string::npos);
}

}  // namespace
