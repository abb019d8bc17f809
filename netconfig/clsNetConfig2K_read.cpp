// Reading the running system: the registry through the object's wrapper (every read
// judged by LastError), the computer names and the domain membership through Windows.
// Reading never marks a setting and never shows a message.

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "netconfig/ProgramPrinter.h"
#include "netconfig/clsNetConfig2K.h"
#include "platform/modUtilities.h"
#include "winsys/ComputerName.h"
#include "winsys/NetApi.h"
#include "winsys/Text.h"

namespace netconfig {

namespace {

// A DNS name from GetComputerNameExA: the first returned-length characters, else "".
std::string DnsName(winsys::COMPUTER_NAME_FORMAT format) {
    // Takes at most 255 characters plus the terminator; on success GetComputerNameExA sets length
    // to the characters copied without the NUL. For example, host "pc1" gives length 3 and "pc1",
    // while a failed call or a zero length gives "".
    char buffer[256] = {};
    winsys::DWORD length = sizeof buffer;
    if (winsys::GetComputerNameExA(format, buffer, &length) && length >= 1) {
        return std::string(buffer, length);
    }
    return {};
}

}  // namespace

void clsNetConfig2K::GetComputerName() {
    Log("GetComputerName");
    // When no name in use comes back, the previously held computer name stays as it was.
    if (const auto name = NetBiosNameInUse()) {
        mstrComputerName = *name;
    }
}

void clsNetConfig2K::GetComputerDescription() {
    Log("GetComputerDescription");
    platform::RegValue value;
    // A failed read leaves the held description unchanged, unlike the DNS server and scope reads
    // below, which clear their field.
    if (ReadValue(kServerKey, "srvcomment", value)) {
        mstrComputerDescription = value.text;
    }
}

// The workgroup comes with the domain membership (GetNTDomain).
void clsNetConfig2K::Getworkgroup() {
    Log("getWorkgroup");
}

void clsNetConfig2K::GetDomain() {
    Log("getDomain");
    // This is the DNS domain in use; one set for the next start lives in "NV Domain" until the
    // restart (see DiffersAtNextStart).
    mstrDomainName = DnsName(winsys::ComputerNameDnsDomain);
}

void clsNetConfig2K::GetHost() {
    Log("getHost");
    mstrHost = DnsName(winsys::ComputerNameDnsHostname);
}

void clsNetConfig2K::GetIPAddress() {
    Log("getIPAddress");
    if (!HasAdapter()) {
        return;
    }
    platform::RegValue value;
    if (ReadValue(AdapterKey(), "IPAddress", value)) {
        // The multi-string text is kept with its NUL separators, which SetIPAddressAndMask splits
        // on when it announces the addresses.
        mstrIPAddress = value.text;
        Log("getIPAddress:" + mobjRegistry.CurrentKey() + ":" + mstrIPAddress);
    }
}

void clsNetConfig2K::GetIPMask() {
    Log("getIPMask");
    if (!HasAdapter()) {
        return;
    }
    platform::RegValue value;
    if (ReadValue(AdapterKey(), "SubnetMask", value)) {
        mstrIPMask = value.text;
    }
}

void clsNetConfig2K::GetLMHostFile() {
    Log("getLMHostFile");
    platform::RegValue value;
    if (ReadValue(kMstcpKey, "LMHostFile", value)) {
        mstrLMHostFile = value.text;
    }
}

void clsNetConfig2K::GetDNSServers() {
    Log("getDNSServers for " + CurrentAdapterKey());
    if (!HasAdapter()) {
        return;
    }
    platform::RegValue value;
    // A missing or failed read clears the servers, and the NUL-separated registry text is held as
    // a comma list.
    mstrDNSServers =
        ReadValue(AdapterDnsKey(), "NameServer", value) ? CommaList(value.text) : std::string();
}

// Both WINS servers come from the one multi-string "NameServerList".
void clsNetConfig2K::GetWINSServer1() {
    Log("getWINSServer1; Key = " + AdapterNetBTKey());
    if (!HasAdapter()) {
        return;
    }
    platform::RegValue value;
    const bool read = ReadValue(AdapterNetBTKey(), "NameServerList", value);
    // Both servers are cleared before the read result is checked, so a missing value leaves both
    // empty, which GetWINSEnabled then reads as WINS off.
    mstrWINSServer1.clear();
    mstrWINSServer2.clear();
    if (!read) {
        return;
    }
    const std::string list = TrimSpaces(ListFromMultiString(value.text));
    if (list.empty()) {
        return;
    }
    std::vector<std::string> servers;
    std::stringstream stream(list);
    for (std::string entry; std::getline(stream, entry, ',');) {
        servers.push_back(entry);
    }
    if (!servers.empty()) {
        mstrWINSServer1 = servers[0];
    }
    if (servers.size() > 1) {
        mstrWINSServer2 = servers[1];
    }
}

void clsNetConfig2K::GetWINSEnabled() {
    Log("getWINSEnabled");
    if (!HasAdapter()) {
        return;
    }
    // WINS counts as on when at least one server is held, so this must run after GetWINSServer1 to
    // see this read's values.
    mblnWINSEnabled = !mstrWINSServer1.empty() || !mstrWINSServer2.empty();
}

void clsNetConfig2K::GetScopeID() {
    Log("getScopeID");
    platform::RegValue value;
    mstrScopeID = ReadValue(kNetBTKey, "ScopeID", value) ? value.text : std::string();
}

void clsNetConfig2K::GetSearchList() {
    Log("getSearchList");
    platform::RegValue value;
    mstrSearchList =
        ReadValue(kTcpipKey, "SearchList", value) ? CommaList(value.text) : std::string();
}

void clsNetConfig2K::GetDNSEnabled() {
    Log("getDNSEnabled");
    if (!HasAdapter()) {
        return;
    }
    platform::RegValue value;
    // DNS counts as on only when NameServer is read and is non-empty, the same rule
    // ApplyConfiguration uses against mstrDNSServers.
    mblnDNSEnabled = ReadValue(AdapterDnsKey(), "NameServer", value) && !value.text.empty();
}

void clsNetConfig2K::GetDHCPEnabled() {
    Log("getDHCPEnabled");
    if (!HasAdapter()) {
        return;
    }
    // A missing value reads as the number 0: DHCP off.
    platform::RegValue value;
    ReadValue(AdapterKey(), "EnableDHCP", value);
    // Only exactly 1 means on; any other number, such as 2, reads as DHCP off.
    mblnDHCPEnabled = value.number == 1;
}

// NTLogonEnabled comes with the domain membership (GetNTDomain).
void clsNetConfig2K::GetNTLogon() {
    Log("getNTLogon");
}

void clsNetConfig2K::GetNTDomain() {
    Log("getNTDomain");
    // Both names are cleared first so that only the kind of membership reported gets a name. When
    // the membership is unknown, both stay empty and mblnNTLogonEnabled keeps its earlier value.
    mstrWorkgroup.clear();
    mstrNTDomain.clear();
    if (std::optional<Membership> membership = ReadMembership()) {
        (membership->domain ? mstrNTDomain : mstrWorkgroup) = std::move(membership->name);
        mblnNTLogonEnabled = membership->domain;
    }
}

bool clsNetConfig2K::DiffersAtNextStart(Setting setting, const std::string& value) {
    const char* name = nullptr;
    // Host and DomainName read their next-start names from the TCP/IP key; only ComputerName uses
    // its own key.
    const char* key = kTcpipKey;
    switch (setting) {
        case Setting::ComputerName:
            key = kComputerNameKey;
            name = "ComputerName";
            break;
        case Setting::Host:
            name = "NV Hostname";
            break;
        case Setting::DomainName:
            name = "NV Domain";
            break;
        default:
            // Any other setting has no next-start value and counts as unchanged.
            return false;
    }
    platform::RegValue next;
    if (!ReadValue(key, name, next)) {
        return false;  // nothing set for the next start: the name in use stays
    }
    // Windows keeps the NetBIOS name in upper case and compares it without regard to case.
    return setting == Setting::ComputerName ? !winsys::EqualsNoCase(next.text, value)
                                            : next.text != value;
}

std::optional<clsNetConfig2K::Membership> clsNetConfig2K::ReadMembership() {
    winsys::WCHAR* name = nullptr;
    winsys::NETSETUP_JOIN_STATUS status = winsys::NetSetupUnknownStatus;
    // The call is made on the local machine (null server) and gives back a buffer that
    // NetApiBufferFree must release.
    const auto result = winsys::NetGetJoinInformation(nullptr, &name, &status);
    std::optional<Membership> membership;
    // A failed call, or a status other than workgroup or domain (for example unjoined or unknown),
    // gives no membership.
    if (result == 0 &&
        (status == winsys::NetSetupWorkgroupName || status == winsys::NetSetupDomainName)) {
        membership = Membership{status == winsys::NetSetupDomainName,
                                platform::modUtilities::StringFromWidePointer(name)};
    }
    // The buffer is freed whenever one was given, also when its status was rejected above.
    if (name != nullptr) {
        winsys::NetApiBufferFree(name);
    }
    return membership;
}

void clsNetConfig2K::GetPrinterList() {
    Log("getPrinterList");
    ReadPrinterNames();
}

void clsNetConfig2K::GetDefaultPrinter() {
    Log("getDefaultPrinter");
    // With no current program printer, the default printer is held as "".
    mstrDefaultPrinter = ProgramPrinter::Current().value_or(std::string());
}

void clsNetConfig2K::GetDefaultGateway() {
    Log("getDefaultGateway");
    if (!HasAdapter()) {
        return;
    }
    platform::RegValue value;
    if (ReadValue(AdapterKey(), "DefaultGateway", value)) {
        // A failed read keeps the old gateway, and a read one is converted out of its multi-string
        // form.
        mstrDefaultGateway = ListFromMultiString(value.text);
    }
}

}  // namespace netconfig
