#pragma once
// The end-of-session query: before the machine shuts down, restarts or logs the user off,
// Windows asks every top-level window whether the session may end (WM_QUERYENDSESSION),
// stops at the first window that refuses, and then tells the windows it asked whether the
// session ends after all (WM_ENDSESSION). ExitWindowsEx runs this for every request that is
// not forced (EWX_FORCE), after its privilege check; a refusal makes it fail with
// ERROR_CANCELLED.
//
// Only windows of programs of this host are asked (WindowProc.h): the other programs of the
// machine have nothing to keep. Journal entries "WM_QUERYENDSESSION" (window, class, answer)
// and "WM_ENDSESSION" (window, class, ending).

#include "winsys/WinUser.h"

namespace winsys {

constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_ENDSESSION = 0x0016;
// lParam of both messages: the user logs off (0: the machine shuts down or restarts).
constexpr LPARAM ENDSESSION_LOGOFF = static_cast<LPARAM>(0x80000000u);

constexpr LONG ERROR_CANCELLED = 1223;

// Asks the windows and tells them the outcome; true when the session may end.
bool QueryEndSession(bool logOff);

}  // namespace winsys
