// Finding and closing the top-level windows of a window class.

#include <exception>
#include <mutex>
#include <thread>

#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/WinUser.h"

namespace platform::modUtilities {

namespace {

// The process-wide default for CloseWindowClass. SetWindowCloseWait and GetWindowCloseWait copy it
// whole under the mutex, so a reader never sees a half-written wait.
struct WaitDefaults {
    std::mutex mutex;
    WindowCloseWait wait;
};
WaitDefaults& Defaults() {
    static WaitDefaults defaults;
    return defaults;
}

// Calls the pointer callback with true when built and with false when destroyed. The busy state is
// therefore cleared on every return, the timeout and the exception paths included. It keeps only a
// reference, so the callback must outlive it, as wait.busyPointer does here.
class BusyPointer {
public:
    explicit BusyPointer(const std::function<void(bool)>& pointer) : pointer_(pointer) {
        if (pointer_) {
            pointer_(true);
        }
    }
    ~BusyPointer() {
        if (pointer_) {
            pointer_(false);
        }
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    const std::function<void(bool)>& pointer_;
};

}  // namespace

bool IsWindowClassOpen(const std::string& className) {
    return winsys::FindWindowA(className.c_str(), nullptr) != 0;
}

void SetWindowCloseWait(const WindowCloseWait& wait) {
    std::lock_guard guard(Defaults().mutex);
    Defaults().wait = wait;
}

WindowCloseWait GetWindowCloseWait() {
    std::lock_guard guard(Defaults().mutex);
    return Defaults().wait;
}

bool CloseWindowClass(const std::string& className) {
    // Works on a copy of the defaults, so a SetWindowCloseWait made meanwhile leaves a close
    // already running unchanged.
    return CloseWindowClass(className, GetWindowCloseWait());
}

bool CloseWindowClass(const std::string& className, const WindowCloseWait& wait) {
    BusyPointer busy(wait.busyPointer);
    try {
        // The deadline is checked only after a close has been posted and the pause has passed.
        // With a zero limit, one WM_CLOSE is still sent, and the result is false if a window of
        // the class remains.
        const auto deadline = std::chrono::steady_clock::now() + wait.limit;
        winsys::HWND window = winsys::FindWindowA(className.c_str(), nullptr);
        // Each pass posts to whichever window of the class FindWindowA returns, so several windows
        // are closed one after another within the same limit.
        while (window != 0) {
            (void)winsys::PostMessageA(window, winsys::WM_CLOSE, 0, 0);
            if (wait.doEvents) {
                wait.doEvents();
            }
            if (wait.pause.count() > 0) {
                std::this_thread::sleep_for(wait.pause);
            }
            window = winsys::FindWindowA(className.c_str(), nullptr);
            // A window that asks its user a question, or hangs, would otherwise keep the
            // caller waiting for ever: past the limit the caller is told and moves on.
            if (window != 0 && std::chrono::steady_clock::now() >= deadline) {
                modLogging::LogMessage("modUtilities:CloseWindowClass - windows of class " +
                                           className + " did not close",
                                       modLogging::LOG_WARNING);
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        // An exception from the doEvents callback or from the sleep ends the wait with false and,
        // unlike the timeout, logs nothing.
        return false;
    }
}

}  // namespace platform::modUtilities
