#pragma once
// The version record of the current machine.

#include "winsys/WinTypes.h"

namespace winsys {

// OSVERSIONINFO (size 148) and OSVERSIONINFOEX (size 156) in one record: the caller sets
// dwOSVersionInfoSize to say which one it asks for; the Ex fields are filled only for 156.
struct OSVERSIONINFOEXA {
    DWORD dwOSVersionInfoSize = 0;
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
    WORD wServicePackMajor = 0;
    WORD wServicePackMinor = 0;
    WORD wSuiteMask = 0;
    BYTE wProductType = 0;
    BYTE wReserved = 0;
};

constexpr DWORD kOsVersionInfoSize = 148;
constexpr DWORD kOsVersionInfoExSize = 156;

// FALSE with ERROR_INVALID_PARAMETER for an unknown size, and for 156 on a machine that
// refuses the extended record.
BOOL GetVersionExA(OSVERSIONINFOEXA* info);

}  // namespace winsys
