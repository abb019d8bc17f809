// REGEDIT4 text and the names the registry accepts: an export imported into a new machine
// gives back every key and value under its own name; a name the text cannot carry, or one
// with a NUL, is refused with its line and nothing is imported; one import is all or
// nothing, also when the importing process is killed.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/RegFile.h"
#include "winsys/Registry.h"

using namespace winsys;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Export root that matches the keys SetBinary writes, so every test key below
// HKEY_LOCAL_MACHINE\SOFTWARE\Names ends up in one export.
const std::string kKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Names";

// Creates or opens SOFTWARE\Names\<subKey> and stores one REG_BINARY value there; a failed
// ASSERT_EQ returns from this helper only, and the calling test goes on with its next step.
void SetBinary(Registry& reg, const std::string& subKey, const std::string& name,
               std::vector<BYTE> data) {
    HKEY key = 0;
    ASSERT_EQ(reg.CreateKeyEx(HKEY_LOCAL_MACHINE, ("SOFTWARE\\Names\\" + subKey).c_str(), 0, "", 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << subKey;
    ASSERT_EQ(reg.SetValueEx(key, name.c_str(), 0, REG_BINARY, data.data(),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    reg.CloseKey(key);
}

// Lists the direct subkeys of a key below HKEY_LOCAL_MACHINE in enumeration order, reading indexes
// from 0 up to the first failing EnumKeyEx; a key that cannot be opened gives an empty list.
std::vector<std::string> SubKeys(Registry& reg, const std::string& path) {
    std::vector<std::string> names;
    HKEY key = 0;
    if (reg.OpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return names;
    }
    char buffer[256];
    for (DWORD i = 0;; ++i) {
        // EnumKeyEx writes the name's length back into size, so it is reset on every pass; without
        // the reset the next call would see a buffer as short as the previous name.
        DWORD size = sizeof buffer;
        if (reg.EnumKeyEx(key, i, buffer, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        // The name is built from the returned length rather than cut at a NUL, so trailing blanks,
        // tabs and CR characters stay in the compared names.
        names.emplace_back(buffer, size);
    }
    reg.CloseKey(key);
    return names;
}

// "blank " and "blank" are two different keys, as are "value " and "value"; a name with a trailing
// tab or CR and one with a leading blank test the other ways an import could trim a name.
TEST(RegFileNamesTest, NamesEndingInBlanksSurviveAnExportAndAnImport) {
    testing_support::TestMachine source("xp");
    SetBinary(source->Reg(), "blank ", "value ", {1});
    SetBinary(source->Reg(), "blank", "value", {2});
    SetBinary(source->Reg(), "tab\t", "tab\t", {3});
    SetBinary(source->Reg(), "cr\r", "cr\r", {4});
    SetBinary(source->Reg(), " lead", " lead", {5});
    const std::string exported = ExportRegText(source->Reg(), kKey);

    testing_support::TestMachine target("xp");
    const RegFileResult result = ImportRegText(target->Reg(), exported);
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
    EXPECT_EQ(SubKeys(target->Reg(), "SOFTWARE\\Names"), SubKeys(source->Reg(), "SOFTWARE\\Names"));
    // Five keys, not four: if trailing blanks were trimmed on import, "blank " would merge into
    // "blank".
    EXPECT_EQ(SubKeys(target->Reg(), "SOFTWARE\\Names").size(), 5u);
    // The target must export exactly the same text, so names, values and their order all survive
    // the round trip.
    EXPECT_EQ(ExportRegText(target->Reg(), kKey), exported);
}

// Found by fuzzing: the "\" before a key name's line break was taken for a continued
// line, and a line break followed by ";" made the rest of the name a comment; either way
// the key's values were imported into its parent without a word.
TEST(RegFileNamesTest, ANameTheTextCannotCarryIsRefusedAndNothingIsImported) {
    // what labels the trace, key and value are the names under test, and error is a part of the
    // message that the single error must contain.
    const struct {
        const char* what;
        const char* key;
        const char* value;
        const char* error;
    } cases[] = {
        {"key name", "line\nbreak", "v", "the name of a key holds a line break"},
        {"key name that looks like a comment", "]\n;comment", "v",
         "the name of a key holds a line break"},
        {"value name", "plain", "v\n;x", "the name of a value holds a line break"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestMachine source("xp");
        // A valid key is written first so that the check at the end also shows that this good key
        // was not imported.
        SetBinary(source->Reg(), "first", "v", {1});
        SetBinary(source->Reg(), c.key, c.value, {2});
        const std::string exported = ExportRegText(source->Reg(), kKey);

        testing_support::TestMachine target("xp");
        const RegFileResult result = ImportRegText(target->Reg(), exported);
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(result.errors.size(), 1u) << exported;
        EXPECT_NE(result.errors[0].find(c.error), std::string::npos) << result.errors[0];
        HKEY key = 0;
        // SOFTWARE\Names must be absent on the target: the refused name stopped even the valid
        // "first" key from being written.
        EXPECT_NE(target->Reg().OpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Names", 0, KEY_READ, &key),
                  ERROR_SUCCESS);
    }
}

TEST(RegFileNamesTest, ANulInANameIsRefusedWithItsLine) {
    const struct {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"key name",
         "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Names\\ab\0cd]\r\n\"v\"=\"1\"\r\n"s,
         "line 3: a NUL character in the key name"},
        {"value name",
         "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Names]\r\n\"ok\"=\"1\"\r\n\"ab\0cd\"=\"2\"\r\n"s,
         "line 5: a NUL character in the value name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestMachine m("xp");
        const RegFileResult result = ImportRegText(m->Reg(), c.text);
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_EQ(result.errors[0], c.error);
        HKEY key = 0;
        EXPECT_NE(m->Reg().OpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Names", 0, KEY_READ, &key),
                  ERROR_SUCCESS);
    }
}

TEST(RegFileNamesTest, ATextEndingInABackslashEndsItsLine) {
    testing_support::TestMachine m("xp");
    const RegFileResult result =
        ImportRegText(m->Reg(),
                      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Names]\r\n"
                      "\"Root\"=\"C:\\\\\"\r\n\"Next\"=\"x\"\r\n\"Hex\"=hex:01,\\\r\n  02\r\n");
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
    const std::string exported = ExportRegText(m->Reg(), kKey);
    EXPECT_NE(exported.find("\"Root\"=\"C:\\\\\"\r\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find("\"Next\"=\"x\"\r\n"), std::string::npos) << exported;
    // The continued hex data comes back as one line, 01,02, showing both bytes were read into one
    // value.
    EXPECT_NE(exported.find("\"Hex\"=hex:01,02\r\n"), std::string::npos) << exported;
}

// Runs the machine tool as a separate process; dir is a path inside the scratch folder, filled
// only by the tool's "create" command.
class RegImportToolTest : public ::testing::Test {
protected:
    testing_support::TempDir scratch;
    std::string dir = (scratch.Path() / "machine").string();

    // Forks and execs WDO_MACHINE_EXE with args; when quiet, the child's stdout and stderr go to
    // /dev/null. Returns the child's exit status, 127 if execv failed, or -1 if the child ended by
    // a signal.
    int Run(const std::vector<std::string>& args, bool quiet = true) {
        const pid_t child = ::fork();
        if (child == 0) {
            std::vector<char*> argv;
            // argv[0] is the tool's own path; the const_casts only meet execv's char* const[]
            // signature, and the strings stay valid until exec replaces the child image.
            argv.push_back(const_cast<char*>(WDO_MACHINE_EXE));
            for (const auto& arg : args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            if (quiet) {
                std::freopen("/dev/null", "w", stdout);
                std::freopen("/dev/null", "w", stderr);
            }
            ::execv(WDO_MACHINE_EXE, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // WIFEXITED is false for a child killed by a signal, so that case is reported as -1 rather
        // than as an exit status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(RegImportToolTest, ANulLineEndsTheImportWithAnErrorStatus) {
    ASSERT_EQ(Run({"create", dir, "--os", "xp"}), 0);
    const fs::path file = scratch.Path() / "nul.reg";
    testing_support::WriteFile(
        file, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Names]\r\n\"a\0b\"=\"1\"\r\n"s);
    EXPECT_NE(Run({"reg", "import", dir, file.string()}), 0);
}

// Killed at some moment of its import, the tool leaves the key with all of its values or
// with none.
TEST_F(RegImportToolTest, AKilledImportLeavesAllOrNothing) {
    ASSERT_EQ(Run({"create", dir, "--os", "xp"}), 0);
    // 20000 values make the import long enough that the kill 300 ms after the start can land while
    // it is still writing; the check passes only with 0 or all 20000 values.
    constexpr int kValues = 20000;
    std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Names]\r\n";
    for (int i = 0; i < kValues; ++i) {
        text += "\"v" + std::to_string(i) + "\"=dword:00000001\r\n";
    }
    const fs::path file = scratch.Path() / "big.reg";
    testing_support::WriteFile(file, text);

    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(WDO_MACHINE_EXE, WDO_MACHINE_EXE, "reg", "import", dir.c_str(),
                file.string().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::usleep(300 * 1000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    // The machine is reopened from its folder after the kill; if the key is missing, values stays
    // 0 and counts as the nothing case.
    auto machine = Machine::Open(dir);
    HKEY key = 0;
    DWORD values = 0;
    if (machine->Reg().OpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Names", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        // QueryInfoKey reports the number of values of the key through its values argument.
        ASSERT_EQ(machine->Reg().QueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, &values, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        machine->Reg().CloseKey(key);
    }
    // Any count between 1 and 19999 would mean part of the import was kept.
    EXPECT_TRUE(values == 0 || values == kValues) << values << " values";
}

}  // namespace
