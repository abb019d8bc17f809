/*
 * Tests how machine templates are assembled and what each one yields. ResolveTemplateFiles walks a
 * template's Base chain in a small in-memory catalog: bases first and each only once, later files
 * replacing earlier ones of the same path, then the template's own files. Bad chains must raise
 * MachineError naming the problem. Each embedded template is then used to create a machine, whose
 * version record, folders, registry keys and WIN.INI are checked. The App Paths browser entries
 * are also checked, from registry value to program file to version resource.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Machine.h"
#include "winsys/Registry.h"
#include "winsys/TemplateCatalog.h"
#include "winsys/Templates.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

// ---- base chains over a small catalog ----------------------------------------------------

std::vector<std::string> Paths(const std::vector<TemplateFile>& files) {
    std::vector<std::string> paths;
    for (const TemplateFile& f : files) {
        paths.push_back(f.path);
    }
    return paths;
}

// The first path component is the template name. A template.ini names its bases under [Template]
// Base, comma-separated; right's file shows that other sections are ignored and that section and
// key names match regardless of case and surrounding blanks. loop1/loop2 and self form cycles, and
// orphan names a base that does not exist.
const std::vector<TemplateFile> kCatalog = {
    {"root/a.reg", "root a"},
    {"root/shared.ini", "from root"},
    {"left/template.ini", "[Template]\nBase=root\n"},
    {"left/left.reg", "left"},
    {"right/template.ini", "; comment\n[Other]\nBase=nowhere\n[template]\n base = root \n"},
    {"right/shared.ini", "from right"},
    {"leaf/template.ini", "[Template]\nBase=left, right\n"},
    {"leaf/z.reg", "leaf z"},
    {"leaf/b.reg", "leaf b"},
    {"leaf/drive_c/WIN.INI", "leaf win"},
    {"loop1/template.ini", "[Template]\nBase=loop2\n"},
    {"loop2/template.ini", "[Template]\nBase=loop1\n"},
    {"self/template.ini", "[Template]\nBase=self\n"},
    {"orphan/template.ini", "[Template]\nBase=missing\n"},
    {"orphan/x.reg", "x"},
};

TEST(TemplateCatalog, BasesComeFirstOnceEachThenOwnFilesByName) {
    // leaf's bases are left then right; both reach root, which contributes once, and right's
    // shared.ini wins over root's. leaf's own files follow in byte order: b.reg, then
    // drive_c/WIN.INI, then z.reg. No template.ini appears in the result.
    std::vector<TemplateFile> files = ResolveTemplateFiles(kCatalog, "leaf");
    // root once (both left and right name it); right's shared.ini replaces root's.
    EXPECT_EQ(Paths(files), (std::vector<std::string>{"a.reg", "left.reg", "shared.ini", "b.reg",
                                                      "drive_c/WIN.INI", "z.reg"}));
    auto shared = std::find_if(files.begin(), files.end(),
                               [](const TemplateFile& f) { return f.path == "shared.ini"; });
    ASSERT_NE(shared, files.end());
    EXPECT_EQ(shared->contents, "from right");
}

// root has no template.ini, so only its two files come back.
TEST(TemplateCatalog, ATemplateWithoutBasesGivesItsOwnFilesOnly) {
    EXPECT_EQ(Paths(ResolveTemplateFiles(kCatalog, "root")),
              (std::vector<std::string>{"a.reg", "shared.ini"}));
}

// name is the template passed to ResolveTemplateFiles; messagePart must appear in the error text.
struct BadChain {
    const char* name;
    const char* messagePart;
};

class TemplateCatalogErrors : public ::testing::TestWithParam<BadChain> {};

// A call that returns fails explicitly. An exception of any type other than MachineError escapes,
// and the test fails on it.
TEST_P(TemplateCatalogErrors, AreMachineErrorsNamingTheProblem) {
    try {
        ResolveTemplateFiles(kCatalog, GetParam().name);
        FAIL() << "no error for " << GetParam().name;
    } catch (const MachineError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos)
            << e.what();
    }
}

// The cases are: an unknown name, quoted in the message; an empty name and a file path, neither of
// which is a template name; a base missing from the catalog; a two-step cycle; and a template that
// is its own base.
INSTANTIATE_TEST_SUITE_P(Chains, TemplateCatalogErrors,
                         ::testing::Values(BadChain{"nosuch", "\"nosuch\""},
                                           BadChain{"", "Unknown machine template"},
                                           BadChain{"root/a.reg", "Unknown machine template"},
                                           BadChain{"orphan", "unknown base \"missing\""},
                                           BadChain{"loop1", "cycle"}, BadChain{"self", "cycle"}));

// The result is sorted and each name appears once, although leaf contributes four files.
TEST(TemplateCatalog, NamesAreTheFirstPathComponentsOnce) {
    EXPECT_EQ(CatalogTemplateNames(kCatalog),
              (std::vector<std::string>{"leaf", "left", "loop1", "loop2", "orphan", "right", "root",
                                        "self"}));
}

// Every machine template must be embedded and resolve to exactly one machine.ini and no
// template.ini at any depth. A name outside the catalog throws.
TEST(EmbeddedTemplates, HoldEveryMachineTemplateAndNoTemplateIniReachesAMachine) {
    std::vector<std::string> names = EmbeddedTemplateNames();
    for (const std::string& name : Machine::TemplateNames()) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        std::vector<TemplateFile> files = TemplateFiles(name);
        EXPECT_EQ(std::count_if(files.begin(), files.end(),
                                [](const TemplateFile& f) { return f.path == "machine.ini"; }),
                  1)
            << name;
        EXPECT_EQ(std::find_if(files.begin(), files.end(),
                               [](const TemplateFile& f) {
                                   return f.path.find("template.ini") != std::string::npos;
                               }),
                  files.end())
            << name;
    }
    EXPECT_THROW(TemplateFiles("os2"), MachineError);
}

// ---- every template makes a machine with its identity ---------------------------------------

struct Identity {
    const char* name;
    // 1 for the 95/98/me rows and 2 for the NT line; the HKEY_DYN_DATA check compares against
    // VER_PLATFORM_WIN32_WINDOWS.
    DWORD platformId;
    DWORD major;
    DWORD minor;
    DWORD build;
    const char* csd;
    WORD servicePack;
    WORD suiteMask;
    // Following the Windows constants, 1 marks a workstation (every row except 2003) and 3 a
    // server.
    BYTE productType;
    // In the table, this is true exactly for the platform-1 rows.
    bool refusesEx;
    const char* windowsDir;
    const char* systemDir;
    const char* computerName;
    bool ntUserKey;  // a user SID below HKEY_USERS, else .DEFAULT
};

class TemplateIdentity : public ::testing::TestWithParam<Identity> {};

TEST_P(TemplateIdentity, MachineHasTheVersionRecordFoldersAndKeys) {
    const Identity& want = GetParam();
    TestMachine m(want.name);
    const MachineIdentity& id = m->Identity();
    EXPECT_EQ(id.templateName, want.name);
    EXPECT_EQ(id.version.platformId, want.platformId);
    EXPECT_EQ(id.version.major, want.major);
    EXPECT_EQ(id.version.minor, want.minor);
    EXPECT_EQ(id.version.build, want.build);
    EXPECT_EQ(id.version.csdVersion, want.csd);
    EXPECT_EQ(id.version.servicePackMajor, want.servicePack);
    EXPECT_EQ(id.version.servicePackMinor, 0);
    EXPECT_EQ(id.version.suiteMask, want.suiteMask);
    EXPECT_EQ(id.version.productType, want.productType);
    EXPECT_EQ(id.version.refusesExtendedRecord, want.refusesEx);
    EXPECT_EQ(id.windowsDir, want.windowsDir);
    EXPECT_EQ(id.systemDir, want.systemDir);
    EXPECT_EQ(id.computerName, want.computerName);
    EXPECT_FALSE(id.userName.empty());
    // The user key starts with S-1-5-21- exactly when ntUserKey is set; otherwise it must be
    // .DEFAULT.
    EXPECT_EQ(id.userKey.rfind("S-1-5-21-", 0) == 0, want.ntUserKey) << id.userKey;
    if (!want.ntUserKey) {
        EXPECT_EQ(id.userKey, ".DEFAULT");
    }
    // Code page, thousands separator and the non-standard-user flag are the same for every
    // template.
    EXPECT_EQ(id.locale.codePage, 1252u);
    EXPECT_EQ(id.locale.thousandSeparator, ",");
    EXPECT_FALSE(id.standardUser);

    Registry& reg = m->Reg();
    struct Key {
        HKEY root;
        const char* path;
    };
    // Every template must be able to open each of these keys for reading; an empty path opens the
    // root itself.
    for (const Key& key :
         {Key{HKEY_LOCAL_MACHINE, "SOFTWARE\\Wendaro"},
          Key{HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes"}, Key{HKEY_CLASSES_ROOT, ""},
          Key{HKEY_CURRENT_USER, "Software"}, Key{HKEY_CURRENT_CONFIG, ""},
          Key{HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths"}}) {
        HKEY h = 0;
        EXPECT_EQ(reg.OpenKeyEx(key.root, key.path, 0, KEY_READ, &h), ERROR_SUCCESS)
            << std::hex << key.root << "\\" << key.path;
        reg.CloseKey(h);
    }
    HKEY dyn = 0;
    // HKEY_DYN_DATA must open on the platform-1 machines and fail on all others.
    EXPECT_EQ(reg.OpenKeyEx(HKEY_DYN_DATA, "", 0, KEY_READ, &dyn) == ERROR_SUCCESS,
              want.platformId == VER_PLATFORM_WIN32_WINDOWS);
    reg.CloseKey(dyn);

    // windowsDir is a machine path, mapped to a host path before the file checks.
    std::filesystem::path winIni = ResolvePath(std::string(want.windowsDir) + "\\WIN.INI");
    ASSERT_TRUE(std::filesystem::is_regular_file(winIni)) << winIni;
    std::vector<std::string> sections = ini::Sections(winIni);
    for (const char* section : {"windows", "PrinterPorts"}) {
        EXPECT_NE(std::find(sections.begin(), sections.end(), section), sections.end()) << section;
    }
    EXPECT_TRUE(std::filesystem::is_directory(ResolvePath(want.systemDir)));
}

constexpr WORD kNoSuite = 0;
const char* const kWin = "C:\\WINDOWS";
const char* const kNt = "C:\\WINNT";

INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateIdentity,
    ::testing::Values(Identity{"95", 1, 4, 0, 950, "", 0, kNoSuite, 1, true, kWin,
                               "C:\\WINDOWS\\SYSTEM", "PC95", false},
                      Identity{"98", 1, 4, 10, 2222, " A ", 0, kNoSuite, 1, true, kWin,
                               "C:\\WINDOWS\\SYSTEM", "PC98", false},
                      Identity{"me", 1, 4, 90, 3000, "", 0, kNoSuite, 1, true, kWin,
                               "C:\\WINDOWS\\SYSTEM", "PCME", false},
                      Identity{"nt4", 2, 4, 0, 1381, "Service Pack 6", 6, kNoSuite, 1, false, kNt,
                               "C:\\WINNT\\system32", "NTWKS4", true},
                      Identity{"2000", 2, 5, 0, 2195, "Service Pack 4", 4, kNoSuite, 1, false, kNt,
                               "C:\\WINNT\\system32", "W2KWKS", true},
                      Identity{"xp", 2, 5, 1, 2600, "Service Pack 2", 2, 0x0100, 1, false, kWin,
                               "C:\\WINDOWS\\system32", "WORKSTATION1", true},
                      Identity{"xphome", 2, 5, 1, 2600, "Service Pack 2", 2, 0x0300, 1, false, kWin,
                               "C:\\WINDOWS\\system32", "HOMEPC", true},
                      Identity{"2003", 2, 5, 2, 3790, "Service Pack 1", 1, 0x0110, 3, false, kWin,
                               "C:\\WINDOWS\\system32", "SERVER2003", true},
                      Identity{"unsupported", 2, 6, 0, 6000, "", 0, 0x0100, 1, false, kWin,
                               "C:\\WINDOWS\\system32", "NEWPC", true}),
    [](const ::testing::TestParamInfo<Identity>& info) {
        // Test names become T95, Txp, Tunsupported and so on.
        return std::string("T") + info.param.name;
    });

// ---- the browsers each template registers -------------------------------------------------

// The App Paths default value of `program`, or empty when the key or value is missing.
std::string AppPath(Registry& reg, const std::string& program, bool* keyExists = nullptr) {
    std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + program;
    HKEY h = 0;
    bool exists =
        reg.OpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &h) == ERROR_SUCCESS;
    // keyExists is set whether or not the value is present, so a caller can tell an empty entry
    // from a missing key.
    if (keyExists) {
        *keyExists = exists;
    }
    if (!exists) {
        return {};
    }
    char buffer[512] = {};
    // One byte is held back, so buffer stays zero-terminated even if the stored string fills the
    // rest without a terminator.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    std::string path;
    if (reg.QueryValueEx(h, "", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
        ERROR_SUCCESS) {
        // A value that reads but is not REG_SZ fails the test; a failed read leaves path empty.
        EXPECT_EQ(type, REG_SZ) << program;
        path = buffer;
    }
    reg.CloseKey(h);
    return path;
}

// ProductVersion of the first translation of the file's version resource.
std::string FileVersion(const std::string& path) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) {
        return {};
    }
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) {
        return {};
    }
    const void* data = nullptr;
    unsigned length = 0;
    // Translation holds 16-bit language and code-page pairs in little-endian order; fewer than 4
    // bytes means no pair to use.
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &data, &length) || length < 4) {
        return {};
    }
    const auto* t = static_cast<const unsigned char*>(data);
    char sub[64];
    // For bytes 09 04 B0 04, language 0x0409 and code page 0x04B0 give
    // \StringFileInfo\040904B0\ProductVersion.
    std::snprintf(sub, sizeof sub, "\\StringFileInfo\\%04X%04X\\ProductVersion", t[0] | t[1] << 8,
                  t[2] | t[3] << 8);
    if (!VerQueryValueA(block.data(), sub, &data, &length)) {
        return {};
    }
    return static_cast<const char*>(data);
}

// The version of the first of `programs` whose App Paths entry names a path, and that the
// program file exists on the drive.
std::string BrowserVersion(Registry& reg, const std::vector<std::string>& programs) {
    // Programs are tried in order. Empty or missing entries are skipped, and the first non-empty
    // one decides, even if its version is empty.
    for (const std::string& program : programs) {
        std::string path = AppPath(reg, program);
        if (!path.empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(ResolvePath(path))) << path;
            return FileVersion(path);
        }
    }
    return {};
}

// Each field is the expected ProductVersion, or empty when no entry for that browser names a path.
struct Browsers {
    const char* name;
    const char* ie;
    const char* netscape;
    const char* opera;
};

class TemplateBrowsers : public ::testing::TestWithParam<Browsers> {};

TEST_P(TemplateBrowsers, AppPathsLeadToProgramFilesWithTheirVersions) {
    TestMachine m(GetParam().name);
    Registry& reg = m->Reg();
    EXPECT_EQ(BrowserVersion(reg, {"IEXPLORE.exe"}), GetParam().ie);
    // Netscape is looked up under three names, so each template may register it under whichever of
    // them it uses.
    EXPECT_EQ(BrowserVersion(reg, {"Netscp.exe", "Netscp6.exe", "netscape.exe"}),
              GetParam().netscape);
    EXPECT_EQ(BrowserVersion(reg, {"Opera.exe"}), GetParam().opera);
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateBrowsers,
                         ::testing::Values(Browsers{"95", "", "", ""},
                                           Browsers{"98", "4.72.3110.8", "4.79", "6.05"},
                                           Browsers{"me", "5.50.4134.0100", "", "7.10"},
                                           Browsers{"nt4", "5.00.2919.6307", "4.79", ""},
                                           Browsers{"2000", "5.00.3700.1000", "7.1", ""},
                                           Browsers{"xp", "6.00.2800.1106", "7.1", "7.10"},
                                           Browsers{"xphome", "6.00.2900.2180", "", "6.05"},
                                           Browsers{"2003", "6.00.3790.1830", "4.79", ""},
                                           Browsers{"unsupported", "7.00.6000.16386", "", ""}),
                         [](const ::testing::TestParamInfo<Browsers>& info) {
                             return std::string("T") + info.param.name;
                         });

// The empty Netscp.exe entry checks that BrowserVersion skips an existing but empty entry and
// moves on to Netscp6.exe.
TEST(TemplateBrowsers, On2000NetscapeIsRegisteredOnlyUnderNetscp6BehindAnEmptyNetscpEntry) {
    TestMachine m("2000");
    bool exists = false;
    EXPECT_EQ(AppPath(m->Reg(), "Netscp.exe", &exists), "");
    EXPECT_TRUE(exists) << "the empty Netscp.exe entry must be there to be skipped";
    EXPECT_NE(AppPath(m->Reg(), "Netscp6.exe"), "");
    EXPECT_EQ(AppPath(m->Reg(), "netscape.exe", &exists), "");
    EXPECT_FALSE(exists);
}

TEST(TemplateBrowsers, The95MachineHasNoBrowserEntryAtAll) {
    TestMachine m("95");
    HKEY h = 0;
    ASSERT_EQ(m->Reg().OpenKeyEx(HKEY_LOCAL_MACHINE,
                                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", 0,
                                 KEY_READ, &h),
              ERROR_SUCCESS);
    // Presetting 99 keeps a call that leaves subKeys untouched from passing as zero.
    DWORD subKeys = 99;
    EXPECT_EQ(m->Reg().QueryInfoKey(h, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    m->Reg().CloseKey(h);
}

}  // namespace
