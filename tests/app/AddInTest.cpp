// The add-in mechanism: creating objects by class from registered libraries, calling their
// members by name, and the sample add-in's profile section and apply.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <chrono>
#include <filesystem>
#include <functional>

#include "AddInTestSupport.h"
#include "app/AddInHostServices.h"
#include "app/AddInObject.h"
#include "app/AddInSettings.h"
#include "platform/RaisedError.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/SpecialFiles.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "winsys/Ini.h"

namespace {

using namespace addin_testing;
using app::AddInObject;

// The number of the RaisedError that Create throws, or 0 when the object is made. Each failure
// must also name the class as its source; any other exception leaves the test.
int CreateError(const std::string& className) {
    try {
        AddInObject::Create(className);
    } catch (const platform::RaisedError& error) {
        EXPECT_EQ(error.Source(), className);
        return error.Number();
    }
    return 0;
}

TEST(AddInTest, EveryClassThatCannotBeMadeIsTheCreationError) {
    testing_support::TestMachine machine;
    testing_support::TempDir folder;
    // A file that exists but is plain text, so it can only fail at loading.
    testing_support::WriteFile(folder.Path() / "NotALibrary.so", "plain text");
    RegisterClass("Missing.Library", (folder.Path() / "Gone.so").string());
    RegisterClass("Text.Library", (folder.Path() / "NotALibrary.so").string());
    // The class points at the real test library, but WdoAddInCreate refuses this name.
    RegisterClass("TestAddIn.Unknown", TestLibrary());
    const struct {
        const char* className;
        const char* why;
    } cases[] = {
        {"Not.Registered", "no class key"},
        {"", "empty class"},
        {"Missing.Library", "library missing"},
        {"Text.Library", "no shared library"},
        {"TestAddIn.Unknown", "class unknown to the library"},
    };
    // All five causes collapse into the single kErrCannotCreateObject number.
    for (const auto& c : cases)
        EXPECT_EQ(CreateError(c.className), app::kErrCannotCreateObject) << c.why;
}

// Every reason a library is refused names its host path in the program's text: a folder the
// host names "Büro" in UTF-8 is "B\xFCro" in the log and the message, never "BÃ¼ro".
TEST(AddInTest, EveryRefusedLibraryIsNamedInTheProgramsText) {
    testing_support::TestMachine machine;
    testing_support::TempDir base;
    // The folder is created with its host name in UTF-8 bytes, while shown below is the same
    // folder in the program's text.
    const std::filesystem::path folder = base.Path() / "B\xC3\xBCro";
    std::filesystem::create_directory(folder);
    // A real shared library that is not an add-in library, for the third refusal reason.
    std::filesystem::copy_file(std::string(WENDARO_PRINT_MODULE_DIR) + "/WdoPrint.so",
                               folder / "Other.so");
    std::filesystem::copy_file(TestLibrary(), folder / "Tests.so");
    testing_support::WriteFile(folder / "Text.so", "plain text");
    // The path is registered in the program's text. Each refusal must quote exactly this form, so
    // the loader has to map it to the host name to reach the file and back again to report it.
    const std::string shown = base.Path().string() + "/B\xFCro/";
    const struct {
        const char* className;
        const char* file;
        const char* reason;
    } cases[] = {
        {"Missing.Library", "Gone.so", "cannot be opened"},
        {"Text.Library", "Text.so", "cannot be loaded"},
        {"Other.Library", "Other.so", "is no Wendaro add-in library"},
        {"TestAddIn.Unknown", "Tests.so", "does not know the class"},
    };
    // Every case must throw; a class that gets made is a failure in itself.
    for (const auto& c : cases) {
        RegisterClass(c.className, shown + c.file);
        try {
            AddInObject::Create(c.className);
            ADD_FAILURE() << c.className << " was made";
        } catch (const platform::RaisedError& error) {
            EXPECT_NE(error.Description().find("'" + shown + c.file + "'"), std::string::npos)
                << error.Description();
            // Besides the quoted path, the description must carry the reason of its own case, so
            // each of the four refusals is told apart.
            EXPECT_NE(error.Description().find(c.reason), std::string::npos) << error.Description();
        }
    }
}

// Code run inside the program comes only from a file nobody else may change: owned by the
// user or by root, written by neither its group nor others.
TEST(AddInTest, OnlyALibraryNobodyElseMayChangeLoads) {
    testing_support::TestMachine machine;
    testing_support::TempDir folder;
    using std::filesystem::perms;
    // The owner given to the "other owner" copy.
    constexpr uid_t kOtherUser = 65534;
    // Only the first row may load: a file writable by its group or others is refused, and so is
    // one owned by someone else.
    const struct {
        const char* name;
        perms mode;
        bool otherOwner;
        bool loads;
    } cases[] = {
        {"private", perms::owner_all | perms::group_read | perms::others_read, false, true},
        {"group may write", perms::owner_all | perms::group_write, false, false},
        {"others may write", perms::owner_all | perms::others_write, false, false},
        {"other owner", perms::owner_all | perms::group_read | perms::others_read, true, false},
    };
    bool ownerRowSkipped = false;
    for (const auto& c : cases) {
        const auto copy = folder.Path() / (std::string(c.name) + ".so");
        std::filesystem::copy_file(SampleLibrary(), copy);
        // Applied after the copy, so the copy's mode is exactly the row's.
        std::filesystem::permissions(copy, c.mode);
        // Without root, chown fails. The row is skipped while the remaining rows still run, and
        // the skip is reported at the end, so a run that could not check every row says so.
        if (c.otherOwner && ::chown(copy.c_str(), kOtherUser, kOtherUser) != 0) {
            ownerRowSkipped = true;  // only root can give a file away
            continue;
        }
        // The same class is registered to each copy in turn, so each row loads its own file.
        RegisterClass(kSampleClass, copy.string());
        EXPECT_EQ(CreateError(kSampleClass), c.loads ? 0 : app::kErrCannotCreateObject) << c.name;
    }
    if (ownerRowSkipped)
        GTEST_SKIP() << "the other-owner row needs root to give the file away";
}

// A path that names no regular file is refused at once, whatever waits behind it.
TEST(AddInTest, ALibraryPathThatIsNoFileIsRefusedWithoutWaiting) {
    testing_support::TestMachine machine;
    testing_support::TempDir folder;
    const auto fifo = folder.Path() / "Fifo.so";
    // A fifo blocks a reader until a writer comes, a folder has no content to load, and /dev/zero
    // never ends. Each must be refused from its type, not by reading it.
    testing_support::MakeFifo(fifo);
    std::filesystem::create_directory(folder.Path() / "Folder.so");
    const std::string paths[] = {fifo.string(), (folder.Path() / "Folder.so").string(),
                                 "/dev/zero"};
    for (const std::string& path : paths) {
        RegisterClass("TestAddIn.Special", path);
        int error = 0;
        // The creation must end within 20 seconds; a loader that opened the fifo or read the
        // device would exceed it.
        EXPECT_TRUE(testing_support::EndsWithin(std::chrono::seconds(20), fifo,
                                                [&] { error = CreateError("TestAddIn.Special"); }))
            << path << " was waited on";
        EXPECT_EQ(error, app::kErrCannotCreateObject) << path;
    }
}

TEST(AddInTest, AMissingMemberAndAFailingMemberAreDistinctErrors) {
    testing_support::TestMachine machine;
    RegisterClass("TestAddIn.Partial", TestLibrary());
    SetTestBehaviour("TestAddIn.Partial", "Missing", "Show,Restart");
    SetTestBehaviour("TestAddIn.Partial", "Failing", "ApplySettings");
    auto object = AddInObject::Create("TestAddIn.Partial");
    try {
        // Show is listed as Missing, so the library answers WDO_ADDIN_NO_MEMBER, which arrives as
        // kErrNoSuchMember.
        object->CallMethod("Show", {""});
        ADD_FAILURE() << "Show is missing";
    } catch (const platform::RaisedError& error) {
        EXPECT_EQ(error.Number(), app::kErrNoSuchMember);
    }
    // Restart is missing as well, so even a boolean read throws instead of giving false.
    EXPECT_THROW(object->GetBoolean("Restart"), platform::RaisedError);
    try {
        object->CallMethod("ApplySettings");
        ADD_FAILURE() << "ApplySettings fails";
    } catch (const platform::RaisedError& error) {
        // A Failing member gets WDO_ADDIN_FAILED, and its text, "<member> failed on purpose",
        // becomes the error's description.
        EXPECT_EQ(error.Number(), app::kErrAddInCallFailed);
        EXPECT_EQ(error.Description(), "ApplySettings failed on purpose");
    }
    // A member neither missing nor failing succeeds, and its first argument appears in the logged
    // call.
    EXPECT_NO_THROW(object->CallMethod("Initialize", {"IgnoreMapErrors"}));
    EXPECT_FALSE(
        testing_support::LogTexts(machine, "Information",
                                  "TestAddIn TestAddIn.Partial Initialize(IgnoreMapErrors)")
            .empty());
}

TEST(AddInTest, ABooleanAnswerThatIsNullCountsAsFalse) {
    testing_support::TestMachine machine;
    RegisterClass("TestAddIn.Answers", TestLibrary());
    auto object = AddInObject::Create("TestAddIn.Answers");
    // Changed is unset, so the library answers an empty text, which must count as false.
    EXPECT_FALSE(object->GetBoolean("Changed"));
    SetTestBehaviour("TestAddIn.Answers", "Changed", "True");
    EXPECT_TRUE(object->GetBoolean("Changed"));
}

TEST(AddInTest, TheOperatingSystemRuleIgnoresCaseAndNeedsAClass) {
    // The os list is split at commas and compared without regard to case. An empty list or an
    // empty class is never taken.
    const struct {
        const char* className;
        const char* os;
        const char* tag;
        bool taken;
    } cases[] = {
        {"A.B", "XP", "XP", true},    {"A.B", "xp", "XP", true},  {"A.B", "2K,XP", "2K", true},
        {"A.B", "2K,XP", "XP", true}, {"A.B", "9x", "XP", false}, {"A.B", "", "XP", false},
        {"", "XP", "XP", false},
    };
    for (const auto& c : cases) {
        app::AddInEntry entry;
        entry.className = c.className;
        entry.os = c.os;
        EXPECT_EQ(app::IsAddInForSystem(entry, c.tag), c.taken) << c.os << " on " << c.tag;
    }
}

TEST(AddInTest, EntriesReadTheirSettingsAndAStarMeansTheRunningSystem) {
    testing_support::TestMachine machine;
    InstallAddIn("First", "A.First", "*", "1");
    InstallAddIn("Second", "A.Second", "9x", "0");
    InstallAddIn("Third", "", "XP", "1");
    // The names come back in this order, Third included, although it has no class.
    EXPECT_EQ(app::AddInNames(), (std::vector<std::string>{"First", "Second", "Third"}));
    const app::AddInEntry first = app::ReadAddInEntry("First", "XP");
    // A "*" is read as the tag passed in, here "XP".
    EXPECT_EQ(first.os, "XP");
    EXPECT_TRUE(first.active);
    EXPECT_FALSE(app::ReadAddInEntry("Second", "XP").active);
    // Third passes the os rule but fails it for having no class.
    EXPECT_FALSE(app::IsAddInForSystem(app::ReadAddInEntry("Third", "XP"), "XP"));
}

// The sample keeps its server in its own profile section and writes it to the machine.
TEST(AddInTest, TheSampleLoadsSavesAndAppliesItsOwnSection) {
    testing_support::TestMachine machine;
    RegisterClass(kSampleClass, SampleLibrary());
    testing_support::TempDir folder;
    const std::string profile = (folder.Path() / "office.wdo").string();
    testing_support::WriteFile(profile, "[Time Server]\r\nNtpServer=ntp.office.example\r\n");
    auto addIn = AddInObject::Create(kSampleClass);
    addIn->CallMethod("LoadSettings", {profile});
    // The test machine's server differs from the profile's, so a load already asks for a restart.
    EXPECT_TRUE(addIn->GetBoolean("Restart")) << "the machine has another server";
    addIn->CallMethod("Initialize", {"IgnoreMapErrors"});
    addIn->CallMethod("ApplySettings");
    EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), "ntp.office.example");
    // The restart is still asked for after applying, since the machine's time service has not
    // taken the new server yet.
    EXPECT_TRUE(addIn->GetBoolean("Restart"));

    const std::string saved = (folder.Path() / "saved.wdo").string();
    // Saves the server held since the load into a new profile's Time Server section.
    addIn->CallMethod("SaveSettings", {saved});
    EXPECT_EQ(winsys::ini::Read(saved, "Time Server", "NtpServer", ""), "ntp.office.example");

    // Applied once, the same server changes nothing and needs no restart.
    addIn->CallMethod("ApplySettings");
    // A second apply of the server already on the machine changes nothing, so no restart is asked
    // for.
    EXPECT_FALSE(addIn->GetBoolean("Restart"));
    // A profile without the section keeps the server held.
    const std::string other = (folder.Path() / "other.wdo").string();
    testing_support::WriteFile(other, "[Advanced]\r\nAutoApply=0\r\n");
    addIn->CallMethod("LoadSettings", {other});
    // Saving into the profile that lacked the section adds it with the held server.
    addIn->CallMethod("SaveSettings", {other});
    EXPECT_EQ(winsys::ini::Read(other, "Time Server", "NtpServer", ""), "ntp.office.example");
}

// What the host's services give an add-in, however long: a null buffer asks for the whole
// length, a buffer too small gets the text cut to its size - 1, and a buffer large enough the
// whole text. Lists of sections and keys included, past what a first guess would hold.
TEST(AddInTest, TheHostsServicesGiveATextWholeOrCutToTheBuffer) {
    testing_support::TestMachine machine;
    testing_support::TempDir folder;
    const std::string file = (folder.Path() / "long.wdo").string();
    // 70000 characters in one value, far beyond a small first buffer.
    std::string contents = "[Long]\r\nValue=" + std::string(70000, 'v') + "\r\n";
    std::string sections = "Long";
    sections += '\0';
    std::string keys;
    // 6000 sections with names of fixed width, each holding one key. Every name in the expected
    // list is followed by a NUL, so the list's length is known exactly.
    for (int n = 0; n < 6000; ++n) {
        const std::string name = "Section" + std::to_string(100000 + n);
        contents += "[" + name + "]\r\nKey" + std::to_string(100000 + n) + "=1\r\n";
        sections += name + '\0';
    }
    contents += "[Keys]\r\n";
    sections += std::string("Keys") + '\0';
    // The Keys section's 6000 names make the expected key list in the same NUL-separated form.
    for (int n = 0; n < 6000; ++n) {
        const std::string key = "Key" + std::to_string(100000 + n);
        contents += key + "=1\r\n";
        keys += key + '\0';
    }
    testing_support::WriteFile(file, contents);
    const std::string stored(70000, 'r');
    // The registry value is as long as the profile value but made of a different letter, so the
    // two reads cannot be confused.
    ASSERT_TRUE(testing_support::ImportReg("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Long]\r\n\"Value\"=\"" +
                                           stored + "\"\r\n"));

    const WdoHostServices* host = app::AddInHostServices();
    using Read = std::function<int(char*, int)>;
    const struct {
        const char* what;
        Read read;
        std::string expected;
    } cases[] = {
        {"profile value",
         [&](char* buffer, int size) {
             return host->GetProfileValue(file.c_str(), "Long", "Value", "", buffer, size);
         },
         std::string(70000, 'v')},
        {"key list",
         [&](char* buffer, int size) {
             // A null key asks for the section's key list; a null section below asks for the
             // file's section list.
             return host->GetProfileValue(file.c_str(), "Keys", nullptr, "", buffer, size);
         },
         keys},
        {"section list",
         [&](char* buffer, int size) {
             return host->GetProfileValue(file.c_str(), nullptr, nullptr, "", buffer, size);
         },
         sections},
        {"registry value",
         [&](char* buffer, int size) {
             return host->GetRegistryValue("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Long", "Value", buffer,
                                           size);
         },
         stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int whole = static_cast<int>(c.expected.size());
        // A null buffer of size 0 returns the whole length, with nothing written.
        EXPECT_EQ(c.read(nullptr, 0), whole);
        // Prefilled with 0xff, so every byte the read leaves alone stays visible.
        std::string small(100, '\xff');
        // 100 bytes take 99 characters and a NUL, and 99 is returned. A list is cut in the middle
        // of a name, not at a name's end.
        EXPECT_EQ(c.read(small.data(), 100), 99);
        EXPECT_TRUE(small == c.expected.substr(0, 99) + '\0');
        std::string large(c.expected.size() + 1, '\xff');
        // A buffer exactly one byte larger than the text gets all of it and the terminator.
        EXPECT_EQ(c.read(large.data(), whole + 1), whole);
        EXPECT_TRUE(large == c.expected + '\0');  // no dump of 80 KB on a failure
    }
}

// A list of servers as long as asked, each a different name.
std::string ServerList(std::size_t length, char tag) {
    // Names "<tag><n>.example" joined by blanks, grown until at least length and then cut to it.
    // For length 20 and tag 'm', "m0.example m1.example" (21) becomes "m0.example m1.exampl".
    std::string list;
    for (int n = 0; list.size() < length; ++n)
        list += (list.empty() ? "" : " ") + std::string(1, tag) + std::to_string(n) + ".example";
    list.resize(length);
    // Length 11 would end on the blank after "m0.example", so that blank becomes 'x'.
    if (list.back() == ' ')
        list.back() = 'x';  // blanks around a value are no part of it in a file
    return list;
}

// However long the server, it goes whole from the machine into a profile and from a profile
// onto the machine, also past the lengths of a first buffer.
TEST(AddInTest, TheSampleCarriesAServerOfAnyLengthWhole) {
    // The lengths fall on both sides of 1024 and 2048, and one lies well beyond them.
    for (const std::size_t length : {1022u, 1023u, 1024u, 2047u, 3012u}) {
        SCOPED_TRACE(length);
        // A fresh machine for each length, so no server from an earlier length remains.
        testing_support::TestMachine machine;
        RegisterClass(kSampleClass, SampleLibrary());
        testing_support::TempDir folder;
        const std::string running = ServerList(length, 'm');
        ASSERT_TRUE(testing_support::ImportReg(
            "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters]"
            "\r\n\"NtpServer\"=\"" +
            running + "\"\r\n"));
        auto addIn = AddInObject::Create(kSampleClass);
        const std::string saved = (folder.Path() / "saved.wdo").string();
        // Saved right after creation, the profile receives the machine's own server.
        addIn->CallMethod("SaveSettings", {saved});
        EXPECT_EQ(winsys::ini::Read(saved, "Time Server", "NtpServer", ""), running);

        const std::string wanted = ServerList(length, 'p');
        const std::string profile = (folder.Path() / "profile.wdo").string();
        testing_support::WriteFile(profile, "[Time Server]\r\nNtpServer=" + wanted + "\r\n");
        addIn->CallMethod("LoadSettings", {profile});
        // The profile's server differs from the machine's, so a restart is asked for.
        EXPECT_TRUE(addIn->GetBoolean("Restart"));
        addIn->CallMethod("ApplySettings");
        EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), wanted);
        // Read back whole, the server applied is the machine's: nothing more to restart for.
        addIn->CallMethod("LoadSettings", {profile});
        EXPECT_FALSE(addIn->GetBoolean("Restart"));
    }
}

// An empty server in the profile is never written: the machine keeps its own, and nothing
// waits for a restart.
TEST(AddInTest, AnEmptyServerLeavesTheMachinesAndNeedsNoRestart) {
    testing_support::TestMachine machine;
    RegisterClass(kSampleClass, SampleLibrary());
    ASSERT_TRUE(testing_support::ImportReg(
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters]"
        "\r\n\"NtpServer\"=\"time.machine.example\"\r\n"));
    testing_support::TempDir folder;
    const std::string profile = (folder.Path() / "empty.wdo").string();
    testing_support::WriteFile(profile, "[Time Server]\r\nNtpServer=\r\n");
    auto addIn = AddInObject::Create(kSampleClass);
    addIn->CallMethod("LoadSettings", {profile});
    // An empty server is no wish to change anything, so no restart is asked for.
    EXPECT_FALSE(addIn->GetBoolean("Restart"));
    addIn->CallMethod("ApplySettings");
    EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), "time.machine.example");
    EXPECT_FALSE(addIn->GetBoolean("Restart"));
}

TEST(AddInTest, TheSampleWindowEditsTheServerAndReportsTheChange) {
    testing_support::TestMachine machine;
    RegisterClass(kSampleClass, SampleLibrary());
    auto addIn = AddInObject::Create(kSampleClass);
    gui_testing::ScriptedDialogRunner dialogs;
    // The scripted runner answers the next dialog the add-in opens; Shown below lists the names of
    // the dialogs run.
    dialogs.Expect([](QDialog& window) {
        gui_testing::Type(&window, QStringLiteral("txtServer"), QStringLiteral("time.lab.example"));
        gui_testing::Click(&window, QStringLiteral("cmdOK"));
    });
    addIn->CallMethod("Show", {""});
    EXPECT_EQ(dialogs.Shown(), (std::vector<std::string>{"frmTimeServer"}));
    EXPECT_TRUE(addIn->GetBoolean("Changed"));
    // A typed server differs from the machine's, so a restart is asked for as well.
    EXPECT_TRUE(addIn->GetBoolean("Restart"));

    dialogs.Expect(
        [](QDialog& window) { gui_testing::Click(&window, QStringLiteral("cmdCancel")); });
    addIn->CallMethod("Show", {""});
    // Cancel reports no change, so each Show sets Changed anew instead of keeping the last answer.
    EXPECT_FALSE(addIn->GetBoolean("Changed"));
}

// OK on the window without an edit changes nothing, whatever blanks the server has at its
// ends, on the machine or in a profile; a typed server keeps its blanks, and one of blanks
// only is never written.
TEST(AddInTest, TheSampleWindowLeftAsShownChangesNothing) {
    const std::string machineServer = "time.machine.example";
    // Leading blanks, a trailing blank, and tabs at both ends; "0x9" is literal text.
    for (const std::string server : {" lead.example", "time.example,0x9 ", "\tboth.example \t"}) {
        SCOPED_TRACE(server);
        testing_support::TestMachine machine;
        RegisterClass(kSampleClass, SampleLibrary());
        ASSERT_TRUE(testing_support::ImportReg(
            "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters]"
            "\r\n\"NtpServer\"=\"" +
            server + "\"\r\n"));
        testing_support::TempDir folder;
        auto addIn = AddInObject::Create(kSampleClass);
        gui_testing::ScriptedDialogRunner dialogs;
        const auto pressOk = [](QDialog& window) {
            gui_testing::Click(&window, QStringLiteral("cmdOK"));
        };
        dialogs.Expect(pressOk);
        addIn->CallMethod("Show", {""});
        // OK on the untouched field must not count as a change, even if the field shows the server
        // without its blanks.
        EXPECT_FALSE(addIn->GetBoolean("Changed")) << "the running system's server";
        EXPECT_FALSE(addIn->GetBoolean("Restart"));
        addIn->CallMethod("ApplySettings");
        // The apply writes the server back with its blanks as they were.
        EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), server);
        EXPECT_FALSE(addIn->GetBoolean("Restart"));

        // The same server from a profile, onto a machine that has another one.
        const std::string profile = (folder.Path() / "profile.wdo").string();
        addIn->CallMethod("SaveSettings", {profile});
        ASSERT_TRUE(testing_support::ImportReg(
            "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters]"
            "\r\n\"NtpServer\"=\"" +
            machineServer + "\"\r\n"));
        // The profile holds the server saved above, now loaded onto a machine with another one.
        addIn->CallMethod("LoadSettings", {profile});
        dialogs.Expect(pressOk);
        addIn->CallMethod("Show", {profile});
        EXPECT_FALSE(addIn->GetBoolean("Changed")) << "the profile's server";
        EXPECT_FALSE(addIn->GetBoolean("Restart")) << "not for the window";
        addIn->CallMethod("ApplySettings");
        // Applying writes the profile's server with its blanks intact, over the machine's.
        EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), server);

        // Typed with blanks, the server is written as typed.
        dialogs.Expect([&server](QDialog& window) {
            // The field is set directly, with "x" in front so that it differs, and the blanks
            // around it are kept.
            gui_testing::Find<QLineEdit>(&window, QStringLiteral("txtServer"))
                ->setText(QString::fromStdString("x" + server));
            gui_testing::Click(&window, QStringLiteral("cmdOK"));
        });
        addIn->CallMethod("Show", {profile});
        EXPECT_TRUE(addIn->GetBoolean("Changed"));
        addIn->CallMethod("ApplySettings");
        // The typed text, blanks included, is what reaches the machine.
        EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), "x" + server);
    }

    // Blanks only are no server: the machine keeps its own.
    testing_support::TestMachine machine;
    RegisterClass(kSampleClass, SampleLibrary());
    auto addIn = AddInObject::Create(kSampleClass);
    gui_testing::ScriptedDialogRunner dialogs;
    dialogs.Expect([](QDialog& window) {
        gui_testing::Find<QLineEdit>(&window, QStringLiteral("txtServer"))
            ->setText(QStringLiteral(" \t "));
        gui_testing::Click(&window, QStringLiteral("cmdOK"));
    });
    addIn->CallMethod("Show", {""});
    EXPECT_FALSE(addIn->GetBoolean("Restart"));
    const std::string before = RegistryText(kTimeParameters, "NtpServer");
    addIn->CallMethod("ApplySettings");
    // The machine's value read before the apply must be unchanged after it.
    EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), before);
}

// The window shows the server in the program's code page and stores what was typed in it,
// the characters 0x80 to 0x9F included.
TEST(AddInTest, TheSampleWindowKeepsTheCodePagesCharacters) {
    testing_support::TestMachine machine;
    RegisterClass(kSampleClass, SampleLibrary());
    ASSERT_TRUE(testing_support::ImportReg(
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters]"
        "\r\n\"NtpServer\"=\"caf\xE9\x80.example\"\r\n"));
    auto addIn = AddInObject::Create(kSampleClass);
    gui_testing::ScriptedDialogRunner dialogs;
    QString shown;
    dialogs.Expect([&shown](QDialog& window) {
        auto* field = gui_testing::Find<QLineEdit>(&window, QStringLiteral("txtServer"));
        shown = field->text();
        // Typed as a whole: the test's key clicks know no characters beyond ASCII.
        field->setText(QString::fromUtf8("zeit\u20AC\u201E\u2122\u0081.example"));
        gui_testing::Click(&window, QStringLiteral("cmdOK"));
    });
    addIn->CallMethod("Show", {""});
    // The field must show those bytes as the characters they are in the code page.
    EXPECT_EQ(shown, QString::fromUtf8("caf\u00E9\u20AC.example"));
    addIn->CallMethod("ApplySettings");
    // The typed characters must be stored as their one-byte code page forms, one byte each, among
    // them a byte in the 0x80 to 0x9F range.
    EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), "zeit\x80\x84\x99\x81.example");
}

}  // namespace
