#pragma once
// Window procedures of this process's windows (CreateProgramWindow), and the messages sent
// to them by SendMessageA, from this process or from another program of this host.
//
// A program window starts with DefWindowProcA as its procedure; SetWindowLongA with
// GWL_WNDPROC puts another in front and returns the previous one, which the new procedure
// passes unhandled messages to with CallWindowProcA. Windows of other processes cannot be
// subclassed (ERROR_ACCESS_DENIED).
//
// SendMessageA to a window of this process calls its procedure at once. SendMessageA to a
// window of another live process of this host hands the message (numbers only: wParam and
// lParam are not pointers here) to that process, whose procedure runs there and whose
// result comes back; only a process of the same user is heard. A process takes such
// messages once it has given one of its windows a
// procedure; its message dispatcher decides on which thread the procedure runs (a program
// with a toolkit runs it on its window thread). For a process that takes no messages, or
// does not answer within kCrossProcessSendTimeoutMs, the result is DefWindowProcA's and
// the last error ERROR_TIMEOUT.

#include <cstdint>
#include <functional>

#include "winsys/WinUser.h"

namespace winsys {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using LONG_PTR = std::intptr_t;

constexpr int GWL_WNDPROC = -4;
constexpr LONG ERROR_INVALID_INDEX = 1413;
constexpr LONG ERROR_TIMEOUT = 1460;

constexpr int kCrossProcessSendTimeoutMs = 120000;

// GWL_WNDPROC only: sets the window's procedure (a WNDPROC cast to LONG_PTR) and returns the
// previous one; 0 on failure (ERROR_INVALID_WINDOW_HANDLE, ERROR_ACCESS_DENIED for a window
// of another process, ERROR_INVALID_INDEX for another index).
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR newLong);
// GWL_WNDPROC only: the window's procedure (DefWindowProcA until one is set); 0 otherwise.
LONG_PTR GetWindowLongA(HWND window, int index);
LRESULT CallWindowProcA(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling: WM_QUERYENDSESSION gives TRUE (the window lets the session end),
// every other message 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs a window procedure call for a message that came from another process. The default
// runs it on the receiving thread; a toolkit program puts in one that runs it on its window
// thread and waits for it.
using MessageDispatcher = std::function<LRESULT(const std::function<LRESULT()>& call)>;
void SetMessageDispatcher(MessageDispatcher dispatcher);  // empty: the default

// For SendMessageA: delivers a message to a window of a process of this host. Returns true
// and the result when the window belongs to such a process (this one or another that is
// alive); false for windows of other programs of the machine (process 0).
bool DeliverToProgramWindow(const WindowInfo& window, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* result);

}  // namespace winsys
