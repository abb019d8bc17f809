#pragma once
// Finding a top-level window by a part of its title, and bringing it to the front: how a
// second copy of the main program hands over to the first.
//
// One search at a time: the search state is the module's own while EnumWindows runs.

#include <cstdint>
#include <string>

#include "winsys/WinUser.h"

namespace platform::modFindPartEnum {

// Modes: how the title must hold the search text.
constexpr std::int32_t kTitleBegins = 0;
constexpr std::int32_t kTitleContains = 1;
constexpr std::int32_t kTitleEquals = 2;

// Searches visible windows only; a matching window is restored when minimized and made the
// foreground window. Returns its handle, or 0 when none matches.
winsys::HWND ActivateWindowPart(const std::string& text, std::int32_t mode, bool exactCase);

// Restores the window when minimized and makes it the foreground window.
void ActivateWindow(winsys::HWND window);

// The first window in Z order whose title (its first 255 characters) matches; windows
// without a title never match. With `exactCase` false text and titles compare in upper
// case. With `visibleOnly` hidden windows are passed over. 0 when none matches.
winsys::HWND FindWindowPart(const std::string& text, std::int32_t mode, bool exactCase,
                            bool visibleOnly);

// The EnumWindows callback of FindWindowPart: TRUE to go on, FALSE once a window matched.
// lParam is the visible-only flag.
winsys::BOOL EnumWindowsProc(winsys::HWND window, winsys::LPARAM lParam);

}  // namespace platform::modFindPartEnum
