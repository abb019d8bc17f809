#include "netconfig/KXPrinter.h"

#include <cstdint>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "winsys/Printers.h"

namespace netconfig {

long KXPrinter::LastBufferWord(winsys::DWORD needed) {
    const long whole = static_cast<long>(needed / 4) + 3;
    switch (needed % 4) {
        case 3:
            return whole + 1;  // .75 rounds up
        case 2:
            return whole % 2 == 0 ? whole : whole + 1;  // .5 goes to the even one
        default:
            return whole;  // .0 and .25
    }
}

long KXPrinter::SetPort(const std::string& PrinterName, const std::string& PortName) {
    winsys::HANDLE printer = 0;
    if (!OpenPrinterToChange(PrinterName, printer)) {
        return 0;
    }

    // A one-byte buffer only learns the size level 2 needs.
    winsys::BYTE probe[1] = {};
    winsys::DWORD needed = 0;
    winsys::GetPrinterA(printer, 2, probe, sizeof probe, &needed);

    // Words 0 to N, held in 64-bit units so that the record's pointers are aligned.
    const long lastWord = LastBufferWord(needed);
    std::vector<std::uint64_t> words((static_cast<std::size_t>(lastWord) + 1) * 4 / 8 + 1);
    auto* buffer = reinterpret_cast<winsys::BYTE*>(words.data());
    long result = 0;
    if (winsys::GetPrinterA(printer, 2, buffer, static_cast<winsys::DWORD>(4 * lastWord),
                            &needed)) {
        std::string port = PortName;  // NUL-terminated, alive until SetPrinterA has run
        reinterpret_cast<winsys::PRINTER_INFO_2A*>(buffer)->pPortName = port.data();
        result = winsys::SetPrinterA(printer, 2, buffer, 0);
    }
    winsys::ClosePrinter(printer);
    return result;
}

}  // namespace netconfig
