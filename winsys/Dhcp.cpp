/*
 * Parses dotted IPv4 text into network byte order, formats it back, and keeps each adapter's live
 * address list for DhcpNotifyConfigChange. The live list comes from the adapter's section of the
 * state file when there is one, else from its registry configuration. A change rewrites the whole
 * list as two comma-joined values, IPAddress and SubnetMask, paired by position. Writes happen
 * under the machine's state lock, and RestartLiveAdapters deletes the file so that every adapter
 * falls back to its configuration.
 */
#include "winsys/Dhcp.h"

#include <cctype>
#include <optional>

#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/ServiceRegistry.h"
#include "winsys/StateFile.h"

namespace winsys {

namespace {

const char* const kStateFile = "adapters-live.ini";
const char* const kInterfaces =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";

// One part of an address: decimal, octal with a leading 0, hexadecimal with 0x.
bool ParsePart(const char*& p, unsigned long long& value) {
    // A leading 0 is consumed as the octal marker, so "0" alone yields 0 with no digits read,
    // while "08" fails below because 8 is not an octal digit.
    int base = 10;
    if (*p == '0') {
        base = 8;
        ++p;
        if (*p == 'x' || *p == 'X') {
            base = 16;
            ++p;
            if (!std::isxdigit(static_cast<unsigned char>(*p))) {
                return false;  // "0x" without digits
            }
        }
    } else if (!std::isdigit(static_cast<unsigned char>(*p))) {
        return false;
    }
    value = 0;
    for (;; ++p) {
        int digit;
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isdigit(c)) {
            digit = c - '0';
        } else if (base == 16 && std::isxdigit(c)) {
            digit = std::tolower(c) - 'a' + 10;
        } else {
            break;
        }
        if (digit >= base) {
            return false;
        }
        // Checked after every digit, so the value never exceeds 0xFFFFFFFF before the multiply and
        // cannot wrap the 64-bit type; "0x100000000" fails here.
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFull) {
            return false;
        }
    }
    return true;
}

std::optional<DWORD> ParseAddress(const char* text) {
    unsigned long long parts[4] = {};
    int count = 0;
    const char* p = text;
    for (;;) {
        // A fifth part is refused before it is read: "1.2.3.4.5" stops at count 4. A dot with
        // nothing after it, as in "1.", fails inside ParsePart.
        if (count == 4 || !ParsePart(p, parts[count])) {
            return std::nullopt;
        }
        ++count;
        if (*p != '.') {
            break;
        }
        ++p;
    }
    // The text ends at the NUL or at the first blank; any other character after the last part,
    // such as a letter, makes the whole text invalid.
    if (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p))) {
        return std::nullopt;
    }
    // Host order value: the leading parts are bytes, the last fills the rest.
    unsigned long long host = 0;
    // The largest last part for 1 to 4 parts. Example "10.1": 10 goes to the top byte and 1 may be
    // up to 0xFFFFFF, giving the host value 0x0A000001.
    static const unsigned long long kLastMax[] = {0xFFFFFFFFull, 0xFFFFFFull, 0xFFFFull, 0xFFull};
    for (int i = 0; i < count - 1; ++i) {
        if (parts[i] > 0xFF) {
            return std::nullopt;
        }
        host |= parts[i] << (24 - 8 * i);
    }
    if (parts[count - 1] > kLastMax[count - 1]) {
        return std::nullopt;
    }
    host |= parts[count - 1];
    // Network byte order: the most significant byte first in memory.
    DWORD net = static_cast<DWORD>(((host >> 24) & 0xFF) | (((host >> 16) & 0xFF) << 8) |
                                   (((host >> 8) & 0xFF) << 16) | ((host & 0xFF) << 24));
    // Continuing "10.1": the host value 0x0A000001 becomes 0x0100000A, the layout the header gives
    // for 10.0.0.1.
    return net;
}

DWORD ToHostOrder(DWORD net) {
    return ((net & 0xFF) << 24) | (((net >> 8) & 0xFF) << 16) | (((net >> 16) & 0xFF) << 8) |
           ((net >> 24) & 0xFF);
}

bool ContiguousMask(DWORD net) {
    DWORD host = ToHostOrder(net);
    if (host == 0) {
        return false;
    }
    DWORD inverted = ~host;
    return (inverted & (inverted + 1)) == 0;
}

std::vector<std::string> SplitMulti(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            items.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return items;
}

// Unlike SplitMulti, this keeps empty items, so "a,,b" gives three and the masks stay aligned with
// the addresses; the empty text gives none.
std::vector<std::string> SplitComma(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (!text.empty()) {
        std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return items;
}

std::string JoinComma(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i ? "," : "") + items[i];
    }
    return text;
}

// What the adapter used at start, from its configuration.
std::vector<LiveAddress> ConfiguredAddresses(const std::string& adapter) {
    const std::string key = kInterfaces + adapter;
    std::vector<std::string> addresses;
    std::vector<std::string> masks;
    if (service::ReadDword(key, "EnableDHCP").value_or(0) == 1) {
        if (auto lease = service::ReadText(key, "DhcpIPAddress")) {
            addresses.push_back(*lease);
        }
        if (auto mask = service::ReadText(key, "DhcpSubnetMask")) {
            masks.push_back(*mask);
        }
    } else {
        addresses = SplitMulti(service::ReadText(key, "IPAddress").value_or(""));
        masks = SplitMulti(service::ReadText(key, "SubnetMask").value_or(""));
    }
    std::vector<LiveAddress> live;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        live.push_back({addresses[i], i < masks.size() ? masks[i] : std::string()});
    }
    return live;
}

std::vector<LiveAddress> LoadLive(const StateFile& state, const std::string& adapter) {
    // A section replaces the configuration entirely, even one whose IPAddress is empty; only an
    // adapter without a section falls back to the registry.
    const StateFile::Section* section = state.Find(adapter);
    if (section == nullptr) {
        return ConfiguredAddresses(adapter);
    }
    std::vector<std::string> addresses = SplitComma(section->Get("IPAddress"));
    std::vector<std::string> masks = SplitComma(section->Get("SubnetMask"));
    std::vector<LiveAddress> live;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        live.push_back({addresses[i], i < masks.size() ? masks[i] : std::string()});
    }
    return live;
}

}  // namespace

DWORD inet_addr(const char* text) {
    if (text == nullptr) {
        return INADDR_NONE;
    }
    if (*text == '\0') {
        const OsVersion& v = CurrentMachine().Identity().version;
        bool serverTwoThousandThreeOrLater = v.platformId == VER_PLATFORM_WIN32_NT &&
                                             (v.major > 5 || (v.major == 5 && v.minor >= 2));
        return serverTwoThousandThreeOrLater ? INADDR_NONE : INADDR_ANY;
    }
    return ParseAddress(text).value_or(INADDR_NONE);
}

std::string FormatIpAddress(DWORD address) {
    return std::to_string(address & 0xFF) + "." + std::to_string((address >> 8) & 0xFF) + "." +
           std::to_string((address >> 16) & 0xFF) + "." + std::to_string((address >> 24) & 0xFF);
}

DWORD DhcpNotifyConfigChange(const WCHAR* serverName, const WCHAR* adapterName, BOOL isNewIpAddress,
                             DWORD ipIndex, DWORD ipAddress, DWORD subnetMask, int dhcpAction) {
    Machine& machine = CurrentMachine();
    // Checks run in this order, so an invalid argument is reported before a missing adapter, and a
    // standard user gets ERROR_ACCESS_DENIED only for an otherwise valid call.
    if (!machine.IsNtFamily() || machine.Identity().version.major < 5) {
        return ERROR_PROC_NOT_FOUND;
    }
    if ((serverName != nullptr && serverName[0] != 0) || adapterName == nullptr ||
        adapterName[0] == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    if (dhcpAction != IGNORE_FLAG && dhcpAction != DHCP_ENABLE && dhcpAction != DHCP_DISABLE) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::string adapter = Utf16ToAnsi(adapterName);
    if (!service::KeyExists(kInterfaces + adapter)) {
        return ERROR_FILE_NOT_FOUND;
    }
    // Address and mask are checked only for a new address; with isNewIpAddress FALSE they are
    // ignored, as is ipIndex, and only the action is journaled.
    if (isNewIpAddress &&
        (ipAddress == 0 || ipAddress == INADDR_NONE || !ContiguousMask(subnetMask))) {
        return ERROR_INVALID_PARAMETER;
    }
    if (machine.Identity().standardUser) {
        return ERROR_ACCESS_DENIED;
    }

    // The lock object lives until return, so loading, rewriting and saving the file, and the
    // journal entry, all happen without another writer in between.
    auto lock = machine.LockState();
    const auto file = machine.StatePath(kStateFile);
    StateFile state = StateFile::Load(file);
    std::vector<LiveAddress> live = LoadLive(state, adapter);
    if (isNewIpAddress) {
        // An index equal to the list's size appends: with two live addresses, index 2 adds a
        // third, and index 3 is refused.
        if (ipIndex > live.size()) {
            return ERROR_INVALID_PARAMETER;
        }
        LiveAddress entry{FormatIpAddress(ipAddress), FormatIpAddress(subnetMask)};
        if (ipIndex == live.size()) {
            live.push_back(entry);
        } else {
            live[ipIndex] = entry;
        }
        std::vector<std::string> addresses;
        std::vector<std::string> masks;
        for (const auto& item : live) {
            addresses.push_back(item.address);
            masks.push_back(item.mask);
        }
        // The whole list is written back, so a list taken from the configuration becomes a section
        // that later calls read instead of the registry.
        StateFile::Section& section = state.Get(adapter);
        section.Set("IPAddress", JoinComma(addresses));
        section.Set("SubnetMask", JoinComma(masks));
        // A failed save returns before journaling, so the journal records no change that was not
        // stored.
        if (!state.Save(file)) {
            return ERROR_CANTWRITE;
        }
    }
    std::vector<std::pair<std::string, std::string>> details = {
        {"adapter", adapter}, {"new", isNewIpAddress ? "1" : "0"}};
    if (isNewIpAddress) {
        details.emplace_back("index", std::to_string(ipIndex));
        details.emplace_back("address", FormatIpAddress(ipAddress));
        details.emplace_back("mask", FormatIpAddress(subnetMask));
    }
    details.emplace_back("action", std::to_string(dhcpAction));
    Journal("DhcpNotifyConfigChange", details);
    return ERROR_SUCCESS;
}

std::vector<LiveAddress> LiveAdapterAddresses(const std::string& adapterName) {
    Machine& machine = CurrentMachine();
    return LoadLive(StateFile::Load(machine.StatePath(kStateFile)), adapterName);
}

// Removing a file that does not exist is no error; the error code is discarded either way.
void RestartLiveAdapters() {
    Machine& machine = CurrentMachine();
    auto lock = machine.LockState();
    std::error_code ignored;
    std::filesystem::remove(machine.StatePath(kStateFile), ignored);
}

}  // namespace winsys
