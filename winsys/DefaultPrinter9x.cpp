#include "winsys/DefaultPrinter9x.h"

#include "winsys/Ini.h"
#include "winsys/Machine.h"
#include "winsys/Printers.h"
#include "winsys/ServiceRegistry.h"

namespace winsys::printers9x {

namespace {

const char* const kPrinters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";

std::string KeyOf(const std::string& subKey) {
    return std::string(kPrinters) + "\\" + subKey;
}

// Whether the record stored for the printer makes it the default one on this machine.
bool ClaimsDefault(const std::string& key) {
    return CurrentMachine().Is9xFamily() &&
           (service::ReadDword(key, "Attributes").value_or(0) & PRINTER_ATTRIBUTE_DEFAULT) != 0;
}

}  // namespace

DWORD NameInWinIni(const std::string& subKey) {
    const std::string key = KeyOf(subKey);
    if (!ClaimsDefault(key)) {
        return ERROR_SUCCESS;
    }
    // WIN.INI first: while it cannot be written the default printer stays the old one, and
    // so do the other printers' attributes.
    const std::string name = service::ReadText(key, "Name").value_or(subKey);
    const std::string driver = service::ReadText(key, "Printer Driver").value_or("");
    const std::string port = service::ReadText(key, "Port").value_or("");
    const std::string device = name + "," + driver + "," + port;
    if (!WriteProfileStringA("windows", "Device", device.c_str()) ||
        !WriteProfileStringA(nullptr, nullptr, nullptr)) {
        return GetLastError();
    }
    return ERROR_SUCCESS;
}

DWORD TakeFromOthers(const std::string& subKey) {
    if (!ClaimsDefault(KeyOf(subKey))) {
        return ERROR_SUCCESS;
    }
    // Only one printer is the default: the others lose the attribute.
    DWORD result = ERROR_SUCCESS;
    for (const std::string& other : service::SubKeys(kPrinters)) {
        if (other == subKey) {
            continue;
        }
        const auto otherAttributes = service::ReadDword(KeyOf(other), "Attributes");
        if (otherAttributes && (*otherAttributes & PRINTER_ATTRIBUTE_DEFAULT) != 0 &&
            !service::WriteValues(
                KeyOf(other), {service::DwordValue(
                                  "Attributes", *otherAttributes & ~PRINTER_ATTRIBUTE_DEFAULT)})) {
            result = ERROR_CANTWRITE;
        }
    }
    return result;
}

}  // namespace winsys::printers9x
