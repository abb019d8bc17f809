/*
 * Carries out the computer-name calls over registry values: reads give the name in use, and writes
 * set the name that takes effect at a restart. On the NT family, reads use the active key first,
 * then the pending key, then the machine identity; the DNS host and domain come from the Tcpip
 * parameters. Each write checks its text, refuses standard NT users, keeps the name in use, writes
 * the pending values and journals the change. RestartComputerNames copies the pending values over
 * those in use, so a set followed by it changes what the reads return. Failures set the last error
 * and return FALSE.
 */
#include "winsys/ComputerName.h"

#include <cstring>
#include <optional>
#include <string>

#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/ServiceRegistry.h"
#include "winsys/Text.h"

namespace winsys {

bool HasForbiddenNetBiosCharacter(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Rejects control bytes and DEL; space and bytes of 0x80 and above pass, so "PC 1" is
        // accepted and "A*B" is not.
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return name.find_first_of("\"/\\[]:|<>+=;,?*") != std::string_view::npos;
}

namespace {

// The active key holds the name in use, the pending key the name after a restart; under Tcpip,
// Hostname and Domain are in use and the "NV" values are pending.
const char* const kActiveKey =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ActiveComputerName";
const char* const kPendingKey =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName";
const char* const kTcpipKey =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
const char* const kNameValue = "ComputerName";

bool HasExCalls(const Machine& machine) {
    // The Ex calls exist only on the NT family from major version 5 on.
    return machine.IsNtFamily() && machine.Identity().version.major >= 5;
}

std::string NetBiosNameInUse(const Machine& machine) {
    if (machine.IsNtFamily()) {
        if (auto active = service::ReadText(kActiveKey, kNameValue)) {
            return *active;
        }
    }
    if (auto pending = service::ReadText(kPendingKey, kNameValue)) {
        return *pending;
    }
    return machine.Identity().computerName;
}

std::string DnsHostInUse() {
    return service::ReadText(kTcpipKey, "Hostname").value_or("");
}
std::string DnsDomainInUse() {
    return service::ReadText(kTcpipKey, "Domain").value_or("");
}

// Sets the error and returns FALSE, so callers can write return Fail(code).
BOOL Fail(LONG code) {
    SetLastError(static_cast<DWORD>(code));
    return FALSE;
}

// Copies `text` with the buffer rules of the computer-name calls.
BOOL CopyOut(const std::string& text, char* buffer, DWORD* size, LONG tooSmall) {
    if (size == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Counts the terminating null: for "PC1", needed is 4. A null or short buffer gets *size = 4
    // and the error; on success 4 bytes are copied and *size becomes 3.
    const DWORD needed = static_cast<DWORD>(text.size()) + 1;
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        return Fail(tooSmall);
    }
    std::memcpy(buffer, text.c_str(), needed);
    *size = needed - 1;
    return TRUE;
}

bool ValidNetBiosName(const std::string& name) {
    // An empty name, or one longer than MAX_COMPUTERNAME_LENGTH, is refused.
    if (name.empty() || name.size() > MAX_COMPUTERNAME_LENGTH) {
        return false;
    }
    return !HasForbiddenNetBiosCharacter(name);
}

bool DnsCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

bool ValidDnsLabel(const std::string& label) {
    // A label has 1 to 63 letters, digits, hyphens or underscores.
    if (label.empty() || label.size() > 63) {
        return false;
    }
    for (char c : label) {
        if (!DnsCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool ValidDnsDomain(const std::string& domain) {
    // An empty domain is valid, so the domain can be cleared.
    if (domain.empty()) {
        return true;
    }
    if (domain.size() > 255) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = domain.find('.', start);
        // When no dot is left, dot - start is very large and substr takes the rest; an empty label
        // ("a..b" or "a.b.") makes the whole domain invalid.
        if (!ValidDnsLabel(domain.substr(start, dot - start))) {
            return false;
        }
        if (dot == std::string::npos) {
            return true;
        }
        start = dot + 1;
    }
}

// Checks shared by every Set: the caller's rights.
std::optional<LONG> SetRefused(const Machine& machine) {
    // Only standard users on the NT family are refused; on other machines every Set goes ahead.
    if (machine.IsNtFamily() && machine.Identity().standardUser) {
        return ERROR_ACCESS_DENIED;
    }
    return std::nullopt;
}

// Without its own record of the name in use (a machine whose registry lacks the key), the
// name in use is the one that was pending at start; keep it before the pending one changes.
bool KeepNameInUse(const Machine& machine) {
    if (!machine.IsNtFamily() || service::ReadText(kActiveKey, kNameValue)) {
        return true;
    }
    // Writes the name found by NetBiosNameInUse (pending value or identity) as the active one.
    return service::WriteText(kActiveKey, kNameValue, NetBiosNameInUse(machine));
}

BOOL SetNetBios(Machine& machine, const char* name, const char* format) {
    if (name == nullptr || !ValidNetBiosName(name)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (auto refused = SetRefused(machine)) {
        return Fail(*refused);
    }
    // The active name is kept before the pending one is overwritten; either write failing gives
    // ERROR_CANTWRITE, and only success is journalled.
    if (!KeepNameInUse(machine) || !service::WriteText(kPendingKey, kNameValue, name)) {
        return Fail(ERROR_CANTWRITE);
    }
    Journal("SetComputerName", {{"format", format}, {"name", name}});
    return TRUE;
}

}  // namespace

BOOL GetComputerNameA(char* buffer, DWORD* size) {
    // This call reports a short buffer with ERROR_BUFFER_OVERFLOW, while the Ex call uses
    // ERROR_MORE_DATA.
    return CopyOut(NetBiosNameInUse(CurrentMachine()), buffer, size, ERROR_BUFFER_OVERFLOW);
}

BOOL GetComputerNameExA(COMPUTER_NAME_FORMAT format, char* buffer, DWORD* size) {
    Machine& machine = CurrentMachine();
    if (!HasExCalls(machine)) {
        return Fail(ERROR_CALL_NOT_IMPLEMENTED);
    }
    std::string text;
    // The physical and plain forms of each format give the same text.
    switch (format) {
        case ComputerNameNetBIOS:
        case ComputerNamePhysicalNetBIOS:
            text = NetBiosNameInUse(machine);
            break;
        case ComputerNameDnsHostname:
        case ComputerNamePhysicalDnsHostname:
            text = DnsHostInUse();
            break;
        case ComputerNameDnsDomain:
        case ComputerNamePhysicalDnsDomain:
            text = DnsDomainInUse();
            break;
        case ComputerNameDnsFullyQualified:
        case ComputerNamePhysicalDnsFullyQualified: {
            text = DnsHostInUse();
            std::string domain = DnsDomainInUse();
            if (!domain.empty()) {
                // "pc1" with domain "corp.example" gives "pc1.corp.example"; with no domain, no
                // dot is added.
                text += "." + domain;
            }
            break;
        }
        default:
            return Fail(ERROR_INVALID_PARAMETER);
    }
    return CopyOut(text, buffer, size, ERROR_MORE_DATA);
}

BOOL SetComputerNameA(const char* name) {
    return SetNetBios(CurrentMachine(), name, "NetBIOS");
}

BOOL SetComputerNameExA(COMPUTER_NAME_FORMAT format, const char* name) {
    Machine& machine = CurrentMachine();
    if (!HasExCalls(machine)) {
        return Fail(ERROR_CALL_NOT_IMPLEMENTED);
    }
    switch (format) {
        case ComputerNameNetBIOS:
        case ComputerNamePhysicalNetBIOS:
            return SetNetBios(machine, name, "PhysicalNetBIOS");
        case ComputerNameDnsHostname:
        case ComputerNamePhysicalDnsHostname: {
            if (name == nullptr || !ValidDnsLabel(name)) {
                return Fail(ERROR_INVALID_PARAMETER);
            }
            if (auto refused = SetRefused(machine)) {
                return Fail(*refused);
            }
            std::string host = name;
            // The NetBIOS name is the host cut to MAX_COMPUTERNAME_LENGTH and then uppercased:
            // "web-1" gives "WEB-1".
            std::string netBios = UpperAnsi(host.substr(0, MAX_COMPUTERNAME_LENGTH));
            // The writes happen in order, and a later failure leaves the earlier ones in place.
            if (!KeepNameInUse(machine) || !service::WriteText(kTcpipKey, "NV Hostname", host) ||
                !service::WriteText(kPendingKey, kNameValue, netBios)) {
                return Fail(ERROR_CANTWRITE);
            }
            Journal("SetComputerName",
                    {{"format", "PhysicalDnsHostname"}, {"name", host}, {"netbios", netBios}});
            return TRUE;
        }
        case ComputerNameDnsDomain:
        case ComputerNamePhysicalDnsDomain: {
            if (name == nullptr || !ValidDnsDomain(name)) {
                return Fail(ERROR_INVALID_PARAMETER);
            }
            if (auto refused = SetRefused(machine)) {
                return Fail(*refused);
            }
            // Only the pending domain changes; the NetBIOS name is left alone.
            if (!service::WriteText(kTcpipKey, "NV Domain", name)) {
                return Fail(ERROR_CANTWRITE);
            }
            Journal("SetComputerName", {{"format", "PhysicalDnsDomain"}, {"name", name}});
            return TRUE;
        }
        default:
            return Fail(ERROR_INVALID_PARAMETER);
    }
}

void RestartComputerNames() {
    Machine& machine = CurrentMachine();
    if (!machine.IsNtFamily()) {
        return;  // 95/98/ME use the ComputerName key directly
    }
    // Results are ignored; a missing pending value leaves its value in use unchanged.
    if (auto pending = service::ReadText(kPendingKey, kNameValue)) {
        (void)service::WriteText(kActiveKey, kNameValue, *pending);
    }
    if (auto host = service::ReadText(kTcpipKey, "NV Hostname")) {
        (void)service::WriteText(kTcpipKey, "Hostname", *host);
    }
    if (auto domain = service::ReadText(kTcpipKey, "NV Domain")) {
        (void)service::WriteText(kTcpipKey, "Domain", *domain);
    }
}

}  // namespace winsys
