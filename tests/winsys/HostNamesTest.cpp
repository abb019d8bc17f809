// Names of files between the programs' text (code page 1252) and the host, whose names are
// UTF-8: a name the programs write is the UTF-8 form on the host, a host name comes back
// as 1252 text, and names outside the code page name no file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"

using namespace winsys;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TestMachine;
using testing_support::WriteFile;

namespace fs = std::filesystem;

namespace {

std::string ReadKey(const std::string& file, const char* key = "Key") {
    char buffer[64] = {};
    GetPrivateProfileStringA("Section", key, "(none)", buffer, sizeof buffer, file.c_str());
    return buffer;
}

bool WriteKey(const std::string& file, const char* value, const char* key = "Key") {
    return WritePrivateProfileStringA("Section", key, value, file.c_str()) != FALSE;
}

// The entries of a folder, by their bytes.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(HostNames, AHostNameReadsAsTheProgramsTextOrAsNothing) {
    struct Case {
        std::string host;
        std::optional<std::string> ansi;
    };
    const Case cases[] = {
        {"office.wdo", std::string("office.wdo")},
        {"what?.wdo", std::string("what?.wdo")},
        {"B\xC3\xBCro \xE2\x82\xAC.wdo", std::string("B\xFCro \x80.wdo")},  // "Büro €.wdo"
        {"Caf\xE9.wdo", std::string("Caf\xE9.wdo")},  // 1252 bytes as they stand
        {"\xC3(.wdo", std::string("\xC3(.wdo")},      // no UTF-8 either
        {"\xCE\xA9report.txt", std::nullopt},         // "Ωreport.txt"
        {"\xF0\x9F\x98\x80.wdo", std::nullopt},       // beyond the BMP
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiFromHostName(c.host), c.ansi) << c.host;
    }
    EXPECT_EQ(AnsiFromHostPath("/tmp/\xCE\xA9"), "/tmp/?");
}

// The programs name a file with 1252 text; the drive holds its UTF-8 name, which the
// programs find again in any case and read back.
TEST(HostNames, ANameTheProgramsWriteOnTheDriveIsUtf8AndReadsBack) {
    TestMachine m("xp");
    fs::create_directories(m->DriveRoot('C') / "Profiles");
    const std::string written = "C:\\Profiles\\Caf\xE9 B\xFCro \x80.ini";
    ASSERT_TRUE(WriteKey(written, "v\xE9"));
    EXPECT_EQ(Entries(m->DriveRoot('C') / "Profiles"),
              std::vector<std::string>{"Caf\xC3\xA9 B\xC3\xBCro \xE2\x82\xAC.ini"});
    for (const std::string& read :
         {written, std::string("c:\\PROFILES\\CAF\xC9 b\xDCRO \x80.INI")}) {
        EXPECT_EQ(ReadKey(read), "v\xE9") << read;
        EXPECT_NE(GetFileAttributesA(read.c_str()), INVALID_FILE_ATTRIBUTES) << read;
        EXPECT_EQ(ResolvePath(read),
                  m->DriveRoot('C') / "Profiles" / "Caf\xC3\xA9 B\xC3\xBCro \xE2\x82\xAC.ini");
    }
    // Written again through another case, the file stays one.
    ASSERT_TRUE(WriteKey("C:\\profiles\\caf\xC9 b\xDCro \x80.ini", "2", "Other"));
    EXPECT_EQ(Entries(m->DriveRoot('C') / "Profiles").size(), 1u);
    EXPECT_EQ(ReadKey(written, "Other"), "2");
}

// Earlier versions named files with the 1252 bytes themselves: such files are still found,
// read and written, on the drive in any case and at a host path.
TEST(HostNames, NamesWrittenAsAnsiBytesByEarlierVersionsAreStillFound) {
    TestMachine m("xp");
    TempDir home;
    const fs::path onDrive = m->DriveRoot('C') / "Profiles" / "Old\xE9.ini";
    const fs::path onHost = home.Path() / "Old\xE9.ini";
    WriteFile(onDrive, "[Section]\r\nKey=drive\r\n");
    WriteFile(onHost, "[Section]\r\nKey=host\r\n");
    struct Case {
        std::string path;
        fs::path file;
        std::string value;
    };
    const Case cases[] = {
        {"C:\\Profiles\\Old\xE9.ini", onDrive, "drive"},
        {"C:\\PROFILES\\OLD\xC9.INI", onDrive, "drive"},
        {home.Path().string() + "/Old\xE9.ini", onHost, "host"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePath(c.path), c.file) << c.path;
        EXPECT_EQ(ReadKey(c.path), c.value) << c.path;
        ASSERT_TRUE(WriteKey(c.path, "new", "Written")) << c.path;
        EXPECT_EQ(ReadKey(c.path, "Written"), "new") << c.path;
    }
    EXPECT_EQ(Entries(onDrive.parent_path()), std::vector<std::string>{"Old\xE9.ini"});
    EXPECT_EQ(Entries(home.Path()), std::vector<std::string>{"Old\xE9.ini"});
}

// A host name with a character outside the code page cannot be named by the programs;
// the "?" such a character became names neither it nor a new file.
TEST(HostNames, ANameOutsideTheCodePageNamesNoFile) {
    TestMachine m("xp");
    TempDir home;
    WriteFile(m->DriveRoot('C') / "\xCE\xA9mega.ini", "[Section]\r\nKey=omega\r\n");
    WriteFile(home.Path() / "\xCE\xA9mega.ini", "[Section]\r\nKey=omega\r\n");
    for (const std::string& path :
         {std::string("C:\\?mega.ini"), home.Path().string() + "/?mega.ini",
          std::string("C:\\*.ini")}) {
        EXPECT_TRUE(ResolvePath(path).empty()) << path;
        EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
        EXPECT_EQ(ReadKey(path), "(none)") << path;
        EXPECT_FALSE(WriteKey(path, "x")) << path;
    }
    EXPECT_FALSE(fs::exists(m->DriveRoot('C') / "?mega.ini"));
    EXPECT_EQ(Entries(home.Path()), std::vector<std::string>{"\xCE\xA9mega.ini"});
}

// The current folder and the program folder come back as the programs' text.
TEST(HostNames, TheCurrentAndTheProgramFolderAreTheProgramsText) {
    TestMachine m("xp");
    fs::create_directories(m->DriveRoot('C') / "B\xC3\xBCro");
    ASSERT_TRUE(SetCurrentDirectoryA("c:\\b\xFCro"));
    char buffer[260];
    const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), "C:\\B\xFCro");
    EXPECT_EQ(ResolvePath("x.ini"), m->DriveRoot('C') / "B\xC3\xBCro" / "x.ini");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));

    TempDir home;
    const fs::path folder = home.Path() / "Programme \xE2\x82\xAC";
    fs::create_directories(folder);
    SetAppPath("");
    ::setenv("WENDARO_PROGRAM_DIR", folder.c_str(), 1);
    const std::string program = AppPath();
    ::unsetenv("WENDARO_PROGRAM_DIR");
    SetAppPath(m.ProgramDir().string());
    EXPECT_EQ(program, home.Path().string() + "/Programme \x80");
    ASSERT_TRUE(WriteKey(program + "/Wdo.ini", "1"));
    EXPECT_TRUE(fs::exists(folder / "Wdo.ini"));
}
