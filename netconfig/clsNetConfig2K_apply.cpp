// Applying: the Set operation of every marked setting, in a fixed order, then the advanced
// printer settings and ResetFlags. A step that fails keeps its message (where it has one),
// writes an ERROR line with its result code, and is returned in the ApplyResult; the
// remaining steps still run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "netconfig/clsNetConfig2K.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "winsys/ComputerName.h"
#include "winsys/Dhcp.h"
#include "winsys/Ini.h"
#include "winsys/NetApi.h"
#include "winsys/WideText.h"

namespace netconfig {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr long kUnjoinRefused = 87;            // ERROR_INVALID_PARAMETER
constexpr long kSetupDomainController = 2693;  // NERR_SetupDomainController
constexpr winsys::DWORD kJoinDomainIfJoined =
    0x21;  // NETSETUP_JOIN_DOMAIN | _DOMAIN_JOIN_IF_JOINED

std::string Message(int number) {
    return platform::modLocalization::GetMessageText(number);
}

void ShowWarning(const std::string& text) {
    platform::MsgBox(text, platform::vbExclamation + platform::vbOKOnly, platform::kDefaultCaption);
}

// What NetJoinDomain answers a join of the workgroup `name`, known before any call: 0 when
// it takes the name.
long WorkgroupNameRefusal(const std::string& name) {
    if (name.empty()) {
        return winsys::ERROR_INVALID_PARAMETER;
    }
    if (!IsUsableNetBiosName(name) || name.find_first_not_of(". ") == std::string::npos) {
        return winsys::NERR_InvalidWorkgroupName;
    }
    return 0;
}

// Entries split at "," or NUL, as StringToByteArray would turn both into separators.
std::vector<std::uint8_t> AddressImage(const std::string& member) {
    return ListImage(member, std::string_view(",\0", 2), "0.0.0.0");
}

}  // namespace

ApplyResult clsNetConfig2K::ApplyConfiguration() {
    // SetNTLogon marks the domain and workgroup steps that follow it.
    static constexpr Setting kOrder[] = {
        Setting::ComputerName,   Setting::ComputerDescription,
        Setting::NTLogonEnabled, Setting::NTDomain,
        Setting::Workgroup,      Setting::DomainName,
        Setting::Host,           Setting::DHCPEnabled,
        Setting::DefaultGateway, Setting::IPAddress,
        Setting::IPMask,         Setting::LMHostFile,
        Setting::DNSServers,     Setting::WINSEnabled,
        Setting::WINSServer1,    Setting::WINSServer2,
        Setting::ScopeID,        Setting::SearchList,
        Setting::DNSEnabled,     Setting::DefaultPrinter,
    };
    // The family has no place for these two: a marked one is reported as not applied.
    static constexpr Setting kNeverWritten[] = {
        Setting::LMHostFile,
        Setting::DNSEnabled,
    };
    // The DNS switch follows the adapter's DNS servers: DNS is on where it has some. It is
    // told as left alone where the adapter ends otherwise than the switch says, also where
    // the servers written switch DNS on against it, and only there.
    if (IsMarked(Setting::DNSEnabled) || IsMarked(Setting::DNSServers)) {
        if (mblnDNSEnabled == !TrimSpaces(mstrDNSServers).empty()) {
            Unmark({Setting::DNSEnabled});
        } else {
            Mark(Setting::DNSEnabled);
        }
    }
    return RunApply(kOrder, kNeverWritten);
}

std::string clsNetConfig2K::GetNetErrorMessage(long result) {
    switch (result) {
        case 5:
            return Message(46);
        case 87:
            return Message(48);
        case 1323:
            return Message(47);
        case 1326:
            return Message(57);
        case 1327:
            return Message(54);
        case 1328:
            return Message(55);
        case 1329:
            return Message(56);
        case 1331:
            return Message(52);
        case 1332:
            return Message(58);
        case 1355:
            return Message(49);
        case 1793:
            return Message(53);
        case 2691:
            return Message(50);
        case 2695:
            return Message(51);
        default:
            return platform::modLocalization::GetMessageText(59, std::to_string(result));
    }
}

// ---- names ---------------------------------------------------------------------------

void clsNetConfig2K::SetComputerName() {
    Log("SetComputerName = " + mstrComputerName);
    const winsys::BOOL result = winsys::SetComputerNameA(mstrComputerName.c_str());
    Log("SetComputerName:RC = " + std::to_string(result));
    if (!result) {
        mRecorder.Fail(Setting::ComputerName, "SetComputerName", winsys::GetLastError());
    }
}

void clsNetConfig2K::SetComputerDescription() {
    Log("SetComputerDescription = " + mstrComputerDescription);
    std::u16string comment = winsys::AnsiToUtf16(mstrComputerDescription);
    winsys::SERVER_INFO_1005 info{comment.data()};
    winsys::DWORD parameterError = 0;
    const auto result = winsys::NetServerSetInfo(
        nullptr, 1005, reinterpret_cast<winsys::BYTE*>(&info), &parameterError);
    if (result != 0) {
        mRecorder.Fail(Setting::ComputerDescription, "SetComputerDescription: NetServerSetInfo",
                       result);
        ShowWarning(Message(67) + kCrLf + kCrLf + GetNetErrorMessage(static_cast<long>(result)));
    }
}

void clsNetConfig2K::SetDomain() {
    Log("SetDomain = " + mstrDomainName);
    const winsys::BOOL result =
        winsys::SetComputerNameExA(winsys::ComputerNamePhysicalDnsDomain, mstrDomainName.c_str());
    Log("SetDomain:RC = " + std::to_string(result));
    if (!result) {
        mRecorder.Fail(Setting::DomainName, "SetDomain", winsys::GetLastError());
    }
}

void clsNetConfig2K::SetHost() {
    Log("SetHost = " + mstrHost);
    const winsys::BOOL result =
        winsys::SetComputerNameExA(winsys::ComputerNamePhysicalDnsHostname, mstrHost.c_str());
    Log("SetHost:RC = " + std::to_string(result));
    if (!result) {
        mRecorder.Fail(Setting::Host, "SetHost", winsys::GetLastError());
    }
}

// ---- domain and workgroup ------------------------------------------------------------

// Changing the kind of membership makes both the domain and the workgroup step run.
void clsNetConfig2K::SetNTLogon() {
    Log("SetNTLogon");
    Mark(Setting::NTDomain);
    Mark(Setting::Workgroup);
}

void clsNetConfig2K::SetNTDomain() {
    Log("SetNTDomain");
    if (!mblnNTLogonEnabled) {
        return;
    }
    // A domain member moves to the new domain by the join alone (join-if-joined): leaving
    // its domain first would leave it in the default workgroup when the join then fails.
    const std::optional<Membership> membership = ReadMembership();
    if (membership && membership->domain) {
        Log("SetNTDomain: domain member, joining without NetUnjoinDomain");
    } else if (!UnjoinBeforeJoin(Setting::NTDomain, "SetNTDomain", 39)) {
        return;
    }
    const std::u16string domain = winsys::AnsiToUtf16(mstrNTDomain);
    const std::u16string account = winsys::AnsiToUtf16(mstrNTDomainUserName);
    const std::u16string password = winsys::AnsiToUtf16(mstrNTDomainPassword);
    const bool withAccount = !mstrNTDomainUserName.empty();
    const auto join = static_cast<long>(winsys::NetJoinDomain(
        nullptr, domain.c_str(), nullptr, withAccount ? account.c_str() : nullptr,
        withAccount ? password.c_str() : nullptr, kJoinDomainIfJoined));
    Log("SetNTDomain: NetJoinDomain RC = " + std::to_string(join));
    if (join == kSetupDomainController) {
        // Without the unjoin before it, the join is what a domain controller refuses.
        mRecorder.Fail(Setting::NTDomain, "SetNTDomain: NetJoinDomain", join);
        ShowWarning(Message(42));
    } else if (join != 0) {
        mRecorder.Fail(Setting::NTDomain, "SetNTDomain: NetJoinDomain", join);
        ShowWarning(Message(43) + kCrLf + kCrLf + GetNetErrorMessage(join));
    }
}

bool clsNetConfig2K::UnjoinBeforeJoin(Setting setting, const std::string& procedure,
                                      int refusedMessage) {
    const auto unjoin = static_cast<long>(winsys::NetUnjoinDomain(nullptr, nullptr, nullptr, 0));
    Log(procedure + ": NetUnjoinDomain RC = " + std::to_string(unjoin));
    if (unjoin == kUnjoinRefused) {
        mRecorder.Fail(setting, procedure + ": NetUnjoinDomain", unjoin);
        ShowWarning(Message(refusedMessage) + kCrLf + kCrLf + Message(41));
        return false;
    }
    if (unjoin == kSetupDomainController) {
        mRecorder.Fail(setting, procedure + ": NetUnjoinDomain", unjoin);
        ShowWarning(Message(42));
        return false;
    }
    return true;
}

void clsNetConfig2K::Setworkgroup() {
    Log("SetWorkgroup");
    if (mblnNTLogonEnabled) {
        return;
    }
    // A domain member leaves its domain before the join, and leaving puts it in the default
    // workgroup: a name that the join would refuse is refused before the domain is left.
    const std::optional<Membership> membership = ReadMembership();
    if (membership && membership->domain) {
        if (const long refused = WorkgroupNameRefusal(mstrWorkgroup); refused != 0) {
            Log("SetWorkgroup: workgroup name refused, the computer stays in its domain");
            mRecorder.Fail(Setting::Workgroup, "SetWorkgroup: workgroup name", refused);
            ShowWarning(Message(44) + kCrLf + kCrLf + GetNetErrorMessage(refused));
            return;
        }
    }
    if (!UnjoinBeforeJoin(Setting::Workgroup, "SetWorkgroup", 40)) {
        return;
    }
    const std::u16string workgroup = winsys::AnsiToUtf16(mstrWorkgroup);
    const auto join = static_cast<long>(
        winsys::NetJoinDomain(nullptr, workgroup.c_str(), nullptr, nullptr, nullptr, 0));
    Log("SetWorkgroup: NetJoinDomain RC = " + std::to_string(join));
    if (join != 0) {
        mRecorder.Fail(Setting::Workgroup, "SetWorkgroup: NetJoinDomain", join);
        ShowWarning(Message(44) + kCrLf + kCrLf + GetNetErrorMessage(join));
    }
}

// ---- what the restart brings ---------------------------------------------------------

bool clsNetConfig2K::LeftForNextStart(Setting setting) {
    switch (setting) {
        // SetNTLogon writes nothing itself but has the domain and workgroup steps run; of
        // those, SetNTDomain joins only with the domain logon on, Setworkgroup only with it
        // off.
        case Setting::NTLogonEnabled:
            return false;
        case Setting::NTDomain:
            return mblnNTLogonEnabled;
        case Setting::Workgroup:
            return !mblnNTLogonEnabled;
        case Setting::ComputerName: {
            // A name written back to the one in use undoes a rename left for the restart:
            // the machine keeps its name.
            const auto inUse = NetBiosNameInUse();
            return !inUse || DiffersAtNextStart(setting, *inUse);
        }
        default:
            return true;
    }
}

// ---- the adapter's TCP/IP values -----------------------------------------------------

void clsNetConfig2K::SetDHCPEnabled() {
    Log("SetDHCPEnabled");
    if (!AdapterPresent(Setting::DHCPEnabled, "SetDHCPEnabled")) {
        return;
    }
    WriteValue(Setting::DHCPEnabled, "SetDHCPEnabled", AdapterKey(), "EnableDHCP",
               platform::kRegTypeDword, mblnDHCPEnabled ? 1.0 : 0.0);
}

void clsNetConfig2K::SetDefaultGateway() {
    Log("SetDefaultGateway = " + mstrDefaultGateway);
    if (!AdapterPresent(Setting::DefaultGateway, "SetDefaultGateway")) {
        return;
    }
    WriteValue(Setting::DefaultGateway, "SetDefaultGateway", AdapterKey(), "DefaultGateway",
               platform::kRegTypeMultiString, ListImage(mstrDefaultGateway, ",", nullptr));
    SetIPAddressAndMask(Setting::DefaultGateway, "SetDefaultGateway");
}

void clsNetConfig2K::SetIPAddress() {
    Log("SetIPAddress = " + mstrIPAddress);
    if (!AdapterPresent(Setting::IPAddress, "SetIPAddress")) {
        return;
    }
    WriteValue(Setting::IPAddress, "SetIPAddress", AdapterKey(), "IPAddress",
               platform::kRegTypeMultiString, AddressImage(mstrIPAddress));
    SetIPAddressAndMask(Setting::IPAddress, "SetIPAddress");
}

void clsNetConfig2K::SetIPMask() {
    Log("SetIPMask = " + mstrIPMask);
    if (!AdapterPresent(Setting::IPMask, "SetIPMask")) {
        return;
    }
    WriteValue(Setting::IPMask, "SetIPMask", AdapterKey(), "SubnetMask",
               platform::kRegTypeMultiString, AddressImage(mstrIPMask));
    SetIPAddressAndMask(Setting::IPMask, "SetIPMask");
}

// Tells Windows the adapter's new addresses, once per apply, and only once they are stored:
// the live addresses must not run ahead of the registry, which the adapter goes back to at
// the next start. A step whose own value was not stored announces nothing; the gateway and
// address steps leave the announcement to the address and mask steps still to come in this
// apply; an address or mask that could not be stored keeps the old ones live. A refusal
// means the address and mask did not go live, so it is told against the address (else the
// mask) when this apply writes it.
void clsNetConfig2K::SetIPAddressAndMask(Setting cause, const char* step) {
    if (mblnDhcpNotified || mRecorder.Failed(cause)) {
        return;
    }
    // An adapter on DHCP takes its addresses from the server; a static one is never made live.
    if (mblnDHCPEnabled) {
        Log("SetIPAddressAndMask: nothing announced, DHCP is on");
        return;
    }
    const bool addressStillToStore =
        (cause == Setting::DefaultGateway &&
         (IsMarked(Setting::IPAddress) || IsMarked(Setting::IPMask))) ||
        (cause == Setting::IPAddress && IsMarked(Setting::IPMask));
    if (addressStillToStore) {
        return;
    }
    for (const Setting unstored : {Setting::IPAddress, Setting::IPMask}) {
        if (mRecorder.Failed(unstored)) {
            Log("SetIPAddressAndMask: nothing announced, " + std::string(SettingName(unstored)) +
                " was not stored");
            return;
        }
    }
    const Setting refused = IsMarked(Setting::IPAddress) ? Setting::IPAddress
                            : IsMarked(Setting::IPMask)  ? Setting::IPMask
                                                         : cause;
    const std::string key = CurrentAdapterKey();
    const auto addresses = ListEntries(platform::modUtilities::StripTrailingNulls(mstrIPAddress),
                                       std::string(1, '\0'));
    const auto masks =
        ListEntries(platform::modUtilities::StripTrailingNulls(mstrIPMask), std::string(1, '\0'));
    std::u16string adapter = winsys::AnsiToUtf16(key);
    std::u16string server;
    for (std::size_t i = 0; i < addresses.size() && i < masks.size(); ++i) {
        const auto address = winsys::inet_addr(DecimalAddresses(addresses[i]).c_str());
        const auto mask = winsys::inet_addr(DecimalAddresses(masks[i]).c_str());
        const auto result = winsys::DhcpNotifyConfigChange(
            server.data(), adapter.data(), winsys::TRUE, static_cast<winsys::DWORD>(i), address,
            mask, winsys::IGNORE_FLAG);
        Log("SetIPAddressAndMask[" + key + "]:RC = " + std::to_string(result));
        if (result != 0) {
            mRecorder.Fail(refused, std::string(step) + ": DhcpNotifyConfigChange", result);
        }
    }
    mblnDhcpNotified = true;
}

void clsNetConfig2K::SetDNSServers() {
    Log("SetDNSServers");
    if (!AdapterPresent(Setting::DNSServers, "SetDNSServers")) {
        return;
    }
    WriteValue(Setting::DNSServers, "SetDNSServers", AdapterDnsKey(), "NameServer",
               platform::kRegTypeString, TrimSpaces(mstrDNSServers));
}

// ---- NetBIOS and the search list -----------------------------------------------------

void clsNetConfig2K::SetLMHostFile() {
    Log("SetLMHostFile");
}

void clsNetConfig2K::SetWINSEnabled() {
    Log("SetWINSEnabled");
}

// Both servers live in the one multi-string "NameServerList".
void clsNetConfig2K::SetWINSServer1() {
    WriteNameServerList(Setting::WINSServer1);
}

void clsNetConfig2K::SetWINSServer2() {
    Log("SetWINSServer2");
    WriteNameServerList(Setting::WINSServer2);
}

void clsNetConfig2K::WriteNameServerList(Setting setting) {
    Log("SetWINSServer1");
    std::vector<std::string> servers;
    if (mblnWINSEnabled) {
        for (const auto* server : {&mstrWINSServer1, &mstrWINSServer2}) {
            if (!server->empty()) {
                servers.push_back(*server);
            }
        }
        std::string list = servers.empty() ? std::string() : servers[0];
        if (servers.size() > 1) {
            list += '\0' + servers[1];
        }
        Log("SetWINSServer(s) = " + list);
    }
    if (!AdapterPresent(setting, "SetWINSServer1")) {
        return;
    }
    WriteValue(setting, "SetWINSServer1", AdapterNetBTKey(), "NameServerList",
               platform::kRegTypeMultiString, MultiStringImage(servers));
}

void clsNetConfig2K::SetScopeID() {
    Log("SetScopeID");
    WriteValue(Setting::ScopeID, "SetScopeID", kNetBTKey, "ScopeID", platform::kRegTypeString,
               mblnWINSEnabled ? mstrScopeID : std::string());
}

void clsNetConfig2K::SetSearchList() {
    Log("SetSearchList");
    WriteValue(Setting::SearchList, "SetSearchList", kTcpipKey, "SearchList",
               platform::kRegTypeString, BlankList(mstrSearchList));
}

// ---- printers ------------------------------------------------------------------------

void clsNetConfig2K::SetDefaultPrinter() {
    Log("SetDefaultPrinter");
    WriteDefaultPrinterToWinIni();
}

void clsNetConfig2K::SetAdvPrinterSettings() {
    Log("SetAdvPrinterSettings");
    if (!mblnEnableAdvPrinterSettings) {
        return;
    }
    // The broadcast below also tells of a Device entry rewritten here.
    KeepDeviceOnPrintersPort(WritePrinterPort(MissingPrinterKey::Skipped));
    CapturePrinterPort();
    // Flushes the cached WIN.INI and tells the running programs.
    winsys::WriteProfileStringA(nullptr, nullptr, nullptr);
    BroadcastWinIniChange();
}

}  // namespace netconfig
