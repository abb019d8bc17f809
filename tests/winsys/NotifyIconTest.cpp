/*
 * Checks how the emulated shell reports its version and accepts notification-area icons on each
 * machine template. ShellMajorVersion follows the version resource of the shell file, so the tests
 * shape that resource with SetFileVersionResource and SetFileVersionNumber and read it back
 * through the version-information calls. The icon tests build records with Record, pass them to
 * Shell_NotifyIconA, then compare the return value, ListNotifyIcons and the Shell_NotifyIcon
 * journal entries. Each TestMachine starts a fresh machine, which is why every looped case expects
 * exactly one journal entry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Journal.h"
#include "winsys/NotifyIcon.h"

using namespace winsys;
using testing_support::TestMachine;
using testing_support::WriteFile;

namespace {

// Builds a record for icon id 1 with a message, an icon and a tip; the callback message is WM_USER
// + 1, that is 0x401. cbSize is taken as given, so tests can pass sizes the shell must refuse, and
// the tip is cut to fit szTip.
NOTIFYICONDATAA Record(HWND window, DWORD size, const char* tip = "Wendaro") {
    NOTIFYICONDATAA data;
    data.cbSize = size;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_USER + 1;
    std::strncpy(data.szTip, tip, sizeof data.szTip - 1);
    return data;
}

}  // namespace

TEST(ShellVersion, EachTemplateCarriesTheShellOfItsWindows) {
    const std::pair<const char*, int> cases[] = {{"95", 4},     {"98", 4},   {"me", 5},
                                                 {"nt4", 4},    {"2000", 5}, {"xp", 6},
                                                 {"xphome", 6}, {"2003", 6}};
    for (const auto& [name, major] : cases) {
        TestMachine m(name);
        // The machine name is streamed so that a failing case says which template it was.
        EXPECT_EQ(ShellMajorVersion(), major) << name;
    }
}

TEST(ShellVersion, FixedFileInformationComesFromTheFileVersionNumber) {
    TestMachine m("xp");
    const std::string file = "C:\\Tools\\tool.dll";
    WriteFile(m.HostPath(file), "x");
    // A resource with one translation and one string but no file version number yet.
    SetFileVersionResource(file, {{0x0409, 0x04B0}}, {{"040904B0\\ProductVersion", "1.0"}});

    DWORD handle = 0;
    // The first call gives the size of the block for the resource as it stands now, and fills the
    // handle passed on to the read.
    std::vector<char> block(GetFileVersionInfoSizeA(file.c_str(), &handle));
    ASSERT_TRUE(
        GetFileVersionInfoA(file.c_str(), handle, static_cast<DWORD>(block.size()), block.data()));
    const void* fixed = nullptr;
    unsigned length = 0;
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\", &fixed, &length))
        << "a resource without a file version number has no fixed information";

    // Packs into MS = (5 << 16) | 1 and LS = (2600 << 16) | 77, which the checks below expect.
    SetFileVersionNumber(file, "5.1.2600.77");
    // The resource has changed, so the size is asked for again before rereading.
    block.assign(GetFileVersionInfoSizeA(file.c_str(), &handle), '\0');
    ASSERT_TRUE(
        GetFileVersionInfoA(file.c_str(), handle, static_cast<DWORD>(block.size()), block.data()));
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &fixed, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, fixed, sizeof info);
    // The fixed-information signature, showing that the block really starts a VS_FIXEDFILEINFO.
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(info.dwFileVersionMS, (5u << 16) | 1u);
    EXPECT_EQ(info.dwFileVersionLS, (2600u << 16) | 77u);
    // The strings are still there behind the fixed information.
    const void* text = nullptr;
    ASSERT_TRUE(
        VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\ProductVersion", &text, &length));
    EXPECT_STREQ(static_cast<const char*>(text), "1.0");
}

TEST(ShellVersion, AMissingOrMalformedShellGivesVersionZero) {
    TestMachine m("xp");
    const std::string shell = "C:\\WINDOWS\\system32\\SHELL32.DLL";
    // Each string breaks the dotted form: a part that is not a number, a part too wide for the 16
    // bits each part is packed into above, five parts, or nothing at all.
    for (const char* bad : {"6.x", "70000.0", "6.0.0.0.1", ""}) {
        SetFileVersionNumber(shell, bad);
        EXPECT_EQ(ShellMajorVersion(), 0) << bad;
    }
    // A single part is enough: "6" gives major version 6.
    SetFileVersionNumber(shell, "6");
    EXPECT_EQ(ShellMajorVersion(), 6);
    // With the shell file gone there is no resource to read, so the version falls back to 0.
    std::filesystem::remove(m.HostPath(shell));
    EXPECT_EQ(ShellMajorVersion(), 0);
}

TEST(NotifyIcon, TheShellTakesOnlyTheRecordSizesItKnows) {
    struct Case {
        const char* machine;
        DWORD size;
        bool accepted;
    };
    // 98 accepts only 88; 2000 also accepts 488; xp also accepts 504. A size outside these, or 0,
    // is refused even on xp.
    const Case cases[] = {
        {"98", 88, true},    {"98", 488, false},   {"98", 504, false}, {"2000", 88, true},
        {"2000", 488, true}, {"2000", 504, false}, {"xp", 88, true},   {"xp", 488, true},
        {"xp", 504, true},   {"xp", 100, false},   {"xp", 0, false},
    };
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        // A new window for each case, since each case starts a new machine and an add must name a
        // window that exists (see the last test).
        const HWND window = CreateProgramWindow({"WdoSysTrayClass", "Tray", false, false, 1});
        const NOTIFYICONDATAA data = Record(window, c.size);
        EXPECT_EQ(Shell_NotifyIconA(NIM_ADD, &data) != FALSE, c.accepted)
            << c.machine << " " << c.size;
        EXPECT_EQ(ListNotifyIcons().size(), c.accepted ? 1u : 0u) << c.machine << " " << c.size;
        if (!c.accepted) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
        // Refused adds are journaled as well, with the size as passed and result 87, the number of
        // ERROR_INVALID_PARAMETER.
        const auto entries = m.JournalEntries("Shell_NotifyIcon");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Get("size"), std::to_string(c.size));
        EXPECT_EQ(entries[0].Get("result"), c.accepted ? "0" : "87");
    }
}

TEST(NotifyIcon, AddAndDeleteAreJournaledAndChangeTheNotificationArea) {
    TestMachine m("xp");
    const HWND window = CreateProgramWindow({"WdoSysTrayClass", "Tray", false, false, 1});
    // Size 504, which xp accepts according to the table above.
    const NOTIFYICONDATAA data = Record(window, 504);

    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    auto icons = ListNotifyIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].window, window);
    EXPECT_EQ(icons[0].id, 1u);
    EXPECT_EQ(icons[0].callbackMessage, 0x401u);
    EXPECT_EQ(icons[0].tip, "Wendaro");

    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data)) << "the same icon twice";
    // A change touches only the parts its flags name.
    NOTIFYICONDATAA change = Record(window, 504, "Changed");
    change.uFlags = NIF_TIP;
    change.uCallbackMessage = 0x999;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &change));
    ASSERT_EQ(ListNotifyIcons().size(), 1u);
    EXPECT_EQ(ListNotifyIcons()[0].tip, "Changed");
    // Unchanged, because the change's flags name only NIF_TIP, so its callback 0x999 is ignored.
    EXPECT_EQ(ListNotifyIcons()[0].callbackMessage, 0x401u);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
    EXPECT_TRUE(ListNotifyIcons().empty());
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &data)) << "an icon that is gone";

    const auto entries = m.JournalEntries("Shell_NotifyIcon");
    // Five calls leave five entries, failures included, in call order.
    ASSERT_EQ(entries.size(), 5u);
    const std::pair<const char*, const char*> expected[] = {{"NIM_ADD", "0"},
                                                            {"NIM_ADD", "87"},
                                                            {"NIM_MODIFY", "0"},
                                                            {"NIM_DELETE", "0"},
                                                            {"NIM_DELETE", "87"}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Get("message"), expected[i].first) << i;
        EXPECT_EQ(entries[i].Get("result"), expected[i].second) << i;
        // Only the modify, entry 2, carried the new tip; both deletes pass `data`, whose tip is
        // still the original.
        EXPECT_EQ(entries[i].Get("tip"), i == 2 ? "Changed" : "Wendaro") << i;
        EXPECT_EQ(entries[i].Get("id"), "1") << i;
    }
}

TEST(NotifyIcon, TheFirstFormCarriesATipOfSixtyFourCharactersAndNeedsAWindow) {
    TestMachine m("98");
    const HWND window = CreateProgramWindow({"WdoSysTrayClass", "Tray", false, false, 1});
    const std::string longTip(100, 't');
    // A 100-character tip, of which the first form keeps only 64.
    const NOTIFYICONDATAA data = Record(window, 88, longTip.c_str());
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    ASSERT_EQ(ListNotifyIcons().size(), 1u);
    EXPECT_EQ(ListNotifyIcons()[0].tip, std::string(64, 't'));

    // A handle 4000 past the created window, which names no window on this machine.
    const NOTIFYICONDATAA orphan = Record(window + 4000, 88);
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &orphan));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The failed add leaves the first icon in place.
    EXPECT_EQ(ListNotifyIcons().size(), 1u);
}
