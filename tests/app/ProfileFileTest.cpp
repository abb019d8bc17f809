// The profile file: what a save writes, what a load reads, and the two ways it must not
// lose anything: a save that fails keeps the previous file whole, and a file that cannot
// be loaded leaves the document as it was.

#include <filesystem>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "app/IAddIn.h"
#include "app/clsSettings.h"
#include "app/clsWdoConfig.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"

namespace {

namespace fs = std::filesystem;
using app::clsWdoConfig;
using app_testing::FakeAddIn;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Splits on \n only, so a CRLF file keeps \r at the end of each line, as the header checks expect.
// A trailing newline adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Returns nullopt when the key is absent, which lets a test assert that a save did not write a
// key.
std::optional<std::string> Value(const fs::path& file, const char* section, const char* key) {
    return winsys::ini::Read(file, section, key);
}

class ProfileFileTest : public ::testing::Test {
protected:
    // A profile of the running system, saved: the previous content of later saves.
    fs::path SavedProfile(const std::string& name) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        clsWdoConfig document;
        const fs::path file = machine_.Folder() / name;
        EXPECT_EQ(document.SaveConfigurationFile(file.string(), noAddIns_),
                  clsWdoConfig::kSaveDone);
        return file;
    }

    // Declared first, so the simulated machine is built before the other members and before any
    // document a test makes.
    testing_support::TestMachine machine_{"xp"};
    testing_support::ScriptedMessageBox boxes_;
    app::AddInCollection noAddIns_;
};

// Sets values of most kinds, saves them with an add-in, checks the raw file, then loads it into a
// fresh document.
TEST_F(ProfileFileTest, TheWholeDocumentSurvivesASaveAndALoad) {
    const std::string comments(254, 'c');
    auto addIn = std::make_shared<FakeAddIn>("Drives");
    // In C++ source these escapes give Z:=\\server\share, which must reach the add-in unchanged.
    addIn->value = "Z:=\\\\server\\share";
    app::AddInCollection addIns;
    ASSERT_TRUE(addIns.Add(addIn));
    std::string systemHomePage;
    {
        clsWdoConfig document;
        systemHomePage = document.GetIEConfig()->DefaultHomePage();
        // Disabling the IE section writes its flag as 0 and none of its keys, so the home page set
        // below is lost on purpose.
        document.ApplyIE(false);
        document.AutoApply(true);
        document.AutoReboot(true);
        document.Comments(comments);
        document.GetNetConfig()->ComputerName("OFFICE-PC");
        document.GetIEConfig()->DefaultHomePage("http://not-saved/");
        document.GetOperaConfig()->DefaultHomePage("http://opera-home/");
        // A Windows path; HostPath maps it to where the machine keeps that file on the host.
        ASSERT_EQ(document.SaveConfigurationFile("C:\\office.wdo", addIns),
                  clsWdoConfig::kSaveDone);
        // A successful save records the path as the document's file.
        EXPECT_EQ(document.ConfFile(), "C:\\office.wdo");
    }
    const fs::path file = machine_.HostPath("C:\\office.wdo");
    const std::vector<std::string> lines = Lines(ReadFile(file));
    // The header is a rule of ; and 44 dashes, a version line and a lone ;. Then come two lines
    // whose text after "; " is not checked, the rule again and two blank lines. [Enabled Sections]
    // is the first section.
    ASSERT_GE(lines.size(), 9u);
    const std::string rule = ";" + std::string(44, '-') + "\r";
    EXPECT_EQ(lines[0], rule);
    EXPECT_EQ(lines[1], "; Wendaro - v3.0.0\r");
    EXPECT_EQ(lines[2], ";\r");
    EXPECT_EQ(lines[3].substr(0, 2), "; ");
    EXPECT_EQ(lines[4].substr(0, 2), "; ");
    EXPECT_EQ(lines[5], rule);
    EXPECT_EQ(lines[6], "\r");
    EXPECT_EQ(lines[7], "\r");
    EXPECT_EQ(lines[8], "[Enabled Sections]\r");
    EXPECT_EQ(Value(file, "Enabled Sections", "Internet Explorer"), "0");
    EXPECT_EQ(Value(file, "Enabled Sections", "Opera"), "1");
    EXPECT_EQ(Value(file, "Advanced", "AutoApply"), "1");
    // ReadOnly is not written. The next test shows that a loaded ReadOnly=1 is dropped as well.
    EXPECT_EQ(Value(file, "Advanced", "ReadOnly"), std::nullopt);
    EXPECT_EQ(Value(file, "Internet Explorer", "DefHomePage"), std::nullopt);
    EXPECT_EQ(Value(file, "Drives", "Value"), "Z:=\\\\server\\share");

    clsWdoConfig loaded;
    // A fresh document loads the file, and the add-in takes part in the load too.
    EXPECT_EQ(loaded.LoadConfigurationFile("C:\\office.wdo", addIns), clsWdoConfig::kLoadComplete);
    EXPECT_EQ(loaded.ConfFile(), "C:\\office.wdo");
    EXPECT_TRUE(loaded.ApplyGeneral());
    EXPECT_FALSE(loaded.ApplyIE());
    EXPECT_TRUE(loaded.ApplyNN());
    EXPECT_TRUE(loaded.ApplyOpera());
    EXPECT_TRUE(loaded.AutoApply());
    EXPECT_TRUE(loaded.AutoReboot());
    // ReadOnly comes back false because the file holds no such key.
    EXPECT_FALSE(loaded.ReadOnly());
    EXPECT_EQ(loaded.Comments(), comments);
    EXPECT_EQ(loaded.GetNetConfig()->ComputerName(), "OFFICE-PC");
    EXPECT_EQ(loaded.GetOperaConfig()->DefaultHomePage(), "http://opera-home/");
    // A disabled section leaves its part as the running system has it.
    EXPECT_EQ(loaded.GetIEConfig()->DefaultHomePage(), systemHomePage);
    // A browser section it loaded is left to apply, a disabled one is not.
    EXPECT_TRUE(loaded.GetOperaConfig()->IsModified());
    EXPECT_FALSE(loaded.GetIEConfig()->IsModified());
    // The add-in receives its section's value on load exactly as it was saved.
    EXPECT_EQ(addIn->loadedValue, "Z:=\\\\server\\share");
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
}

// AutoApply is true only for the text 1; true, yes, -1 and {IGNORE} all read as false.
TEST_F(ProfileFileTest, AdvancedValuesReadAsTheFileHasThem) {
    const struct {
        const char* autoApply;
        bool expected;
    } cases[] = {{"1", true}, {"true", false}, {"yes", false}, {"-1", false}, {"{IGNORE}", false}};
    for (const auto& value : cases) {
        SCOPED_TRACE(value.autoApply);
        // The same path is rewritten for each case, so every load sees only that case's text.
        const fs::path file = machine_.Folder() / "advanced.wdo";
        WriteFile(file, std::string("[Advanced]\r\nAutoApply=") + value.autoApply +
                            "\r\nReadOnly=1\r\nComments=" + std::string(300, 'x') + "\r\n");
        clsWdoConfig document;
        ASSERT_EQ(document.LoadConfigurationFile(file.string(), noAddIns_),
                  clsWdoConfig::kLoadComplete);
        EXPECT_EQ(document.AutoApply(), value.expected);
        // ReadOnly=1 is read, even though a save never writes it.
        EXPECT_TRUE(document.ReadOnly());
        // A comment arrives whole, however long.
        EXPECT_EQ(document.Comments(), std::string(300, 'x'));
        // Without [Enabled Sections] every section takes part.
        EXPECT_TRUE(document.ApplyGeneral() && document.ApplyIE() && document.ApplyNN() &&
                    document.ApplyOpera());
    }
}

// A save rewrites the file whole from the document. The hand-written comment, the unknown [Custom]
// section and the [Drives] section of an add-in not passed to the save all vanish.
TEST_F(ProfileFileTest, ASaveOverAProfileDropsWhatTheDocumentDoesNotWrite) {
    const fs::path file = machine_.Folder() / "old.wdo";
    WriteFile(file,
              "; hand-written\r\n[Advanced]\r\nReadOnly=1\r\nComments=old\r\n[Custom]\r\nKey=1\r\n"
              "[Drives]\r\nValue=stale\r\n");
    clsWdoConfig document;
    ASSERT_EQ(document.LoadConfigurationFile(file.string(), noAddIns_),
              clsWdoConfig::kLoadComplete);
    ASSERT_TRUE(document.ReadOnly());
    ASSERT_EQ(document.SaveConfigurationFile(file.string(), noAddIns_), clsWdoConfig::kSaveDone);
    const std::string content = ReadFile(file);
    EXPECT_EQ(content.find("hand-written"), std::string::npos);
    // ReadOnly was loaded as true yet is not written, while Comments keeps the loaded value.
    EXPECT_EQ(Value(file, "Advanced", "ReadOnly"), std::nullopt);
    EXPECT_EQ(Value(file, "Advanced", "Comments"), "old");
    EXPECT_EQ(Value(file, "Custom", "Key"), std::nullopt);
    EXPECT_EQ(Value(file, "Drives", "Value"), std::nullopt);
}

TEST_F(ProfileFileTest, ABrowserThatIsNotInstalledWritesNoSection) {
    // Only IE is above its first version here, so NN and Opera have no part.
    clsWdoConfig document(app::SystemFacts{"XP", 6.0F, 0.0F, 0.0F});
    const fs::path file = machine_.Folder() / "no-opera.wdo";
    ASSERT_EQ(document.SaveConfigurationFile(file.string(), noAddIns_), clsWdoConfig::kSaveDone);
    // The Opera flag is still written as 1, but neither missing browser gets any keys.
    EXPECT_EQ(Value(file, "Enabled Sections", "Opera"), "1");
    EXPECT_EQ(winsys::ini::Keys(file, "Opera").size(), 0u);
    EXPECT_EQ(winsys::ini::Keys(file, "Netscape Navigator").size(), 0u);
    // The installed browser and the network part still write their sections.
    EXPECT_GT(winsys::ini::Keys(file, "Internet Explorer").size(), 0u);
    EXPECT_GT(winsys::ini::Keys(file, "Network").size(), 0u);
}

// Starts from a saved profile, then saves a changed document with an add-in whose save fails.
TEST_F(ProfileFileTest, ASaveThatFailsHalfWayLeavesThePreviousFileByteForByte) {
    const fs::path file = SavedProfile("office.wdo");
    const std::string before = ReadFile(file);
    auto failing = std::make_shared<FakeAddIn>("Drives");
    failing->failSave = true;
    app::AddInCollection addIns;
    ASSERT_TRUE(addIns.Add(failing));

    clsWdoConfig document;
    document.GetNetConfig()->ComputerName("CHANGED");
    document.Comments("changed");
    // The add-in's failure fails the whole save, and the file on disk is left byte for byte.
    EXPECT_EQ(document.SaveConfigurationFile(file.string(), addIns), clsWdoConfig::kSaveFailed);
    EXPECT_EQ(ReadFile(file), before);
    // The fresh document takes the path even though the save failed.
    EXPECT_EQ(document.ConfFile(), file.string());
    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt, "Error: add-in could not save");
    EXPECT_EQ(boxes_.ShownBoxes()[0].buttons, platform::vbExclamation);
    EXPECT_EQ(boxes_.ShownBoxes()[0].title, "Wendaro");
    EXPECT_FALSE(
        testing_support::LogTexts(machine_, "ERROR",
                                  "add-in could not save (5) : clsWdoConfig:SaveConfigurationFile")
            .empty());
    // Nothing of the attempt is left beside the profile.
    std::vector<std::string> names;
    // Any file whose name starts with the profile's name and a dot would be left over from the
    // attempt.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    for (const std::string& name : names)
        EXPECT_EQ(name.find("office.wdo."), std::string::npos) << name;
}

// The read-only attribute makes the save fail with the access message. Unlike an add-in failure,
// this logs nothing as ERROR.
TEST_F(ProfileFileTest, AReadOnlyProfileIsNotReplaced) {
    const fs::path file = SavedProfile("locked.wdo");
    const std::string before = ReadFile(file);
    ASSERT_TRUE(winsys::SetFileAttributesA(file.c_str(), winsys::FILE_ATTRIBUTE_READONLY));
    clsWdoConfig document;
    document.Comments("changed");
    EXPECT_EQ(document.SaveConfigurationFile(file.string(), noAddIns_), clsWdoConfig::kSaveFailed);
    EXPECT_EQ(ReadFile(file), before);
    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(
        boxes_.ShownBoxes()[0].prompt,
        "Error accessing file '" + file.string() +
            "'.\r\n\r\nMake sure the file is not set to Read Only or the file is not in use.");
    EXPECT_EQ(boxes_.ShownBoxes()[0].title, "Wendaro");
    EXPECT_TRUE(testing_support::LogTexts(machine_, "ERROR").empty());
}

// Every profile a save writes opens again: a long value from any source (the window's
// comment, a home page or exception list of the window or the machine, an add-in's value)
// makes a profile as large as a load accepts and no larger. A save that would write a larger
// one is refused with the limit named, and the previous file stays.
TEST_F(ProfileFileTest, AProfileTooLargeToOpenIsNeverSaved) {
    // 1 MiB, the largest profile a load accepts and a save may write.
    constexpr std::uintmax_t kLimit = 1024 * 1024;
    struct Source {
        const char* name;
        std::function<void(clsWdoConfig&, FakeAddIn&, const std::string&)> set;
        std::function<std::string(clsWdoConfig&, const fs::path&)> loaded;
    };
    // Four places a long value can come from. The add-in's value is read back from the file rather
    // than from a document.
    const Source sources[] = {
        {"Comments", [](clsWdoConfig& d, FakeAddIn&, const std::string& v) { d.Comments(v); },
         [](clsWdoConfig& d, const fs::path&) { return d.Comments(); }},
        {"IEHomePage",
         [](clsWdoConfig& d, FakeAddIn&, const std::string& v) {
             d.GetIEConfig()->DefaultHomePage(v);
         },
         [](clsWdoConfig& d, const fs::path&) { return d.GetIEConfig()->DefaultHomePage(); }},
        {"NetscapeExceptions",
         [](clsWdoConfig& d, FakeAddIn&, const std::string& v) {
             d.GetNNConfig()->ProxyExceptions(v);
         },
         [](clsWdoConfig& d, const fs::path&) { return d.GetNNConfig()->ProxyExceptions(); }},
        {"AddInValue", [](clsWdoConfig&, FakeAddIn& a, const std::string& v) { a.value = v; },
         [](clsWdoConfig&, const fs::path& file) {
             return winsys::ini::Read(file, "Drives", "Value").value_or("<missing>");
         }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        // A fresh profile each round, so the previous source's long value is not counted.
        const fs::path file = SavedProfile("limit.wdo");
        auto addIn = std::make_shared<FakeAddIn>("Drives");
        app::AddInCollection addIns;
        ASSERT_TRUE(addIns.Add(addIn));
        clsWdoConfig document;
        // A one-character value gives the base size that the long value builds on.
        source.set(document, *addIn, "x");
        ASSERT_EQ(document.SaveConfigurationFile(file.string(), addIns), clsWdoConfig::kSaveDone);
        // Measured on disk, so the header and every section count toward the limit.
        const std::uintmax_t shortSize = fs::file_size(file);
        ASSERT_LT(shortSize, kLimit);

        // One character of the value is already in the file, so this length fills the file to
        // exactly the limit. With a 3000-byte base, 1045577 characters add 1045576 bytes, giving
        // 1048576.
        const std::string longest(kLimit - shortSize + 1, 'x');
        source.set(document, *addIn, longest);
        ASSERT_EQ(document.SaveConfigurationFile(file.string(), addIns), clsWdoConfig::kSaveDone);
        // A file of exactly the limit is saved, and it loads back with the value whole.
        EXPECT_EQ(fs::file_size(file), kLimit);
        clsWdoConfig loaded;
        ASSERT_EQ(loaded.LoadConfigurationFile(file.string(), addIns), clsWdoConfig::kLoadComplete);
        EXPECT_EQ(source.loaded(loaded, file), longest);

        const std::string before = ReadFile(file);
        const std::size_t boxes = boxes_.ShownBoxes().size();
        // One more character would make kLimit + 1 bytes. The save is refused, and its message
        // names that size.
        source.set(document, *addIn, longest + "x");
        EXPECT_EQ(document.SaveConfigurationFile(file.string(), addIns), clsWdoConfig::kSaveFailed);
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_EQ(boxes_.ShownBoxes().size(), boxes + 1);
        // Guards back(), which is undefined on an empty list, in case the count check above
        // failed.
        if (boxes_.ShownBoxes().size() > boxes) {
            EXPECT_EQ(boxes_.ShownBoxes().back().prompt,
                      "Error: The profile would be " + std::to_string(kLimit + 1) +
                          " bytes long; a profile may hold at most 1 MiB (1048576 bytes). It "
                          "was not saved: shorten its longest values.");
        }
        // The file left in place by the refused save still loads.
        EXPECT_EQ(loaded.LoadConfigurationFile(file.string(), addIns), clsWdoConfig::kLoadComplete);
    }
}

// A part saves no value that its load would refuse, so that no profile is written that
// cannot be opened: a value that begins like one chosen by Windows version without both
// alternatives in quotes (a load on some system has nothing to take), in any section a part
// evaluates, the scrambled account included; and proxy servers whose text a load cannot
// read whole. A save that meets one says which and leaves the previous file; a full choice,
// or a prefix that does not begin the value, is saved and opens.
TEST_F(ProfileFileTest, APartSavesNoValueThatALoadRefuses) {
    // The refused prefixes differ in case (isntplatform, ISWINDOWS2003, iswindows9x), so the check
    // ignores case. Incomplete forms with no closing quote or parenthesis are refused too.
    const struct {
        const char* name;
        std::function<void(clsWdoConfig&)> set;
        const char* refused;  // the start of the message; null: saved
    } cases[] = {
        {"HomePageLikeAChoice",
         [](clsWdoConfig& d) { d.GetIEConfig()->DefaultHomePage("IsNTPlatform(1).html"); },
         "Error: The value of [Internet Explorer] DefHomePage begins like a value chosen by "
         "Windows version"},
        {"OneAlternativeOnly",
         [](clsWdoConfig& d) { d.GetNetConfig()->ComputerDescription("IsWindowsXP(\"XP desk\")"); },
         "Error: The value of [Network] ComputerDescription begins like"},
        {"PasswordLikeAChoice",
         [](clsWdoConfig& d) { d.GetNetConfig()->NTDomainPassword("isntplatform(secret"); },
         "Error: The value of [Network] NTDomainPassword begins like"},
        {"NetscapeExceptions",
         [](clsWdoConfig& d) { d.GetNNConfig()->ProxyExceptions("ISWINDOWS2003(\"a\","); },
         "Error: The value of [Netscape Navigator] NNPROXYOVERRIDE begins like"},
        {"OperaHomePage",
         [](clsWdoConfig& d) { d.GetOperaConfig()->DefaultHomePage("iswindows9x(\"a\""); },
         "Error: The value of [Opera] DefHomePage begins like"},
        {"ProxyServerCutBySemicolon",
         [](clsWdoConfig& d) {
             // Separate proxies put the HTTP address into ProxyServer. With ; and = inside the
             // address, its text could not be read back whole.
             d.GetIEConfig()->UseSameProxy(false);
             d.GetIEConfig()->HTTPAddress("proxy;ftp=");
             d.GetIEConfig()->HTTPPort("21");
         },
         "Error: The value of [Internet Explorer] ProxyServer cannot be saved in the profile "
         "file"},
        {"BothAlternatives",
         [](clsWdoConfig& d) {
             // Both alternatives in quotes form a full choice, which is saved and opens again.
             d.GetNetConfig()->ComputerDescription("IsWindowsXP(\"XP desk\",\"desk\")");
         },
         nullptr},
        {"PrefixInside",
         [](clsWdoConfig& d) { d.GetIEConfig()->DefaultHomePage("http://a/?IsWindowsXP("); },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh saved profile for each case gives the bytes that a refused save must leave.
        const fs::path file = SavedProfile("choice.wdo");
        const std::string before = ReadFile(file);
        const std::size_t boxes = boxes_.ShownBoxes().size();
        clsWdoConfig document;
        c.set(document);
        // A case with no refusal must save, and the saved file must load.
        if (c.refused == nullptr) {
            EXPECT_EQ(document.SaveConfigurationFile(file.string(), noAddIns_),
                      clsWdoConfig::kSaveDone);
            clsWdoConfig loaded;
            EXPECT_EQ(loaded.LoadConfigurationFile(file.string(), noAddIns_),
                      clsWdoConfig::kLoadComplete);
            continue;
        }
        EXPECT_EQ(document.SaveConfigurationFile(file.string(), noAddIns_),
                  clsWdoConfig::kSaveFailed);
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_EQ(boxes_.ShownBoxes().size(), boxes + 1);
        if (boxes_.ShownBoxes().size() > boxes) {
            // rfind at position 0 matches only at the start, so this is a starts-with test on the
            // prompt.
            EXPECT_EQ(boxes_.ShownBoxes().back().prompt.rfind(c.refused, 0), 0u)
                << boxes_.ShownBoxes().back().prompt;
        }
    }
    // The password value never appears in an ERROR log entry.
    EXPECT_TRUE(testing_support::LogTexts(machine_, "ERROR", "secret").empty());
}

// --- Where a profile or a report is written ----------------------------------------------

// Lets writes fail once a file would grow beyond `bytes`, as on a full disk.
class FullDisk {
public:
    // Ignores SIGXFSZ, so a write past the limit fails with an error instead of ending the
    // process. Then it lowers the soft RLIMIT_FSIZE to bytes, keeping the old handler and limit.
    explicit FullDisk(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previousAction_);
        ::getrlimit(RLIMIT_FSIZE, &previousLimit_);
        struct rlimit full = previousLimit_;
        full.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    // The limit holds for the whole process, so an instance must live only around the write under
    // test.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
    }

private:
    struct sigaction previousAction_ {};
    struct rlimit previousLimit_ {};
};

// Uses lstat, so a symlink reports its own type rather than its target's; returns 0 when the path
// cannot be read.
mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Sorted, so listings compare equal whatever order the directory yields.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The two ways a file is written from a document: the save of the profile and the export
// of the report, each true when it wrote the file.
struct Writer {
    const char* name;
    std::function<bool(const std::string& path)> write;
};

// The lambdas hold document and addIns by reference, so the returned writers must not outlive
// them.
std::vector<Writer> Writers(clsWdoConfig& document, const app::AddInCollection& addIns) {
    return {
        {"save",
         [&document, &addIns](const std::string& path) {
             return document.SaveConfigurationFile(path, addIns) == clsWdoConfig::kSaveDone;
         }},
        {"export",
         [&document](const std::string& path) {
             // Export reports failure by throwing. Any std::exception becomes false, so both
             // writers give a result of the same kind.
             try {
                 app::clsSettings().ExportAllSettings(
                     app::clsSettings::DocumentOf(document), *document.GetNetConfig(),
                     document.GetIEConfig().get(), document.GetNNConfig().get(),
                     document.GetOperaConfig().get(), path);
                 return true;
             } catch (const std::exception&) {
                 return false;
             }
         }},
    };
}

// Every kind of target, for the save of a profile and the export of a report: a private
// file stays private, a link is written through, and a FIFO, a read-only file or a disk that
// fills up refuse with a message and leave what was there, with nothing beside it.
TEST_F(ProfileFileTest, SaveAndExportKeepWhatTheTargetIsOrRefuseIt) {
    struct Target {
        const char* name;
        std::function<void(const fs::path& dir)> make;  // makes "target" (and what it needs)
        // Whether the write is expected to succeed.
        bool written;
        std::function<void(const fs::path& dir)> check;
        // When true, the write runs under a FullDisk limit.
        bool fullDisk = false;
    };
    // Gives a target the content old\r\n and the given mode, so a check can tell whether it was
    // rewritten and whether its mode survived.
    const auto old = [](const fs::path& path, mode_t mode) {
        WriteFile(path, "old\r\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
    // PrivateFile keeps mode 0600 after the rewrite. Link stays a link; the file it points to is
    // rewritten in place, keeps its mode and gets no sibling. FIFO, read-only and full-disk
    // targets are refused and stay unchanged.
    const Target targets[] = {
        {"PrivateFile", [&](const fs::path& d) { old(d / "target", 0600); }, true,
         [](const fs::path& d) { EXPECT_EQ(ModeOf(d / "target") & 07777, 0600u); }},
        {"Link",
         [&](const fs::path& d) {
             fs::create_directory(d / "real");
             old(d / "real" / "office.wdo", 0600);
             fs::create_symlink("real/office.wdo", d / "target");
         },
         true,
         [](const fs::path& d) {
             EXPECT_TRUE(S_ISLNK(ModeOf(d / "target")));
             EXPECT_NE(ReadFile(d / "real" / "office.wdo"), "old\r\n");
             EXPECT_EQ(ModeOf(d / "real" / "office.wdo") & 07777, 0600u);
             EXPECT_EQ(Names(d / "real"), std::vector<std::string>{"office.wdo"});
         }},
        {"Fifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "target").c_str(), 0600), 0); },
         false, [](const fs::path& d) { EXPECT_TRUE(S_ISFIFO(ModeOf(d / "target"))); }},
        {"ReadOnly",
         [&](const fs::path& d) {
             old(d / "target", 0644);
             ASSERT_TRUE(winsys::SetFileAttributesA((d / "target").c_str(),
                                                    winsys::FILE_ATTRIBUTE_READONLY));
         },
         false, [](const fs::path& d) { EXPECT_EQ(ReadFile(d / "target"), "old\r\n"); }},
        {"FullDisk", [&](const fs::path& d) { old(d / "target", 0600); }, false,
         [](const fs::path& d) {
             EXPECT_EQ(ReadFile(d / "target"), "old\r\n");
             EXPECT_EQ(ModeOf(d / "target") & 07777, 0600u);
         },
         true},
    };
    clsWdoConfig document;
    document.GetNetConfig()->NTDomainUserName("EXAMPLE\\jo");
    // Both writers are run against every kind of target.
    for (const Writer& operation : Writers(document, noAddIns_)) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(operation.name) + " " + target.name);
            // Each target gets its own directory, so the listings before and after see only that
            // case.
            testing_support::TempDir dir;
            target.make(dir.Path());
            // Recorded before and compared after: nothing may appear or disappear beside the
            // target.
            const std::vector<std::string> before = Names(dir.Path());
            const std::size_t boxes = boxes_.ShownBoxes().size();
            bool written = false;
            {
                // The limit is set only around the write and lifted when full leaves the block,
                // before the checks read any files.
                std::unique_ptr<FullDisk> full;
                // 512 bytes is too small for the written file, as the expected refusal shows.
                if (target.fullDisk)
                    full = std::make_unique<FullDisk>(512);
                written = operation.write((dir.Path() / "target").string());
            }
            EXPECT_EQ(written, target.written);
            target.check(dir.Path());
            EXPECT_EQ(Names(dir.Path()), before);
            // Only the save shows a box; the export's refusal is its false result alone.
            if (std::string(operation.name) != "save")
                continue;
            // The save says why it refused.
            const std::string path = (dir.Path() / "target").string();
            std::vector<std::string> expected;
            // A FIFO gets its own message, every other refused target gets the access message, and
            // a written target gets none.
            if (std::string(target.name) == "Fifo")
                expected.push_back("Error: '" + path +
                                   "' is no file; a profile is saved only into a file.");
            else if (!target.written)
                expected.push_back("Error accessing file '" + path +
                                   "'.\r\n\r\nMake sure the file is not set to Read Only or the "
                                   "file is not in use.");
            std::vector<std::string> shown;
            for (std::size_t i = boxes; i < boxes_.ShownBoxes().size(); ++i)
                shown.push_back(boxes_.ShownBoxes()[i].prompt);
            EXPECT_EQ(shown, expected);
        }
    }
}

// A name that no file may hold (Windows refuses to make it) is refused by the save and the
// export alike: written on the host, the file could never be opened again.
TEST_F(ProfileFileTest, SaveAndExportRefuseANameNoFileMayHold) {
    // Each name holds a character Windows forbids in file names: a quote, *, ?, <, | or a tab.
    // Both writers refuse before creating anything, the save by its result and the export by
    // throwing RaisedError.
    clsWdoConfig document;
    for (const char* name :
         {"new\"q.wdo", "star*.wdo", "what?.txt", "a<b.wdo", "a|b.txt", "tab\there.wdo"}) {
        SCOPED_TRACE(name);
        testing_support::TempDir dir;
        const std::string path = (dir.Path() / name).string();
        EXPECT_EQ(document.SaveConfigurationFile(path, noAddIns_), clsWdoConfig::kSaveFailed);
        EXPECT_THROW(app::clsSettings().ExportAllSettings(
                         app::clsSettings::DocumentOf(document), *document.GetNetConfig(),
                         document.GetIEConfig().get(), document.GetNNConfig().get(),
                         document.GetOperaConfig().get(), path),
                     platform::RaisedError);
        EXPECT_TRUE(Names(dir.Path()).empty());
    }
}

// The files a user keeps beside a profile or a report stay, however much their names look
// like what writers of other programs leave behind; what a killed save or export of this
// program left ("<file>.~wendaro-<pid>.tmp") is cleared.
TEST_F(ProfileFileTest, SaveAndExportKeepTheUsersFilesBesideTheTarget) {
    // A process number used as the owner of a leftover. Only the exact leftover pattern with it is
    // cleared, while user files that carry the same number stay.
    const std::string gone = std::to_string(testing_support::GoneProcess());
    const struct {
        const char* target;
        std::vector<std::string> users;
    } cases[] = {
        {"home", {"home.wdo2023", "home.wdo" + gone, "home.tmp" + gone}},
        {"report", {"report.tmp5000", "report.wdo4711", "report.tmp" + gone}},
        {"notes.txt", {"notes.txt.tmp4000", "notes.txt.tmp" + gone, "notes.txt" + gone}},
        {"office.wdo",
         {"office.wdo.tmp77", "office.wdo.wdo12345", "~office.wdo.saving.4242",
          "office.wdo.tmp" + gone, "office.wdo.wdo" + gone, "~office.wdo.saving." + gone}},
    };
    clsWdoConfig document;
    for (const Writer& writer : Writers(document, noAddIns_)) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + " " + c.target);
            testing_support::TempDir dir;
            // Each user file holds its own name, so any rewrite or mix-up would show.
            for (const std::string& name : c.users)
                WriteFile(dir.Path() / name, "mine: " + name);
            // The one leftover of a killed writer, named after the target in the writer's own
            // temporary pattern; it must be gone afterwards.
            WriteFile(dir.Path() / (std::string(c.target) + ".~wendaro-" + gone + ".tmp"),
                      "half a file");
            ASSERT_TRUE(writer.write((dir.Path() / c.target).string()));
            // The expected listing is the users' files plus the target, with the leftover gone.
            std::vector<std::string> expected = c.users;
            expected.push_back(c.target);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Names(dir.Path()), expected);
            for (const std::string& name : c.users)
                EXPECT_EQ(ReadFile(dir.Path() / name), "mine: " + name);
        }
    }
}

// --- Files that are no profile ----------------------------------------------------------

struct DamagedCase {
    const char* name;
    std::string content;  // what follows the values every case changes, in [Network]
    // When true, the add-in's load fails while the file itself is sound.
    bool addInFails;
};

class DamagedProfileTest : public ProfileFileTest,
                           public ::testing::WithParamInterface<DamagedCase> {};

// A good profile is loaded first, then a damaged one. The second load must report kLoadInvalid and
// keep every value of the good profile.
TEST_P(DamagedProfileTest, LeavesTheDocumentAsItWas) {
    const DamagedCase& damaged = GetParam();
    // The document shows a loaded profile first.
    const fs::path good = machine_.Folder() / "good.wdo";
    WriteFile(good,
              "[Advanced]\r\nComments=good\r\n[Network]\r\nComputerName=GOOD-PC\r\n"
              "[Internet Explorer]\r\nDefHomePage=http://good/\r\n");
    clsWdoConfig document;
    ASSERT_EQ(document.LoadConfigurationFile(good.string(), noAddIns_),
              clsWdoConfig::kLoadComplete);
    // The good profile has no Opera section, so this is the value the document already had. The
    // damaged file's settings must not change it.
    const std::string operaHome = document.GetOperaConfig()->DefaultHomePage();

    auto addIn = std::make_shared<FakeAddIn>("Drives");
    addIn->failLoad = damaged.addInFails;
    app::AddInCollection addIns;
    ASSERT_TRUE(addIns.Add(addIn));

    const fs::path file = machine_.Folder() / "damaged.wdo";
    // Before the damage, the file sets values that would show if the load applied any of them:
    // Opera disabled, AutoApply on, other comments, home page and computer name.
    WriteFile(file,
              "[Enabled Sections]\r\nOpera=0\r\n[Advanced]\r\nAutoApply=1\r\nComments=bad\r\n"
              "[Internet Explorer]\r\nDefHomePage=http://bad/\r\n"
              "[Network]\r\nComputerName=BAD-PC\r\n" +
                  damaged.content);
    {
        // Keeping the document needs no file.
        const testing_support::NoTemporaryFolder noTemporaryFolder;
        // The temporary folder is taken away, so the document must be kept without writing a file.
        EXPECT_EQ(document.LoadConfigurationFile(file.string(), addIns),
                  clsWdoConfig::kLoadInvalid);
    }

    // The document's file stays the good one.
    EXPECT_EQ(document.ConfFile(), good.string());
    EXPECT_EQ(document.Comments(), "good");
    EXPECT_FALSE(document.AutoApply());
    EXPECT_TRUE(document.ApplyOpera());
    EXPECT_EQ(document.GetNetConfig()->ComputerName(), "GOOD-PC");
    EXPECT_EQ(document.GetIEConfig()->DefaultHomePage(), "http://good/");
    EXPECT_EQ(document.GetOperaConfig()->DefaultHomePage(), operaHome);
    // The refused load is logged as an ERROR that names the method.
    EXPECT_FALSE(
        testing_support::LogTexts(machine_, "ERROR", "clsWdoConfig:LoadConfigurationFile").empty());
}

// NotText gives its length because the content holds a NUL: [Opera]\r\nHome= is 14 bytes, and
// three control bytes follow, 17 in all. TooLarge pads 2 MiB, past the 1 MiB limit. PartCannotLoad
// leaves a choice value unclosed. AddInCannotLoad keeps the file sound and makes the add-in fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedProfileTest,
    ::testing::Values(DamagedCase{"NotText", std::string("[Opera]\r\nHome=\0\x01\x02", 17), false},
                      DamagedCase{"TooLarge",
                                  "[Padding]\r\n" + std::string(2 * 1024 * 1024, 'p') + "\r\n",
                                  false},
                      DamagedCase{"DamagedAccount", "NTDomainUserName=ZZ01\r\n", false},
                      DamagedCase{"PartCannotLoad",
                                  "[Netscape Navigator]\r\nNNDEFHOMEPAGE=IsWindows9x(\"only 9x\r\n",
                                  false},
                      DamagedCase{"AddInCannotLoad", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
