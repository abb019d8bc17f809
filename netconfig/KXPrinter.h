#pragma once
// Gives an installed printer another port through the printer's own settings (level 2).
// Stateless; works the same on every Windows family.

#include <string>

#include "winsys/WinTypes.h"

namespace netconfig {

class KXPrinter {
public:
    // Not 0 when the printer took the port; 0 when it could not be opened (unknown printer,
    // a user who may not administer it), read or changed. Nothing is shown or logged.
    long SetPort(const std::string& PrinterName, const std::string& PortName);

    // The last index of the 32-bit words of the level 2 buffer for a record of `needed`
    // bytes: needed / 4 + 3, to the nearest whole number, halves to the even one. The call
    // is told 4 times that many bytes, which is always more than needed.
    static long LastBufferWord(winsys::DWORD needed);
};

}  // namespace netconfig
