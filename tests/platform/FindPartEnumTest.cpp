/*
 * Checks window-title search over a simulated desktop. Each parameterized case starts a fresh
 * TestMachine, places six windows with PlaceDesktop, calls FindWindowPart and compares the title
 * of the returned handle through TitleOf, where handle 0 reads as "(none)". The ActivateWindowPart
 * tests place a target window below a foreground window. They then check the returned handle,
 * which window is in front, whether the target is still minimized, and how many SW_RESTORE entries
 * the machine journal holds. Windows are always placed after the machine is created, and the
 * journal is read after the call.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/modFindPartEnum.h"
#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"
#include "winsys/WinUser.h"

using namespace platform::modFindPartEnum;
using testing_support::TestMachine;

namespace {

// Returns "(none)" for handle 0 so expectations can name a miss as a title. The 512-byte buffer
// holds the 260-character long title whole, so a match on it compares equal to kLongTitle.
std::string TitleOf(winsys::HWND window) {
    if (window == 0) {
        return "(none)";
    }
    char buffer[512];
    const int length = winsys::GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// Windows from the bottom of the Z order to its top: the last one placed is the first that
// EnumWindows reports.
const std::string kLongTitle = std::string(250, 'a') + "XYZ1234567";  // 260 characters

// Enumeration runs from the last window placed: untitled, Notepad, the long title, Hidden, home,
// Report. The third field is visibility, as the visibleOnly cases show. For example, "- Wendaro"
// with exact case and hidden windows counted reaches Hidden before Report. With visibleOnly set,
// Hidden is skipped and home fails on case, which leaves Report.
void PlaceDesktop() {
    (void)winsys::PlaceWindow({"C", "Report.wdo - Wendaro", true, false, 1});
    (void)winsys::PlaceWindow({"C", "home.wdo - wendaro", true, false, 1});
    (void)winsys::PlaceWindow({"C", "Hidden.wdo - Wendaro", false, false, 1});
    (void)winsys::PlaceWindow({"C", kLongTitle, true, false, 1});
    (void)winsys::PlaceWindow({"C", "Untitled - Notepad", true, false, 1});
    (void)winsys::PlaceWindow({"C", "", true, false, 1});
}

// One search: the text, one of the kTitle modes, whether case must match, whether hidden windows
// are skipped, and the title of the window expected back.
struct SearchCase {
    std::string text;
    std::int32_t mode;
    bool exactCase;
    bool visibleOnly;
    std::string expectedTitle;
};

// gtest calls this to name a failing parameter. The text is cut to 40 characters so the
// 255-character case stays readable.
void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << "\"" << c.text.substr(0, 40) << "\" mode " << c.mode << (c.exactCase ? " exact" : "")
         << (c.visibleOnly ? " visible only" : "");
}

class FindWindowPartTest : public testing::TestWithParam<SearchCase> {};

}  // namespace

// Each case builds its own machine, so windows from one case never appear in another.
TEST_P(FindWindowPartTest, FindsTheFirstMatchingTitleInZOrder) {
    const SearchCase& c = GetParam();
    TestMachine m("xp");
    PlaceDesktop();
    EXPECT_EQ(TitleOf(FindWindowPart(c.text, c.mode, c.exactCase, c.visibleOnly)), c.expectedTitle);
}

// The long title is 250 'a' followed by "XYZ1234567", so its first 255 characters end in "XYZ12".
// That is why "XYZ12" is found and "XYZ123" is not. "Notepad" only occurs at the end of "Untitled
// - Notepad", so it fails kTitleBegins. Mode 3 finds nothing even though a title begins with the
// text.
INSTANTIATE_TEST_SUITE_P(
    Titles, FindWindowPartTest,
    testing::Values(
        // Exact case passes over the lower-case product name and, when hidden windows
        // count, finds the hidden copy that lies above the visible one.
        SearchCase{"- Wendaro", kTitleContains, true, false, "Hidden.wdo - Wendaro"},
        SearchCase{"- Wendaro", kTitleContains, true, true, "Report.wdo - Wendaro"},
        SearchCase{"- WENDARO", kTitleContains, false, true, "home.wdo - wendaro"},
        SearchCase{"- wendaro", kTitleContains, false, false, "Hidden.wdo - Wendaro"},
        SearchCase{"- WENDARO", kTitleContains, true, false, "(none)"},
        SearchCase{"untitled", kTitleBegins, false, false, "Untitled - Notepad"},
        SearchCase{"Notepad", kTitleBegins, false, false, "(none)"},
        SearchCase{"Report.wdo - Wendaro", kTitleEquals, true, false, "Report.wdo - Wendaro"},
        SearchCase{"Report.wdo", kTitleEquals, true, false, "(none)"},
        // Windows without a title never match: an empty text equals no title, and begins
        // or is contained in the first title there is.
        SearchCase{"", kTitleEquals, false, false, "(none)"},
        SearchCase{"", kTitleBegins, false, false, "Untitled - Notepad"},
        SearchCase{"", kTitleContains, true, false, "Untitled - Notepad"},
        // Only the first 255 characters of a title take part.
        SearchCase{"XYZ12", kTitleContains, true, false, kLongTitle},
        SearchCase{"XYZ123", kTitleContains, true, false, "(none)"},
        SearchCase{kLongTitle.substr(0, 255), kTitleEquals, true, false, kLongTitle},
        SearchCase{"Untitled", 3, true, false, "(none)"}));

TEST(ActivateWindowPart, RestoresAMinimizedWindowAndBringsItToTheFront) {
    struct Case {
        bool minimized;
        bool restored;
    };
    // A minimized target must be restored exactly once; a target that is not minimized must not be
    // restored at all.
    const Case cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        TestMachine m("xp");
        const winsys::HWND first =
            winsys::PlaceWindow({"ThunderRT6FormDC", "Office.wdo - Wendaro", true, c.minimized, 1});
        const winsys::HWND front = winsys::PlaceWindow({"Notepad", "notes", true, false, 1});
        // The target is not in front before the call, so the later check shows ActivateWindowPart
        // moved it there.
        ASSERT_EQ(winsys::GetForegroundWindow(), front);

        EXPECT_EQ(ActivateWindowPart("- Wendaro", kTitleContains, true), first);
        EXPECT_FALSE(winsys::IsIconic(first));
        EXPECT_EQ(winsys::GetForegroundWindow(), first);
        int restores = 0;
        // Each bool adds 0 or 1, counting ShowWindow entries whose command is SW_RESTORE.
        for (const auto& entry : winsys::ReadJournal(m.Get())) {
            restores += entry.event == "ShowWindow" && entry.Get("command") == "SW_RESTORE";
        }
        EXPECT_EQ(restores, c.restored ? 1 : 0);
    }
}

// The only title containing the text belongs to a hidden, minimized window. The call returns 0,
// the front window stays in front, and the empty journal shows no window call was made.
TEST(ActivateWindowPart, LeavesEverythingAloneWhenNothingMatches) {
    TestMachine m("xp");
    (void)winsys::PlaceWindow({"C", "Hidden - Wendaro", false, true, 1});
    const winsys::HWND front = winsys::PlaceWindow({"Notepad", "notes", true, false, 1});
    EXPECT_EQ(ActivateWindowPart("- Wendaro", kTitleContains, true), 0u);
    EXPECT_EQ(winsys::GetForegroundWindow(), front);
    EXPECT_TRUE(winsys::ReadJournal(m.Get()).empty());
}
