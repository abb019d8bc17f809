#pragma once
// The default printer of Windows 95, 98 and ME as a printer attribute.
//
// On this family a program makes a printer the default one by storing a printer record
// (SetPrinterA, level 2 or 5) whose attributes hold PRINTER_ATTRIBUTE_DEFAULT. The spooler
// then names that printer in [windows] Device of WIN.INI ("name,driver,port") and takes the
// attribute from every other printer. The NT family ignores the attribute here: its default
// printer is chosen through WIN.INI alone.

#include <string>

#include "winsys/WinTypes.h"

namespace winsys::printers9x {

// Run by SetPrinterA after it has stored a record for the printer below `subKey` of the
// printers key, in this order. Both do nothing on the NT family or when the stored
// attributes lack PRINTER_ATTRIBUTE_DEFAULT.
//
// Names the printer in [windows] Device, flushed when the caller holds its WIN.INI writes.
// ERROR_SUCCESS, or the error of the write that failed: then WIN.INI is as it was, Windows
// keeps its default printer and the caller puts the record back, so that nothing changes.
[[nodiscard]] DWORD NameInWinIni(const std::string& subKey);
// Takes the attribute from every other printer. ERROR_SUCCESS, or ERROR_CANTWRITE when
// another printer cannot lose it: WIN.INI already names the new one.
[[nodiscard]] DWORD TakeFromOthers(const std::string& subKey);

}  // namespace winsys::printers9x
