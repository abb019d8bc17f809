#pragma once
// The program's printer object, as the forms toolkit keeps it: the installed printers by
// device name, and the current printer (the one the program's own printing uses). The
// current printer is Windows' default printer until the program chooses another one; the
// choice lasts for the program run on that machine and changes nothing in Windows.

#include <optional>
#include <string>
#include <vector>

namespace netconfig::ProgramPrinter {

// An installed printer: its device name (its "Name" value, else its key's name) and the name
// of its key below the registry's printers key. The two differ for a printer kept under
// another key, as network printers are (\\SRV\Color under ",,SRV,Color").
struct InstalledPrinter {
    std::string name;
    std::string key;
};

// The installed printers, in the order of the registry's printers key. Empty when none is.
std::vector<InstalledPrinter> InstalledPrinters();

// Their device names, in the same order.
std::vector<std::string> Installed();

// The key name of the installed printer that `deviceName` names, found as Windows finds a
// printer: by its device name without regard to case, else by its key's name. nullopt
// when no installed printer has that name.
std::optional<std::string> KeyOf(const std::string& deviceName);

// The device name of the current printer; nullopt when there is none (no printer
// installed, or Windows' default printer is not one of them and none was chosen). Windows'
// default printer is found among the installed ones without regard to case, and comes back
// as the installed printer spells it.
std::optional<std::string> Current();

// Makes the first installed printer whose device name equals `deviceName` (exact case)
// the current printer. False, and nothing changes, when no printer has that name.
bool Select(const std::string& deviceName);

}  // namespace netconfig::ProgramPrinter
