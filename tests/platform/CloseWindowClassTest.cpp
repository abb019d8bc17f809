/*
 * Tests CloseWindowClass and IsWindowClassOpen on a simulated machine. There, winsys::PlaceWindow
 * creates a window of a class that closes after a given number of close requests, with 0 meaning
 * never. RecordingWait fills a WindowCloseWait with a time limit, a pause, an event-pump hook and
 * a pointer hook, and counts what the procedure does with them. CloseRequests counts WM_CLOSE
 * entries in the machine's journal. The cases cover several windows, a timeout, a window that
 * closes while events are pumped, an exception from the pump, and the program-wide default wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"
#include "winsys/WinUser.h"

using namespace std::chrono_literals;
using platform::modUtilities::CloseWindowClass;
using platform::modUtilities::IsWindowClassOpen;
using platform::modUtilities::WindowCloseWait;
using testing_support::TestMachine;

namespace {

// A wait that records what the procedure did with the event pump and the mouse pointer.
class RecordingWait {
public:
    // The 1 ms pause keeps polling fast. The 2 s default limit is well beyond what the closing
    // cases need.
    explicit RecordingWait(std::chrono::milliseconds limit = 2s) {
        wait.limit = limit;
        wait.pause = 1ms;
        // The count is raised before onPump runs, so a hook that checks pumps == 3 acts during the
        // third pump.
        wait.doEvents = [this] {
            ++pumps;
            if (onPump) {
                onPump();
            }
        };
        // Every pointer change is recorded. {true, false} means busy was set once and restored
        // once.
        wait.busyPointer = [this](bool busy) { pointer.push_back(busy); };
    }

    WindowCloseWait wait;
    int pumps = 0;
    std::vector<bool> pointer;
    std::function<void()> onPump;
};

// Counts requests to every window on the machine, not only to windows of one class.
int CloseRequests(winsys::Machine& machine) {
    int count = 0;
    for (const auto& entry : winsys::ReadJournal(machine)) {
        count += entry.event == "WM_CLOSE" ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST(CloseWindowClass, ClosesWindowsThatAnswerAfterSomeRequests) {
    struct Case {
        std::vector<int> closeAfter;  // one window of the class per entry
        int expectedRequests;
    };
    // Expected requests are the sum of the closeAfter values, for example 3 + 1 = 4 for two
    // windows. One pump is expected per request.
    const Case cases[] = {
        {{}, 0},      // no window: returns at once
        {{1}, 1},     // closes at once
        {{2}, 2},     // closes after two requests
        {{1, 1}, 2},  // two windows, one request each
        {{3, 1}, 4},  // the topmost takes one, the other three
    };
    for (const auto& c : cases) {
        TestMachine m("xp");
        // A window of another class, which must survive the closing.
        const winsys::HWND other = winsys::PlaceWindow({"Notepad", "notes", true, false, 1});
        for (int answer : c.closeAfter) {
            (void)winsys::PlaceWindow({"IEFrame", "Browser", true, false, answer});
        }
        RecordingWait recording;
        EXPECT_TRUE(CloseWindowClass("IEFrame", recording.wait));
        EXPECT_FALSE(IsWindowClassOpen("IEFrame"));
        EXPECT_TRUE(winsys::IsWindow(other));
        EXPECT_EQ(CloseRequests(m.Get()), c.expectedRequests);
        EXPECT_EQ(recording.pumps, c.expectedRequests);
        EXPECT_EQ(recording.pointer, (std::vector<bool>{true, false}));
    }
}

// With a 50 ms limit, the call must wait at least that long. The 5 s bound catches a wait that
// ignores the limit, and a warning naming the class must be logged.
TEST(CloseWindowClass, GivesUpOnAWindowThatNeverCloses) {
    TestMachine m("xp");
    const winsys::HWND stubborn = winsys::PlaceWindow({"OpWindow", "Opera", true, false, 0});
    RecordingWait recording(50ms);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CloseWindowClass("OpWindow", recording.wait));
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_GE(elapsed, 50ms);
    EXPECT_LT(elapsed, 5s);
    EXPECT_TRUE(winsys::IsWindow(stubborn));
    EXPECT_GE(CloseRequests(m.Get()), 1);
    EXPECT_GE(recording.pumps, 1);
    EXPECT_EQ(recording.pointer, (std::vector<bool>{true, false}));
    EXPECT_FALSE(testing_support::LogTexts(m, "Warning", "OpWindow").empty());
}

TEST(CloseWindowClass, TheProgramsOwnEventsMayCloseTheWindow) {
    // A browser that asks its user a question first: the answer comes while events run.
    TestMachine m("xp");
    const winsys::HWND asking =
        winsys::PlaceWindow({"MozillaWindowClass", "Mozilla", true, false, 0});
    RecordingWait recording;
    // Destroying the window during the third pump ends the wait with success, and no further pumps
    // follow.
    recording.onPump = [&] {
        if (recording.pumps == 3) {
            (void)winsys::DestroyWindow(asking);
        }
    };
    EXPECT_TRUE(CloseWindowClass("MozillaWindowClass", recording.wait));
    EXPECT_EQ(recording.pumps, 3);
}

TEST(CloseWindowClass, AnErrorEndsTheWaitAndRestoresThePointer) {
    TestMachine m("xp");
    (void)winsys::PlaceWindow({"IEFrame", "Browser", true, false, 0});
    RecordingWait recording;
    // The pump throws on its first call. CloseWindowClass then reports failure rather than passing
    // the exception on, and still restores the pointer.
    recording.onPump = [] { throw std::runtime_error("event failed"); };
    EXPECT_FALSE(CloseWindowClass("IEFrame", recording.wait));
    EXPECT_EQ(recording.pumps, 1);
    EXPECT_EQ(recording.pointer, (std::vector<bool>{true, false}));
}

TEST(CloseWindowClass, UsesTheProgramsWaitWhenNoneIsGiven) {
    TestMachine m("xp");
    // The program-wide wait defaults to a 30 s limit. It is replaced with a 20 ms recording wait
    // and put back straight after the call, before any check, so the change does not leak into
    // other tests.
    const WindowCloseWait saved = platform::modUtilities::GetWindowCloseWait();
    EXPECT_EQ(saved.limit, 30s);
    RecordingWait recording(20ms);
    platform::modUtilities::SetWindowCloseWait(recording.wait);
    (void)winsys::PlaceWindow({"IEFrame", "Browser", true, false, 0});
    const bool closed = CloseWindowClass("IEFrame");
    platform::modUtilities::SetWindowCloseWait(saved);
    EXPECT_FALSE(closed);
    EXPECT_GE(recording.pumps, 1);
}

TEST(IsWindowClassOpen, FindsVisibleAndHiddenWindowsOfTheClass) {
    TestMachine m("xp");
    EXPECT_FALSE(IsWindowClassOpen("IEFrame"));
    (void)winsys::PlaceWindow({"ieframe", "hidden", false, false, 1});
    EXPECT_TRUE(IsWindowClassOpen("IEFrame"));
    EXPECT_FALSE(IsWindowClassOpen("IEFrame2"));
}
