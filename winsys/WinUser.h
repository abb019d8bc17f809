#pragma once
// Top-level windows of the current machine, shared by every process that uses it, and the
// messages the program sends them.

#include <cstdint>
#include <functional>
#include <string>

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
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// EnumWindows calls `callback` for each top-level window in Z order until it returns FALSE.
BOOL EnumWindows(const std::function<BOOL(HWND, LPARAM)>& callback, LPARAM lParam);
int GetWindowTextA(HWND window, char* buffer, int maxCount);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL SetForegroundWindow(HWND window);
HWND FindWindowA(const char* className, const char* windowName);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// HWND_BROADCAST with WM_WININICHANGE is journaled as a broadcast.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace winsys
