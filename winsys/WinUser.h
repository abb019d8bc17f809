#pragma once
// Top-level windows of the current machine, shared by every process that uses it, and the
// messages the program sends them.
//
// The machine keeps one table of top-level windows in windows.ini (under LockState()):
// handle, class, title, visible, minimized, foreground, Z order (the order of the file,
// topmost first) and the owning process. A window owned by process 0 belongs to another
// program of the machine (a browser, say) and lives until it is closed; a window owned by a
// process of this host disappears when that process has ended. A template may list windows
// in its windows.ini; sections without a Handle get one the first time the table is read.
//
// WM_CLOSE to another program's window counts as one request; the window closes when the
// count reaches its CloseAfter number (1: at once), or never when CloseAfter is 0.
// The program's own windows only count the requests: the program decides about them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winsys/WinTypes.h"

namespace winsys {

using HWND = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT = unsigned;

constexpr HWND HWND_BROADCAST = 0xFFFF;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_SETTINGCHANGE = WM_WININICHANGE;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

constexpr LONG ERROR_INVALID_WINDOW_HANDLE = 1400;

// The name of a show command ("SW_SHOWMINIMIZED"), "" for an unknown one; for journals.
const char* ShowCommandName(int command);

// EnumWindows calls `callback` for each top-level window in Z order until it returns FALSE.
// The callback sees the windows as they were when the call began; it may call every other
// function here.
BOOL EnumWindows(const std::function<BOOL(HWND, LPARAM)>& callback, LPARAM lParam);
// Copies at most maxCount - 1 characters of the title and a NUL; returns the number of
// characters copied (0 for an unknown window, with ERROR_INVALID_WINDOW_HANDLE).
int GetWindowTextA(HWND window, char* buffer, int maxCount);
BOOL SetWindowTextA(HWND window, const char* text);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
// Returns whether the window was visible before the call.
BOOL ShowWindow(HWND window, int command);
// Makes the window the foreground window and puts it on top of the Z order.
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
// The topmost window whose class and title equal the given ones without regard to case; a
// null argument matches any. Hidden windows are found too.
HWND FindWindowA(const char* className, const char* windowName);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// HWND_BROADCAST with WM_WININICHANGE is journaled as a broadcast with the section text
// that lParam points to (a const char*, or 0 for none). A window of a program of this host
// answers through its window procedure (WindowProc.h); other programs' windows answer 0.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- Placing windows (templates, tests, the program's own windows) ---

struct WindowSpec {
    std::string className;
    std::string title;
    bool visible = true;
    bool minimized = false;
    // WM_CLOSE requests the window takes before it closes: 1 closes at once, 0 never.
    int closeAfter = 1;
};

// A window of another program of the machine, put on top of the Z order; a visible one
// becomes the foreground window.
HWND PlaceWindow(const WindowSpec& spec);
// A window of this process (the main window registers itself so); it disappears when the
// process ends or through DestroyWindow. Handles are never used twice on a machine: a
// window created later has a larger handle.
HWND CreateProgramWindow(const WindowSpec& spec);
// Removes a window of this process, or of another program of the machine.
BOOL DestroyWindow(HWND window);

struct WindowInfo {
    HWND handle = 0;
    std::string className;
    std::string title;
    bool visible = false;
    bool minimized = false;
    bool foreground = false;
    long process = 0;  // 0: another program of the machine
    int closeAfter = 1;
    int closeRequests = 0;  // WM_CLOSE requests received so far
};

// Every top-level window in Z order, topmost first (tools, tests).
std::vector<WindowInfo> ListWindows();

}  // namespace winsys
