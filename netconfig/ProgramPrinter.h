#pragma once
// The program's printer object, as the forms toolkit keeps it: the installed printers by
// device name, and the current printer (the one the program's own printing uses). The
// current printer is Windows' default printer until the program chooses another one; the
// choice lasts for the program run on that machine and changes nothing in Windows.

#include <optional>
#include <string>
#include <vector>

namespace netconfig::ProgramPrinter {

// The device names of the installed printers, in the order of the registry's printers key
// (each printer's "Name" value, else its key's name). Empty when none is installed.
std::vector<std::string> Installed();

// The device name of the current printer; nullopt when there is none (no printer
// installed, or Windows' default printer is not one of them and none was chosen). Windows'
// default printer is found among the installed ones without regard to case, and comes back
// as the installed printer spells it.
std::optional<std::string> Current();

// Makes the first installed printer whose device name equals `deviceName` (exact case)
// the current printer. False, and nothing changes, when no printer has that name.
bool Select(const std::string& deviceName);

}  // namespace netconfig::ProgramPrinter
