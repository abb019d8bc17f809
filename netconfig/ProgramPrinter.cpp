/*
 * Lists the printers in the registry's printers key, finds a printer's key from its device name,
 * and keeps the program's own choice of current printer for each machine folder in a static map
 * that a mutex guards. Every call reads the registry again, so the results follow printers as they
 * are added or removed. Current uses the stored choice while that printer is still installed.
 * Otherwise it falls back to Windows' default printer, matched against the installed printers
 * without regard to case. Select records only names that match an installed device name exactly,
 * and nothing is written back to Windows.
 */
#include "netconfig/ProgramPrinter.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/clsEasyRegistry.h"
#include "winsys/Ini.h"
#include "winsys/Machine.h"
#include "winsys/Text.h"

namespace netconfig::ProgramPrinter {

namespace {

constexpr const char* kPrintersKey =
    "\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers";

// The choice is per machine folder, so that a fresh machine starts with Windows' default.
std::mutex& ChoiceMutex() {
    // A function-local static is built on first use, so the mutex exists before any caller locks
    // it.
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, std::string>& Choices() {
    // Maps MachineKey() to the device name exactly as Select received it; entries are never
    // removed.
    static std::map<std::string, std::string> choices;
    return choices;
}
std::string MachineKey() {
    return winsys::CurrentMachine().Folder().string();
}

// Windows' default printer: the device name before the first "," of [windows] Device.
std::string WindowsDefaultPrinter() {
    char buffer[1024] = {};
    winsys::GetProfileStringA("windows", "Device", "", buffer, sizeof buffer);
    std::string device(buffer);
    // For "Office,winspool,Ne00:" this gives "Office"; with no comma, find returns npos and substr
    // keeps the whole string.
    return device.substr(0, device.find(','));
}

// Exact, case-sensitive match, unlike InstalledSpelling.
bool IsInstalled(const std::vector<std::string>& installed, const std::string& name) {
    for (const auto& printer : installed) {
        if (printer == name) {
            return true;
        }
    }
    return false;
}

// The installed printer that `name` names as Windows finds printers, without regard to case;
// its own spelling, so that the name matches the list of installed printers.
std::optional<std::string> InstalledSpelling(const std::vector<std::string>& installed,
                                             const std::string& name) {
    for (const auto& printer : installed) {
        if (winsys::EqualsNoCase(printer, name)) {
            return printer;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<InstalledPrinter> InstalledPrinters() {
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd(kPrintersKey);
    std::vector<InstalledPrinter> printers;
    // When the printers key cannot be opened, the result is an empty list rather than an error.
    if (registry.LastError() != 0) {
        return printers;
    }
    auto keys = registry.DirKey();
    if (!keys) {
        return printers;
    }
    for (const auto& key : *keys) {
        // When a printer's key cannot be entered or has no nonempty Name value, the device name
        // falls back to the key's own name.
        registry.Cd(std::string(kPrintersKey) + "\\" + key);
        std::string name = key;
        if (registry.LastError() == 0) {
            auto value = registry.ValueOf("Name");
            if (registry.LastError() == 0 && !value.text.empty()) {
                name = value.text;
            }
        }
        printers.push_back({name, key});
    }
    return printers;
}

std::vector<std::string> Installed() {
    std::vector<std::string> names;
    for (auto& printer : InstalledPrinters()) {
        names.push_back(std::move(printer.name));
    }
    return names;
}

std::optional<std::string> KeyOf(const std::string& deviceName) {
    const auto printers = InstalledPrinters();
    // Two passes make a device-name match win over a key-name match wherever it stands. If printer
    // A's key and printer B's name both equal deviceName, this returns B's key.
    for (const auto& printer : printers) {
        if (winsys::EqualsNoCase(printer.name, deviceName)) {
            return printer.key;
        }
    }
    for (const auto& printer : printers) {
        if (winsys::EqualsNoCase(printer.key, deviceName)) {
            return printer.key;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Current() {
    // The installed list is read before the lock, so registry access never happens while the mutex
    // is held.
    const auto installed = Installed();
    {
        std::lock_guard lock(ChoiceMutex());
        auto chosen = Choices().find(MachineKey());
        // A stored choice whose printer is gone is ignored but left in the map, so it counts again
        // if the printer returns.
        if (chosen != Choices().end() && IsInstalled(installed, chosen->second)) {
            return chosen->second;
        }
    }
    const std::string windowsDefault = WindowsDefaultPrinter();
    if (windowsDefault.empty()) {
        return std::nullopt;
    }
    // nullopt when the default printer is not among the installed ones.
    return InstalledSpelling(installed, windowsDefault);
}

bool Select(const std::string& deviceName) {
    // The check is case-sensitive, so "office" is refused when the printer is spelled "Office".
    if (!IsInstalled(Installed(), deviceName)) {
        return false;
    }
    std::lock_guard lock(ChoiceMutex());
    Choices()[MachineKey()] = deviceName;
    return true;
}

}  // namespace netconfig::ProgramPrinter
