#include "platform/OsVersionRecord.h"

namespace platform {

bool ReadOsVersionRecord(winsys::OSVERSIONINFOEXA& info) {
    info = {};
    info.dwOSVersionInfoSize = winsys::kOsVersionInfoExSize;
    if (winsys::GetVersionExA(&info) != winsys::FALSE) {
        return true;
    }
    // 95/98/ME and NT 4.0 before its fourth service pack know only the short record.
    info = {};
    info.dwOSVersionInfoSize = winsys::kOsVersionInfoSize;
    if (winsys::GetVersionExA(&info) != winsys::FALSE) {
        return true;
    }
    info = {};
    return false;
}

}  // namespace platform
