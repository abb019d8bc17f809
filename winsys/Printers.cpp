/*
 * Emulates the spooler's printer calls over the registry keys under kPrinters. OpenPrinterA
 * resolves a printer name to its subkey and stores the subkey and the requested access under a new
 * handle in a process-wide map. GetPrinterA and SetPrinterA look the handle up and reread the key
 * on every call, so a key removed after opening makes them fail with ERROR_INVALID_PRINTER_NAME.
 * GetPrinterA packs a level 2 or 5 record, followed by its texts, into the caller's buffer.
 * SetPrinterA writes only the values that differ from the current record, updates the port in
 * WIN.INI and the default-printer state, and restores the old values when Windows keeps its
 * default printer.
 */
#include "winsys/Printers.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "winsys/DefaultPrinter9x.h"
#include "winsys/Ini.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/ServiceRegistry.h"
#include "winsys/Text.h"

namespace winsys {

namespace {

const char* const kPrinters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";

// Defaults the spooler reports for values a printer key lacks.
constexpr DWORD kDefaultPriority = 1;
constexpr DWORD kDefaultDeviceNotSelected = 15000;
constexpr DWORD kDefaultTransmissionRetry = 45000;

struct OpenHandle {
    std::string subKey;
    DWORD access = 0;
};

std::mutex& HandleMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<HANDLE, OpenHandle>& Handles() {
    static std::map<HANDLE, OpenHandle> handles;
    return handles;
}
HANDLE NextHandle() {
    // Does not lock by itself: OpenPrinterA calls it while holding HandleMutex. Handles start at
    // 0x5004 and grow by 4.
    static HANDLE next = 0x5000;
    next += 4;
    return next;
}

BOOL Fail(LONG code) {
    SetLastError(static_cast<DWORD>(code));
    return FALSE;
}

std::string KeyOf(const std::string& subKey) {
    return std::string(kPrinters) + "\\" + subKey;
}

// Everything the calls report about one printer, as its key holds it.
struct PrinterRecord {
    std::string name;
    std::string share;
    std::string port;
    std::string driver;
    std::string comment;
    std::string location;
    std::string sepFile;
    std::string printProcessor;
    std::string datatype;
    std::string parameters;
    DWORD attributes = 0;
    DWORD priority = kDefaultPriority;
    DWORD defaultPriority = 0;
    DWORD startTime = 0;
    DWORD untilTime = 0;
    DWORD status = 0;
    DWORD deviceNotSelected = kDefaultDeviceNotSelected;
    DWORD transmissionRetry = kDefaultTransmissionRetry;
};

std::optional<PrinterRecord> ReadPrinter(const std::string& subKey) {
    const std::string key = KeyOf(subKey);
    if (!service::KeyExists(key)) {
        return std::nullopt;
    }
    auto text = [&](const char* name) { return service::ReadText(key, name).value_or(""); };
    auto number = [&](const char* name, DWORD fallback) {
        return service::ReadDword(key, name).value_or(fallback);
    };
    // A missing Name falls back to the subkey name, a missing text to "", and a missing number to
    // the default given beside it, so even a bare key yields a full record.
    PrinterRecord r;
    r.name = service::ReadText(key, "Name").value_or(subKey);
    r.share = text("Share Name");
    r.port = text("Port");
    r.driver = text("Printer Driver");
    r.comment = text("Description");
    r.location = text("Location");
    r.sepFile = text("Separator File");
    r.printProcessor = text("Print Processor");
    r.datatype = text("Datatype");
    r.parameters = text("Parameters");
    r.attributes = number("Attributes", 0);
    r.priority = number("Priority", kDefaultPriority);
    r.defaultPriority = number("Default Priority", 0);
    r.startTime = number("StartTime", 0);
    r.untilTime = number("UntilTime", 0);
    r.status = number("Status", 0);
    r.deviceNotSelected = number("dnsTimeout", kDefaultDeviceNotSelected);
    r.transmissionRetry = number("txTimeout", kDefaultTransmissionRetry);
    return r;
}

// The subkey of the printer named `name` (its Name value or its subkey name).
std::optional<std::string> FindPrinter(const std::string& name) {
    // Returns the first subkey, in the order SubKeys lists them, whose Name value or own name
    // equals the given name, ignoring case.
    for (const std::string& subKey : service::SubKeys(kPrinters)) {
        std::string shown = service::ReadText(KeyOf(subKey), "Name").value_or(subKey);
        if (EqualsNoCase(shown, name) || EqualsNoCase(subKey, name)) {
            return subKey;
        }
    }
    return std::nullopt;
}

std::optional<OpenHandle> Lookup(HANDLE printer) {
    // Returns a copy so the caller can keep using it after the lock is released, even if another
    // thread closes the handle meanwhile.
    std::lock_guard<std::mutex> lock(HandleMutex());
    auto found = Handles().find(printer);
    if (found == Handles().end()) {
        return std::nullopt;
    }
    return found->second;
}

// Lays texts out after the record, as the spooler does.
class Packer {
public:
    Packer(BYTE* buffer, std::size_t offset) : buffer_(buffer), offset_(offset) {}
    // Each Put copies the text with its NUL to the current offset and returns where it landed; the
    // caller must already know that the buffer holds every text, as GetPrinterA does through its
    // size count.
    char* Put(const std::string& text) {
        char* at = reinterpret_cast<char*>(buffer_ + offset_);
        std::memcpy(at, text.c_str(), text.size() + 1);
        offset_ += text.size() + 1;
        return at;
    }

private:
    BYTE* buffer_;
    std::size_t offset_;
};

std::string Text(const char* text) {
    return text == nullptr ? std::string() : text;
}

// Replaces the port (second field) of a WIN.INI printer entry, when the entry exists.
void UpdateWinIniPort(const char* section, const std::string& printer, const std::string& port) {
    // Read whole, however long: a cut text written back would lose the entry's tail.
    std::vector<char> entry(1024);
    DWORD length = 0;
    // A length that fills the buffer except for the NUL, such as 1023 in 1024 bytes, may be a
    // cut-off text, so the buffer doubles and the read repeats until the text fits with room to
    // spare.
    for (;;) {
        length = GetProfileStringA(section, printer.c_str(), "", entry.data(),
                                   static_cast<DWORD>(entry.size()));
        if (length + 1 < entry.size()) {
            break;
        }
        entry.resize(entry.size() * 2);
    }
    const std::string text(entry.data(), length);
    std::size_t first = text.find(',');
    // A NUL inside the entry could not be written back.
    if (text.empty() || first == std::string::npos || text.find('\0') != std::string::npos) {
        return;
    }
    std::size_t second = text.find(',', first + 1);
    // Example: "winspool,LPT1:,15,45" with port "FILE:" has commas at 8 and 14 and becomes
    // "winspool,FILE:,15,45"; "winspool,LPT1:" has no second comma and becomes "winspool,FILE:".
    std::string updated = text.substr(0, first + 1) + port +
                          (second == std::string::npos ? std::string() : text.substr(second));
    if (updated != text) {
        WriteProfileStringA(section, printer.c_str(), updated.c_str());
    }
}

bool Aligned(const BYTE* buffer, std::size_t alignment) {
    // Checks only the address; GetPrinterA and SetPrinterA refuse a misaligned buffer with
    // ERROR_INVALID_USER_BUFFER.
    return reinterpret_cast<std::uintptr_t>(buffer) % alignment == 0;
}

}  // namespace

BOOL OpenPrinterA(const char* printerName, HANDLE* printer, const PRINTER_DEFAULTSA* defaults) {
    // The out-pointer is checked first and then cleared, so every later failure leaves 0 in
    // *printer.
    if (printer == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *printer = 0;
    if (printerName == nullptr || *printerName == '\0') {
        return Fail(ERROR_INVALID_PRINTER_NAME);
    }
    auto subKey = FindPrinter(printerName);
    if (!subKey) {
        return Fail(ERROR_INVALID_PRINTER_NAME);
    }
    // Without defaults the handle gets only PRINTER_ACCESS_USE, which SetPrinterA refuses.
    DWORD access = defaults != nullptr ? defaults->DesiredAccess : PRINTER_ACCESS_USE;
    const Machine& machine = CurrentMachine();
    // Administer access is refused only to a standard user of the NT family; on 95/98/ME any
    // caller may ask for it.
    if ((access & PRINTER_ACCESS_ADMINISTER) != 0 && machine.IsNtFamily() &&
        machine.Identity().standardUser) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    std::lock_guard<std::mutex> lock(HandleMutex());
    HANDLE handle = NextHandle();
    // The handle keeps the subkey rather than the name given, so later calls find the key even if
    // its Name value changes.
    Handles()[handle] = {*subKey, access};
    *printer = handle;
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
    std::lock_guard<std::mutex> lock(HandleMutex());
    if (Handles().erase(printer) == 0) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    return TRUE;
}

BOOL GetPrinterA(HANDLE printer, DWORD level, BYTE* buffer, DWORD bufferSize, DWORD* needed) {
    auto handle = Lookup(printer);
    if (!handle) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    // Checks run in this order: handle, level, the needed pointer, and then the key itself.
    if (level != 2 && level != 5) {
        return Fail(ERROR_INVALID_LEVEL);
    }
    if (needed == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    auto record = ReadPrinter(handle->subKey);
    if (!record) {
        return Fail(ERROR_INVALID_PRINTER_NAME);
    }
    const PrinterRecord& r = *record;
    std::vector<const std::string*> texts;
    std::size_t size = 0;
    if (level == 2) {
        texts = {&r.name,     &r.share,   &r.port,           &r.driver,   &r.comment,
                 &r.location, &r.sepFile, &r.printProcessor, &r.datatype, &r.parameters};
        size = sizeof(PRINTER_INFO_2A);
    } else {
        texts = {&r.name, &r.port};
        size = sizeof(PRINTER_INFO_5A);
    }
    // The size is the record plus each text with its NUL. Example: level 5 with name "Laser" and
    // port "LPT1:" needs sizeof(PRINTER_INFO_5A) + 6 + 6 bytes.
    for (const std::string* text : texts) {
        size += text->size() + 1;
    }
    *needed = static_cast<DWORD>(size);
    // *needed is already set at this point, so a first call with a null buffer fails with
    // ERROR_INSUFFICIENT_BUFFER but still learns the size to allocate.
    if (buffer == nullptr || bufferSize < size) {
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    if (level == 2) {
        if (!Aligned(buffer, alignof(PRINTER_INFO_2A))) {
            return Fail(ERROR_INVALID_USER_BUFFER);
        }
        // Texts start right after the record, so the pointers stored in it point into the caller's
        // buffer; the record is copied in last, over bytes that no text uses.
        Packer packer(buffer, sizeof(PRINTER_INFO_2A));
        PRINTER_INFO_2A info{};
        info.pServerName = nullptr;
        info.pPrinterName = packer.Put(r.name);
        info.pShareName = packer.Put(r.share);
        info.pPortName = packer.Put(r.port);
        info.pDriverName = packer.Put(r.driver);
        info.pComment = packer.Put(r.comment);
        info.pLocation = packer.Put(r.location);
        info.pDevMode = nullptr;
        info.pSepFile = packer.Put(r.sepFile);
        info.pPrintProcessor = packer.Put(r.printProcessor);
        info.pDatatype = packer.Put(r.datatype);
        info.pParameters = packer.Put(r.parameters);
        info.pSecurityDescriptor = nullptr;
        info.Attributes = r.attributes;
        info.Priority = r.priority;
        info.DefaultPriority = r.defaultPriority;
        info.StartTime = r.startTime;
        info.UntilTime = r.untilTime;
        info.Status = r.status;
        // The job count and pages per minute are always reported as 0, and the server name, device
        // mode and security descriptor as null.
        info.cJobs = 0;
        info.AveragePPM = 0;
        std::memcpy(buffer, &info, sizeof info);
    } else {
        if (!Aligned(buffer, alignof(PRINTER_INFO_5A))) {
            return Fail(ERROR_INVALID_USER_BUFFER);
        }
        Packer packer(buffer, sizeof(PRINTER_INFO_5A));
        PRINTER_INFO_5A info{};
        info.pPrinterName = packer.Put(r.name);
        info.pPortName = packer.Put(r.port);
        info.Attributes = r.attributes;
        info.DeviceNotSelectedTimeout = r.deviceNotSelected;
        info.TransmissionRetryTimeout = r.transmissionRetry;
        std::memcpy(buffer, &info, sizeof info);
    }
    return TRUE;
}

BOOL SetPrinterA(HANDLE printer, DWORD level, BYTE* buffer, DWORD command) {
    auto handle = Lookup(printer);
    if (!handle) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (level != 2 && level != 5) {
        return Fail(ERROR_INVALID_LEVEL);
    }
    // command must be 0 and buffer must be present. After the alignment check, only a handle
    // opened with PRINTER_ACCESS_ADMINISTER may write.
    if (command != 0 || buffer == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (!Aligned(buffer, level == 2 ? alignof(PRINTER_INFO_2A) : alignof(PRINTER_INFO_5A))) {
        return Fail(ERROR_INVALID_USER_BUFFER);
    }
    if ((handle->access & PRINTER_ACCESS_ADMINISTER) == 0) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    auto current = ReadPrinter(handle->subKey);
    if (!current) {
        return Fail(ERROR_INVALID_PRINTER_NAME);
    }

    const std::string key = KeyOf(handle->subKey);
    std::string name;
    std::string port;
    std::vector<service::ValueWrite> writes;
    // What the written values were, put back when the call fails after storing them.
    std::vector<service::ValueWrite> previous;
    std::vector<std::pair<std::string, std::string>> details;
    // Only what differs is written: a call that changes nothing leaves the key alone.
    auto change = [&](service::ValueWrite wanted, service::ValueWrite now) {
        // The old value keeps the type and bytes the key stores. When the key lacks the value, the
        // record's value is used instead, for example a Priority of 1 from the default, so an undo
        // writes that value explicitly rather than removing it.
        if (auto raw = service::ReadRaw(key, now.name)) {
            now.type = raw->type;
            now.bytes = std::move(raw->bytes);
        }
        writes.push_back(std::move(wanted));
        previous.push_back(std::move(now));
    };
    auto text = [&](const char* value, const std::string& now, const std::string& wanted) {
        if (now != wanted) {
            change(service::TextValue(value, wanted), service::TextValue(value, now));
        }
    };
    auto number = [&](const char* value, DWORD now, DWORD wanted) {
        if (now != wanted) {
            change(service::DwordValue(value, wanted), service::DwordValue(value, now));
        }
    };
    if (level == 2) {
        const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer);
        name = Text(info->pPrinterName);
        port = Text(info->pPortName);
        std::string driver = Text(info->pDriverName);
        // Level 2 needs a name, port and driver. The name must match the current one, ignoring
        // case, so a printer cannot be renamed this way, and a change of case alone writes
        // nothing.
        if (name.empty() || port.empty() || driver.empty()) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        if (!EqualsNoCase(name, current->name)) {
            return Fail(ERROR_INVALID_PRINTER_NAME);
        }
        text("Port", current->port, port);
        text("Printer Driver", current->driver, driver);
        text("Share Name", current->share, Text(info->pShareName));
        text("Description", current->comment, Text(info->pComment));
        text("Location", current->location, Text(info->pLocation));
        text("Separator File", current->sepFile, Text(info->pSepFile));
        text("Print Processor", current->printProcessor, Text(info->pPrintProcessor));
        text("Datatype", current->datatype, Text(info->pDatatype));
        text("Parameters", current->parameters, Text(info->pParameters));
        // At level 2, Status and both timeouts are left alone; level 5 touches only the port,
        // attributes and timeouts.
        number("Attributes", current->attributes, info->Attributes);
        number("Priority", current->priority, info->Priority);
        number("Default Priority", current->defaultPriority, info->DefaultPriority);
        number("StartTime", current->startTime, info->StartTime);
        number("UntilTime", current->untilTime, info->UntilTime);
        details = {{"driver", driver}};
    } else {
        const auto* info = reinterpret_cast<const PRINTER_INFO_5A*>(buffer);
        name = Text(info->pPrinterName);
        port = Text(info->pPortName);
        if (name.empty() || port.empty()) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        if (!EqualsNoCase(name, current->name)) {
            return Fail(ERROR_INVALID_PRINTER_NAME);
        }
        text("Port", current->port, port);
        number("Attributes", current->attributes, info->Attributes);
        number("dnsTimeout", current->deviceNotSelected, info->DeviceNotSelectedTimeout);
        number("txTimeout", current->transmissionRetry, info->TransmissionRetryTimeout);
    }
    // All changed values go in a single WriteValues call. With nothing changed the key is not
    // written, but the WIN.INI steps still run.
    if (!writes.empty() && !service::WriteValues(key, writes)) {
        return Fail(ERROR_CANTWRITE);
    }
    // WIN.INI takes the port and the default printer in one rewrite. The entries are
    // compared with the record, not with the key: a program may have written the key's
    // "Port" itself, which the spooler never sees, before it stores the record.
    IniWriteBatch winIni;
    UpdateWinIniPort("PrinterPorts", current->name, port);
    UpdateWinIniPort("Devices", current->name, port);
    if (const DWORD error = printers9x::NameInWinIni(handle->subKey); error != ERROR_SUCCESS) {
        // Windows kept its default printer, so the record goes back as it was: kept, its
        // default attribute would make any later call that stores it take the default.
        winIni.Discard();
        // Writes the old values back; when nothing was written there is nothing to undo.
        if (!previous.empty() && !service::WriteValues(key, previous)) {
            return Fail(ERROR_CANTWRITE);
        }
        return Fail(static_cast<LONG>(error));
    }
    if (const DWORD error = printers9x::TakeFromOthers(handle->subKey); error != ERROR_SUCCESS) {
        return Fail(static_cast<LONG>(error));
    }
    // The journal entry lists printer, level and port first, then the driver at level 2, and it is
    // written only when every step has succeeded.
    details.insert(details.begin(),
                   {{"printer", current->name}, {"level", std::to_string(level)}, {"port", port}});
    Journal("SetPrinter", details);
    return TRUE;
}

}  // namespace winsys
