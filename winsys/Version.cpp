/*
 * Fills a caller's version record from the current machine's identity, following the size the
 * caller sets. The size is checked first. The Ex fields are written only for the extended size, so
 * a caller asking for the plain record keeps its own values there.
 */
#include "winsys/Version.h"

#include <cstring>

#include "winsys/Machine.h"

namespace winsys {

BOOL GetVersionExA(OSVERSIONINFOEXA* info) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Machine& machine = CurrentMachine();
    const OsVersion& v = machine.Identity().version;
    DWORD size = info->dwOSVersionInfoSize;
    if (size != kOsVersionInfoSize && size != kOsVersionInfoExSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (size == kOsVersionInfoExSize && v.refusesExtendedRecord) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwMajorVersion = v.major;
    // For the packed build number below: major 4, minor 10 and build 2222 on that platform give
    // 0x040A08AE.
    info->dwMinorVersion = v.minor;
    // 95/98/ME keep the major and minor version in the high word of the build number.
    info->dwBuildNumber = v.platformId == VER_PLATFORM_WIN32_WINDOWS
                              ? ((v.major << 24) | (v.minor << 16) | (v.build & 0xFFFF))
                              : v.build;
    info->dwPlatformId = v.platformId;
    // Zeroing first and copying at most 127 bytes keeps the string terminated; a longer csdVersion
    // is cut at 127 characters.
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    std::strncpy(info->szCSDVersion, v.csdVersion.c_str(), sizeof info->szCSDVersion - 1);
    if (size == kOsVersionInfoExSize) {
        info->wServicePackMajor = v.servicePackMajor;
        info->wServicePackMinor = v.servicePackMinor;
        info->wSuiteMask = v.suiteMask;
        info->wProductType = v.productType;
        info->wReserved = 0;
    }
    return TRUE;
}

}  // namespace winsys
