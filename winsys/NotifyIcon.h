#pragma once
// The notification area of the taskbar: icons that programs add, change and delete through
// Shell_NotifyIconA, and the version of the shell that decides which record sizes it takes.
//
// The machine keeps the icons in notifyicons.ini (under LockState()), one section per icon
// (window handle and id), with its tip and callback message and the process that added it;
// an icon of a process that has ended is gone, as Windows drops it when the taskbar next
// looks. Every call is journaled as "Shell_NotifyIcon", a refused one too, so the journal
// shows what the shell saw.
//
// The shell takes the record sizes it knows: 88 bytes (the first form, a 64-character tip)
// from every shell, 488 bytes (balloon fields) from shell32.dll 5.0 on, 504 bytes (with the
// item GUID) from 6.0 on. Any other size is refused with ERROR_INVALID_PARAMETER.

#include <string>
#include <vector>

#include "winsys/WinTypes.h"
#include "winsys/WinUser.h"

namespace winsys {

using HICON = std::uint32_t;

struct GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};
};

// NOTIFYICONDATA, ANSI form, in its full 504-byte layout; cbSize tells the shell how much
// of it the caller knows.
struct NOTIFYICONDATAA {
    DWORD cbSize = 0;
    HWND hWnd = 0;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = 0;
    char szTip[128] = {};
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char szInfo[256] = {};
    UINT uTimeout = 0;  // also uVersion
    char szInfoTitle[64] = {};
    DWORD dwInfoFlags = 0;
    GUID guidItem;
};
static_assert(sizeof(NOTIFYICONDATAA) == 504, "NOTIFYICONDATAA has the Windows layout");

constexpr DWORD NOTIFYICONDATAA_V1_SIZE = 88;
constexpr DWORD NOTIFYICONDATAA_V2_SIZE = 488;
constexpr DWORD NOTIFYICONDATAA_V3_SIZE = 504;

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;

constexpr UINT WM_USER = 0x0400;
// Mouse messages the icon's callback carries in lParam.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;

// Adds, changes or deletes an icon. FALSE when the size is not one the machine's shell
// takes, the window does not exist, an added icon exists already or a changed or deleted
// one does not (last error ERROR_INVALID_PARAMETER, or ERROR_INVALID_WINDOW_HANDLE).
BOOL Shell_NotifyIconA(DWORD message, const NOTIFYICONDATAA* data);

// The major file version of the machine's shell32.dll (in its system folder); 0 when the
// file or its version information is missing.
int ShellMajorVersion();

struct NotifyIconInfo {
    HWND window = 0;
    UINT id = 0;
    UINT callbackMessage = 0;
    std::string tip;
    long process = 0;
};

// The icons in the notification area, in the order they were added (tools, tests).
std::vector<NotifyIconInfo> ListNotifyIcons();

}  // namespace winsys
