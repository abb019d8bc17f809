/*
 * Tests window subclassing and ExitWindowsEx. SubclassedWindow creates a program window and puts
 * RecordingProc in front of its procedure. RecordingProc logs the query and end-of-session
 * messages into gSeen, answers the query with gSeen.queryAnswer, and passes everything else on to
 * gPrevious; tests set queryAnswer after SubclassedWindow has reset gSeen. ChildWithWindow forks a
 * process that creates a window, sends its handle back through a pipe and then waits on a second
 * pipe, so a window of another process of the same host can be queried. The WaitingChildProc test
 * checks that a message sent to a procedure that is still busy is answered at once.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/EndSession.h"
#include "winsys/Journal.h"
#include "winsys/Power.h"
#include "winsys/WindowProc.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

// What the procedures below saw, and what the next query answers.
struct Seen {
    // Each logged message with its wParam, in the order they arrived, so a refusal shows as the
    // query followed by WM_ENDSESSION with FALSE.
    std::vector<std::pair<UINT, WPARAM>> messages;
    // The lParam of each logged message, at the same index as in messages.
    std::vector<LPARAM> lParams;
    LRESULT queryAnswer = TRUE;
};
Seen gSeen;
// The procedure that was in place before RecordingProc, which receives every message RecordingProc
// does not log.
WNDPROC gPrevious = nullptr;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION) {
        gSeen.messages.emplace_back(message, wParam);
        gSeen.lParams.push_back(lParam);
        if (message == WM_QUERYENDSESSION) {
            return gSeen.queryAnswer;
        }
        return 0;
    }
    return CallWindowProcA(gPrevious, window, message, wParam, lParam);
}

HWND SubclassedWindow() {
    // gSeen is global and shared by all tests, so each new window starts it empty with the default
    // answer TRUE.
    gSeen = Seen{};
    const HWND window = CreateProgramWindow({"WdoSysTrayClass", "Tray", false, false, 1});
    // SetWindowLongA returns the procedure it replaced, which is what RecordingProc chains to.
    gPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
    return window;
}

}  // namespace

TEST(WindowProc, ProgramWindowsStartWithTheDefaultProcedureAndChainToIt) {
    TestMachine m("xp");
    const HWND window = SubclassedWindow();
    // A new program window starts with DefWindowProcA itself as its procedure.
    EXPECT_EQ(gPrevious, &DefWindowProcA);
    EXPECT_EQ(GetWindowLongA(window, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordingProc));
    // Unhandled messages reach the default procedure through the chain.
    EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), TRUE);
    // WM_USER (0x0400) is not logged, so it reaches DefWindowProcA, which answers 0.
    EXPECT_EQ(SendMessageA(window, 0x0400, 1, 2), 0);
    // Putting the previous procedure back returns the one that was set.
    EXPECT_EQ(SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gPrevious)),
              reinterpret_cast<LONG_PTR>(&RecordingProc));
    // The answer is set to FALSE only after the old procedure is back, so getting TRUE proves
    // RecordingProc is no longer called.
    gSeen.queryAnswer = FALSE;
    EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), TRUE) << "no longer subclassed";
}

// Each failing subclass attempt returns 0 and sets the last error: access denied for another
// process's window, an invalid handle for a value offset so it names no window, and
// ERROR_INVALID_INDEX for index -16 on this process's own window.
TEST(WindowProc, OnlyWindowsOfThisProcessCanBeSubclassed) {
    TestMachine m("xp");
    const HWND other = PlaceWindow({"Notepad", "Untitled", true, false, 1});
    EXPECT_EQ(SetWindowLongA(other, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SetWindowLongA(other + 400, GWL_WNDPROC, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    const HWND own = CreateProgramWindow({"C", "own", false, false, 1});
    EXPECT_EQ(SetWindowLongA(own, -16, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST(EndSession, ARefusingProgramCancelsLogOffAndShutdownAndIsToldSo) {
    struct Case {
        const char* machine;
        unsigned flags;
        LPARAM lParam;
    };
    const Case cases[] = {{"xp", EWX_LOGOFF, ENDSESSION_LOGOFF},
                          {"98", EWX_SHUTDOWN, 0},
                          {"2000", EWX_REBOOT | EWX_FORCEIFHUNG, 0}};
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        if (m->IsNtFamily()) {
            // On NT-family machines the shutdown privilege is enabled in this process's token
            // first; the later test shows a shutdown without it failing with
            // ERROR_PRIVILEGE_NOT_HELD.
            HANDLE token = 0;
            ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
            TOKEN_PRIVILEGES privileges;
            privileges.PrivilegeCount = 1;
            ASSERT_TRUE(
                LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid));
            privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
        }
        const HWND window = SubclassedWindow();
        gSeen.queryAnswer = FALSE;

        // A refusal makes the call fail with ERROR_CANCELLED, and the window that refused still
        // gets WM_ENDSESSION with FALSE.
        EXPECT_FALSE(ExitWindowsEx(c.flags, 0)) << c.machine;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
        const std::vector<std::pair<UINT, WPARAM>> refused = {{WM_QUERYENDSESSION, 0},
                                                              {WM_ENDSESSION, FALSE}};
        EXPECT_EQ(gSeen.messages, refused) << c.machine;
        // Both messages carry the same lParam: ENDSESSION_LOGOFF for a log off, 0 for a shutdown
        // or reboot.
        EXPECT_EQ(gSeen.lParams, (std::vector<LPARAM>{c.lParam, c.lParam}));
        auto exits = m.JournalEntries("ExitWindowsEx");
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(exits[0].Get("result"), "1223");
        // The journal keeps one entry for the query, with the answer given and the window's class.
        auto queries = m.JournalEntries("WM_QUERYENDSESSION");
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0].Get("answer"), "0");
        EXPECT_EQ(queries[0].Get("class"), "WdoSysTrayClass");

        // Agreeing, the session ends and the program hears that it does.
        gSeen = Seen{};
        EXPECT_TRUE(ExitWindowsEx(c.flags, 0)) << c.machine;
        const std::vector<std::pair<UINT, WPARAM>> ended = {{WM_QUERYENDSESSION, 0},
                                                            {WM_ENDSESSION, TRUE}};
        EXPECT_EQ(gSeen.messages, ended) << c.machine;
        // Journal entries build up on the machine, so the second ExitWindowsEx call is at index 1,
        // with result 0.
        exits = m.JournalEntries("ExitWindowsEx");
        ASSERT_EQ(exits.size(), 2u);
        EXPECT_EQ(exits[1].Get("result"), "0");
        (void)DestroyWindow(window);
    }
}

// EWX_FORCE ends the session without asking any window, and on XP a shutdown without the privilege
// fails with ERROR_PRIVILEGE_NOT_HELD before any window is asked, so the refusing answer set here
// is never read.
TEST(EndSession, AForcedRequestAndARequestWithoutThePrivilegeAskNobody) {
    TestMachine m("xp");
    (void)SubclassedWindow();
    gSeen.queryAnswer = FALSE;
    EXPECT_TRUE(ExitWindowsEx(EWX_LOGOFF | EWX_FORCE, 0));
    EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
    EXPECT_TRUE(gSeen.messages.empty());
    EXPECT_TRUE(m.JournalEntries("WM_QUERYENDSESSION").empty());
}

// A window made by PlaceWindow, which this process cannot subclass, is sent no query, and the log
// off succeeds.
TEST(EndSession, OtherProgramsOfTheMachineAreNotAsked) {
    TestMachine m("xp");
    (void)PlaceWindow({"Notepad", "Untitled", true, false, 0});
    EXPECT_TRUE(ExitWindowsEx(EWX_LOGOFF, 0));
    EXPECT_TRUE(m.JournalEntries("WM_QUERYENDSESSION").empty());
}

namespace {

// Refuses every query and hands all other messages to the default procedure.
LRESULT RefusingChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION) {
        return FALSE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Another process of this host with one window (given `proc` as its procedure, when not
// null), alive until the object goes.
class ChildWithWindow {
public:
    // The child writes the handle only after creating the window and setting its procedure, so the
    // parent's blocking read returns once both are in place.
    explicit ChildWithWindow(WNDPROC proc) {
        EXPECT_EQ(::pipe(toParent_), 0);
        EXPECT_EQ(::pipe(toChild_), 0);
        child_ = ::fork();
        // In the child, the window stays alive until the parent writes to toChild_. The child then
        // leaves with _exit, so no atexit handlers or static destructors run in it.
        if (child_ == 0) {
            const HWND window = CreateProgramWindow({"ChildClass", "Child", false, false, 1});
            if (proc != nullptr) {
                (void)SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
            }
            (void)::write(toParent_[1], &window, sizeof window);
            char go = 0;
            (void)::read(toChild_[0], &go, 1);
            ::_exit(0);
        }
        EXPECT_EQ(::read(toParent_[0], &window_, sizeof window_),
                  static_cast<ssize_t>(sizeof window_));
    }
    // Lets the child exit, waits for it, and only then closes all four pipe ends; the child's
    // window goes with it.
    ~ChildWithWindow() {
        (void)::write(toChild_[1], "x", 1);
        int status = 0;
        EXPECT_EQ(::waitpid(child_, &status, 0), child_);
        for (int fd : {toParent_[0], toParent_[1], toChild_[0], toChild_[1]}) {
            ::close(fd);
        }
    }
    ChildWithWindow(const ChildWithWindow&) = delete;
    ChildWithWindow& operator=(const ChildWithWindow&) = delete;
    HWND Window() const { return window_; }

private:
    // Carries the window handle from the child to the parent.
    int toParent_[2] = {-1, -1};
    // The parent writes one byte here when the child may exit.
    int toChild_[2] = {-1, -1};
    pid_t child_ = -1;
    HWND window_ = 0;
};

}  // namespace

// The child's refusal cancels the log off, and a direct query to its window still gets its FALSE.
TEST(EndSession, AProgramInAnotherProcessOfThisHostIsAskedThere) {
    TestMachine m("xp");
    ChildWithWindow child(&RefusingChildProc);
    ASSERT_NE(child.Window(), 0u);
    EXPECT_FALSE(ExitWindowsEx(EWX_LOGOFF, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
    EXPECT_EQ(SendMessageA(child.Window(), WM_QUERYENDSESSION, 0, 0), FALSE);
}

namespace {

// In the child: kWaitForNext tells the parent that it is being handled, then waits (at most
// ten seconds) for kNext to have been handled meanwhile, as a procedure running a modal
// dialog waits for the user.
constexpr UINT kWaitForNext = 0x0401;
constexpr UINT kNext = 0x0402;
// Pipe on which the child reports that it has started handling kWaitForNext; it is opened before
// the fork, so both processes hold it.
int gStarted[2] = {-1, -1};
// Set when kNext is handled and read by the waiting loop.
std::atomic<bool> gNextHandled{false};

LRESULT WaitingChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kWaitForNext) {
        (void)::write(gStarted[1], "s", 1);
        // Checks every 10 ms, at most 1000 times, which is ten seconds at most.
        for (int i = 0; i < 1000 && !gNextHandled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Answers 1 only if kNext was handled during the wait, which the parent expects from the
        // first message.
        return gNextHandled ? 1 : 0;
    }
    if (message == kNext) {
        gNextHandled = true;
        return 42;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// A message sent while the procedure still handles an earlier one is answered at once, as
// Windows hands it to the modal loop the earlier one runs: a query of the end of the session
// must not wait for a dialog the user left open.
TEST(WindowProc, AMessageIsAnsweredWhileAnEarlierOneIsStillBeingHandled) {
    TestMachine m("xp");
    // Opened before ChildWithWindow forks, so that the child inherits the pipe.
    ASSERT_EQ(::pipe(gStarted), 0);
    {
        ChildWithWindow child(&WaitingChildProc);
        ASSERT_NE(child.Window(), 0u);
        LRESULT first = -1;
        // The first message is sent from a separate thread, because SendMessageA blocks there
        // until the child's wait ends.
        std::thread sender([&] { first = SendMessageA(child.Window(), kWaitForNext, 0, 0); });
        char started = 0;
        // Waits until the child is inside kWaitForNext, so that kNext is sent while the first
        // message is still being handled.
        ASSERT_EQ(::read(gStarted[0], &started, 1), 1);
        // kNext is answered with 42 right away, and handling it also ends the child's wait.
        EXPECT_EQ(SendMessageA(child.Window(), kNext, 0, 0), 42);
        sender.join();
        EXPECT_EQ(first, 1) << "the second message waited for the first to end";
    }
    // Closed after the inner block, by which time the child has been waited for.
    for (int fd : gStarted)
        ::close(fd);
}

// The child keeps the default procedure, which agrees to the query: the journal shows one query
// answered 1, and the log off succeeds.
TEST(EndSession, AProgramThatTakesNoMessagesLetsTheSessionEnd) {
    TestMachine m("xp");
    ChildWithWindow child(nullptr);
    ASSERT_NE(child.Window(), 0u);
    EXPECT_TRUE(ExitWindowsEx(EWX_LOGOFF, 0));
    const auto queries = m.JournalEntries("WM_QUERYENDSESSION");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].Get("answer"), "1");
}
