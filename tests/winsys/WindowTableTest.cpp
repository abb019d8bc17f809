/*
 * Tests the winsys window table through its Win32-style calls. Each test builds its own
 * TestMachine and places windows with PlaceWindow or CreateProgramWindow. It then checks z-order,
 * title copying, FindWindowA matching, WM_CLOSE handling, ShowWindow state, sharing across
 * processes, windows listed by a windows.ini template, and journaled broadcasts. ListWindows gives
 * the table's entries with their fields, and JournalEntries gives the recorded events to compare.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"
#include "winsys/WinUser.h"

using namespace winsys;
using testing_support::TestMachine;
using testing_support::WriteFile;

namespace {

// Collects each window's title in enumeration order, which the tests expect to be topmost first; a
// title is cut to 255 characters by the buffer.
std::vector<std::string> TitlesInZOrder() {
    std::vector<std::string> titles;
    (void)EnumWindows(
        [&](HWND window, LPARAM) {
            char buffer[256];
            // The returned length, not the terminator, sizes each string, so the text is exactly
            // what GetWindowTextA reports having copied.
            const int length = GetWindowTextA(window, buffer, sizeof buffer);
            titles.emplace_back(buffer, static_cast<std::size_t>(length));
            return TRUE;
        },
        0);
    return titles;
}

}  // namespace

TEST(WindowTable, NewWindowsGoOnTopAndEnumerationStopsWhenAsked) {
    TestMachine m("xp");
    (void)PlaceWindow({"Notepad", "first", true, false, 1});
    (void)PlaceWindow({"Notepad", "second", true, false, 1});
    const HWND third = PlaceWindow({"Notepad", "third", true, false, 1});

    // Each newly placed window goes on top, so enumeration lists them newest first, and the newest
    // one is foreground.
    EXPECT_EQ(TitlesInZOrder(), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(GetForegroundWindow(), third);

    int seen = 0;
    (void)EnumWindows(
        [&](HWND, LPARAM lParam) {
            EXPECT_EQ(lParam, 77);
            // First call: seen becomes 1, TRUE; second call: seen becomes 2, FALSE. Enumeration
            // must stop there even though a third window remains.
            return ++seen < 2 ? TRUE : FALSE;
        },
        77);
    EXPECT_EQ(seen, 2);
}

// GetWindowTextA copies at most maxCount-1 characters and always terminates. "Hello" with maxCount
// 5 gives "Hell" and 4; maxCount 1 gives "" and 0; the 303-character title in 256 gives 255 'x'.
TEST(WindowTable, GetWindowTextCopiesAtMostOneLessThanTheBuffer) {
    TestMachine m("xp");
    const std::string longTitle = std::string(300, 'x') + "END";
    const HWND shortWindow = PlaceWindow({"C", "Hello", true, false, 1});
    const HWND longWindow = PlaceWindow({"C", longTitle, true, false, 1});

    struct Case {
        HWND window;
        int maxCount;
        int expectedLength;
        std::string expectedText;
    };
    const Case cases[] = {
        {shortWindow, 256, 5, "Hello"},
        {shortWindow, 6, 5, "Hello"},
        {shortWindow, 5, 4, "Hell"},
        {shortWindow, 1, 0, ""},
        {longWindow, 256, 255, std::string(255, 'x')},
    };
    for (const auto& c : cases) {
        char buffer[512];
        // Filling with '#' makes a missing terminator show up as trailing '#' in the string built
        // from the buffer.
        std::memset(buffer, '#', sizeof buffer);
        const int length = GetWindowTextA(c.window, buffer, c.maxCount);
        EXPECT_EQ(length, c.expectedLength) << "maxCount " << c.maxCount;
        EXPECT_EQ(std::string(buffer), c.expectedText) << "maxCount " << c.maxCount;
    }

    char untouched[4] = {'#', '#', '#', '\0'};
    // With maxCount 0 nothing is written, not even a terminator, so the '#' bytes stay.
    EXPECT_EQ(GetWindowTextA(shortWindow, untouched, 0), 0);
    EXPECT_STREQ(untouched, "###");

    char buffer[16] = "junk";
    SetLastError(0);
    // An unknown handle returns 0 and sets ERROR_INVALID_WINDOW_HANDLE, and the buffer still ends
    // up empty rather than keeping "junk".
    EXPECT_EQ(GetWindowTextA(0x12345678, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_STREQ(buffer, "");
}

TEST(WindowTable, TitlesAreKeptExactly) {
    TestMachine m("xp");
    const HWND window = PlaceWindow({"C", "  padded  ", true, false, 1});
    // Blanks, a line break, a text shaped like a section header with keys, and quotes must all
    // come back byte for byte.
    const std::string titles[] = {
        "  padded  ",
        "first line\nsecond line",
        "x\n[0x00099990]\nClass=Forged\nTitle=forged",
        "\"quoted\"",
    };
    for (const auto& title : titles) {
        ASSERT_TRUE(SetWindowTextA(window, title.c_str()));
        char buffer[256];
        const int length = GetWindowTextA(window, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), title);
        // A title never adds a window of its own to the table.
        EXPECT_EQ(ListWindows().size(), 1u) << title;
    }
}

// FindWindowA compares class and title without regard to case and returns the topmost match,
// hidden windows included. A null argument matches anything, so two nulls give the newest window;
// a class and title that belong to different windows give 0.
TEST(WindowTable, FindWindowMatchesClassAndTitleWithoutRegardToCase) {
    TestMachine m("xp");
    const HWND hiddenIe = PlaceWindow({"IEFrame", "Start - Browser", false, false, 1});
    const HWND ie = PlaceWindow({"IEFrame", "News - Browser", true, false, 1});
    const HWND mozilla = PlaceWindow({"MozillaWindowClass", "Mail", true, false, 1});

    struct Case {
        const char* className;
        const char* title;
        HWND expected;
    };
    const Case cases[] = {
        {"IEFrame", nullptr, ie},                // topmost of the class
        {"ieframe", nullptr, ie},                // class without regard to case
        {nullptr, "start - browser", hiddenIe},  // hidden windows are found too
        {"IEFrame", "Start - Browser", hiddenIe},
        {"MozillaWindowClass", "News - Browser", 0},
        {nullptr, nullptr, mozilla},
        {"OpWindow", nullptr, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindWindowA(c.className, c.title), c.expected)
            << (c.className ? c.className : "(null)") << " / " << (c.title ? c.title : "(null)");
    }
}

TEST(WindowTable, CloseRequestsAreAnsweredAsEachWindowWasPlaced) {
    struct Case {
        int closeAfter;
        int requests;
        bool closed;
    };
    // The window closes on request number closeAfter: {2,1} is one request short, {2,2} closes,
    // and closeAfter 0 never closes, even after five requests.
    const Case cases[] = {
        {1, 1, true}, {2, 1, false}, {2, 2, true}, {3, 2, false}, {0, 5, false},
    };
    for (const auto& c : cases) {
        // A fresh machine for each case, so no window or journal entry carries over between cases.
        TestMachine m("xp");
        const HWND window = PlaceWindow({"IEFrame", "Browser", true, false, c.closeAfter});
        for (int i = 0; i < c.requests; ++i) {
            EXPECT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
        }
        EXPECT_EQ(IsWindow(window) == FALSE, c.closed)
            << "closeAfter " << c.closeAfter << ", requests " << c.requests;
        // Each posted WM_CLOSE is journaled; the last entry's "closed" is "1" only when that
        // request closed the window.
        const auto entries = m.JournalEntries("WM_CLOSE");
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(c.requests));
        EXPECT_EQ(entries.back().Get("class"), "IEFrame");
        EXPECT_EQ(entries.back().Get("closed"), c.closed ? "1" : "0");
    }
}

TEST(WindowTable, MessagesToAClosedWindowFail) {
    TestMachine m("xp");
    const HWND window = PlaceWindow({"OpWindow", "Opera", true, false, 1});
    // The closeAfter of 1 closes the window on this first request; every later call on the handle
    // fails.
    ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(SetForegroundWindow(window));
    EXPECT_FALSE(ShowWindow(window, SW_RESTORE));
}

TEST(WindowTable, ShowWindowChangesVisibilityAndMinimizedState) {
    struct Case {
        bool visible;
        bool minimized;
        int command;
        BOOL expectedResult;  // whether the window was visible before
        bool visibleAfter;
        bool minimizedAfter;
    };
    // ShowWindow returns the earlier visibility. SW_MINIMIZE keeps the window visible but
    // minimized. SW_SHOW leaves a minimized window minimized. SW_RESTORE and SW_SHOWNORMAL show
    // the window and clear the minimized state.
    const Case cases[] = {
        {true, true, SW_RESTORE, TRUE, true, false},
        {false, false, SW_SHOW, FALSE, true, false},
        {true, false, SW_HIDE, TRUE, false, false},
        {true, false, SW_MINIMIZE, TRUE, true, true},
        {false, true, SW_SHOWNORMAL, FALSE, true, false},
        {true, true, SW_SHOW, TRUE, true, true},
    };
    for (const auto& c : cases) {
        TestMachine m("xp");
        const HWND window = PlaceWindow({"C", "T", c.visible, c.minimized, 1});
        EXPECT_EQ(ShowWindow(window, c.command), c.expectedResult) << "command " << c.command;
        EXPECT_EQ(IsWindowVisible(window) != FALSE, c.visibleAfter) << "command " << c.command;
        EXPECT_EQ(IsIconic(window) != FALSE, c.minimizedAfter) << "command " << c.command;
    }
}

TEST(WindowTable, SetForegroundWindowBringsTheWindowToTheTop) {
    TestMachine m("xp");
    const HWND back = PlaceWindow({"C", "back", true, false, 1});
    (void)PlaceWindow({"C", "front", true, false, 1});

    // The window placed first is made foreground, which also moves it to the top of the z-order.
    ASSERT_TRUE(SetForegroundWindow(back));
    EXPECT_EQ(GetForegroundWindow(), back);
    EXPECT_EQ(TitlesInZOrder(), (std::vector<std::string>{"back", "front"}));
    // ListWindows follows the same order, and only the entry at index 0 carries the foreground
    // flag.
    const auto windows = ListWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_TRUE(windows[0].foreground);
    EXPECT_FALSE(windows[1].foreground);
}

TEST(WindowTable, TheProgramsOwnWindowsCountCloseRequestsButStay) {
    TestMachine m("xp");
    // A window of this process, made with closeAfter 1, still stays open after a WM_CLOSE; the
    // request is only counted in closeRequests, and only DestroyWindow removes it.
    const HWND own =
        CreateProgramWindow({"ThunderRT6FormDC", "Office.wdo - Wendaro", true, false, 1});
    EXPECT_TRUE(PostMessageA(own, WM_CLOSE, 0, 0));
    EXPECT_TRUE(IsWindow(own));
    const auto windows = ListWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].process, static_cast<long>(::getpid()));
    EXPECT_EQ(windows[0].closeRequests, 1);

    // An empty title is accepted and reads back as length 0.
    ASSERT_TRUE(SetWindowTextA(own, ""));
    char buffer[256];
    EXPECT_EQ(GetWindowTextA(own, buffer, sizeof buffer), 0);
    EXPECT_TRUE(DestroyWindow(own));
    EXPECT_FALSE(IsWindow(own));
}

TEST(WindowTable, IsSharedWithOtherProcessesAndForgetsTheirWindowsWhenTheyEnd) {
    TestMachine m("xp");
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    // The child makes a window, sends its handle through toParent, and blocks reading toChild
    // until the parent has checked the table.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const HWND window = CreateProgramWindow({"WdoSysTrayClass", "Tray", false, false, 1});
        (void)::write(toParent[1], &window, sizeof window);
        char go = 0;
        (void)::read(toChild[0], &go, 1);
        ::_exit(0);
    }
    HWND childWindow = 0;
    ASSERT_EQ(::read(toParent[0], &childWindow, sizeof childWindow),
              static_cast<ssize_t>(sizeof childWindow));
    // The parent sees the child's window, with the child's process id, through the shared table.
    EXPECT_EQ(FindWindowA("WdoSysTrayClass", nullptr), childWindow);
    const auto windows = ListWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].process, static_cast<long>(child));

    (void)::write(toChild[1], "x", 1);
    int status = 0;
    // Waiting for the child first ensures it has ended before checking that its window was dropped
    // from the table.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(FindWindowA("WdoSysTrayClass", nullptr), 0u);
    EXPECT_FALSE(IsWindow(childWindow));
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) {
        ::close(fd);
    }
}

TEST(WindowTable, WindowsListedByATemplateGetStableHandles) {
    TestMachine m("xp");
    // Each section of machine/windows.ini becomes a window, in file order. Browser has no Visible
    // key and is still expected visible; Editor sets Visible=0.
    WriteFile(m.Folder() / "machine" / "windows.ini",
              "; windows open when the machine starts\n"
              "[Browser]\nClass=IEFrame\nTitle=Home - Browser\nCloseAfter=0\n\n"
              "[Editor]\nClass=Notepad\nTitle=notes.txt - Notepad\nVisible=0\n");
    const auto first = ListWindows();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].className, "IEFrame");
    EXPECT_EQ(first[0].closeAfter, 0);
    EXPECT_TRUE(first[0].visible);
    EXPECT_FALSE(first[1].visible);
    EXPECT_NE(first[0].handle, first[1].handle);
    EXPECT_NE(first[0].handle, 0u);

    // A second listing reads the template again but must give each window the same nonzero handle
    // as the first.
    const auto second = ListWindows();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].handle, first[0].handle);
    EXPECT_EQ(second[1].handle, first[1].handle);
    // The template's window never closes.
    EXPECT_TRUE(PostMessageA(first[0].handle, WM_CLOSE, 0, 0));
    EXPECT_TRUE(IsWindow(first[0].handle));
}

TEST(WindowTable, BroadcastsAreJournaledWithTheirSection) {
    TestMachine m("xp");
    static const char kSection[] = "windows";
    // The section name passed in lParam is journaled with the broadcast; an lParam of 0 is
    // journaled with an empty section.
    EXPECT_NE(SendMessageA(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(kSection)),
              0);
    EXPECT_NE(SendMessageA(HWND_BROADCAST, WM_WININICHANGE, 0, 0), 0);
    const auto entries = m.JournalEntries("Broadcast");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Get("message"), "WM_WININICHANGE");
    EXPECT_EQ(entries[0].Get("section"), "windows");
    EXPECT_EQ(entries[1].Get("section"), "");
}
