// Applying: the writer of every marked setting, in a fixed order, then the advanced
// printer settings and ResetFlags. Nearly everything goes to the registry; the
// description goes through the server information call, the default printer through
// WIN.INI. A step that fails writes an ERROR line with its result code and is returned in
// the ApplyResult; the remaining steps still run.

#include <cstdint>
#include <string>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "netconfig/clsNetConfigNT.h"
#include "winsys/NetApi.h"
#include "winsys/Text.h"
#include "winsys/WideText.h"

namespace netconfig {

namespace {

double Dword(bool value) {
    return value ? 1.0 : 0.0;
}

}  // namespace

ApplyResult clsNetConfigNT::ApplyConfiguration() {
    // NT 4.0 changes its membership only through its own network settings: a changed
    // workgroup, domain or domain logon is not written, and the result says so.
    static constexpr Setting kOrder[] = {
        Setting::ComputerName,   Setting::ComputerDescription, Setting::DomainName,
        Setting::Host,           Setting::IPAddress,           Setting::IPMask,
        Setting::LMHostFile,     Setting::DNSServers,          Setting::WINSEnabled,
        Setting::WINSServer1,    Setting::WINSServer2,         Setting::ScopeID,
        Setting::SearchList,     Setting::DNSEnabled,          Setting::DHCPEnabled,
        Setting::DefaultPrinter, Setting::DefaultGateway,
    };
    static constexpr Setting kNeverWritten[] = {
        Setting::Workgroup,
        Setting::NTLogonEnabled,
        Setting::NTDomain,
    };
    return RunApply(kOrder, kNeverWritten);
}

// ---- names ---------------------------------------------------------------------------

void clsNetConfigNT::SetComputerName() {
    if (!IsUsableNetBiosName(mstrComputerName)) {
        mRecorder.Fail(Setting::ComputerName, "SetComputerName", winsys::ERROR_INVALID_PARAMETER);
        return;
    }
    WriteValue(Setting::ComputerName, "SetComputerName", kComputerNameKey, "ComputerName",
               platform::kRegTypeString, mstrComputerName);
}

void clsNetConfigNT::SetComputerDescription() {
    Log("SetComputerDescription = " + mstrComputerDescription);
    std::u16string comment = winsys::AnsiToUtf16(mstrComputerDescription);
    winsys::SERVER_INFO_1005 info{comment.data()};
    winsys::DWORD parameterError = 0;
    const auto result = winsys::NetServerSetInfo(
        nullptr, 1005, reinterpret_cast<winsys::BYTE*>(&info), &parameterError);
    if (result != 0) {
        mRecorder.Fail(Setting::ComputerDescription, "SetComputerDescription: NetServerSetInfo",
                       result);
    }
}

void clsNetConfigNT::SetDomain() {
    WriteValue(Setting::DomainName, "SetDomain", std::string(kTcpipKey) + "\\", "Domain",
               platform::kRegTypeString, mstrDomainName);
}

void clsNetConfigNT::SetHost() {
    WriteValue(Setting::Host, "SetHost", std::string(kTcpipKey) + "\\", "Hostname",
               platform::kRegTypeString, mstrHost);
}

// ---- the adapter's TCP/IP values -----------------------------------------------------

void clsNetConfigNT::SetIPAddress() {
    if (AdapterPresent(Setting::IPAddress, "SetIPAddress")) {
        WriteValue(Setting::IPAddress, "SetIPAddress", AdapterTcpipKey(), "IPAddress",
                   platform::kRegTypeMultiString, ListImage(mstrIPAddress, ",", "0.0.0.0"));
    }
}

void clsNetConfigNT::SetIPMask() {
    if (AdapterPresent(Setting::IPMask, "SetIPMask")) {
        WriteValue(Setting::IPMask, "SetIPMask", AdapterTcpipKey(), "SubnetMask",
                   platform::kRegTypeMultiString, ListImage(mstrIPMask, ",", "0.0.0.0"));
    }
}

void clsNetConfigNT::SetDefaultGateway() {
    if (AdapterPresent(Setting::DefaultGateway, "SetDefaultGateway")) {
        WriteValue(Setting::DefaultGateway, "SetDefaultGateway", AdapterTcpipKey(),
                   "DefaultGateway", platform::kRegTypeMultiString,
                   ListImage(mstrDefaultGateway, ",", nullptr));
    }
}

void clsNetConfigNT::SetDHCPEnabled() {
    if (AdapterPresent(Setting::DHCPEnabled, "SetDHCPEnabled")) {
        WriteValue(Setting::DHCPEnabled, "SetDHCPEnabled", AdapterTcpipKey(), "EnableDHCP",
                   platform::kRegTypeDword, Dword(mblnDHCPEnabled));
    }
}

// ---- DNS, WINS and NetBIOS -----------------------------------------------------------

// The servers are kept separated by blanks.
void clsNetConfigNT::SetDNSServers() {
    WriteValue(Setting::DNSServers, "SetDNSServers", std::string(kTcpipKey) + "\\", "NameServer",
               platform::kRegTypeString, ReplaceChar(mstrDNSServers, ',', ' '));
}

void clsNetConfigNT::SetSearchList() {
    WriteValue(Setting::SearchList, "SetSearchList", kTcpipKey, "SearchList",
               platform::kRegTypeString, BlankList(mstrSearchList));
}

void clsNetConfigNT::SetDNSEnabled() {
    WriteValue(Setting::DNSEnabled, "SetDNSEnabled", kNetBTKey, "EnableDNS",
               platform::kRegTypeDword, Dword(mblnDNSEnabled));
}

// With WINS off the servers and the scope are written empty, not deleted.
void clsNetConfigNT::SetWINSServer1() {
    if (AdapterPresent(Setting::WINSServer1, "SetWINSServer1")) {
        WriteValue(Setting::WINSServer1, "SetWINSServer1", AdapterNetBTKey(), "NameServer",
                   platform::kRegTypeString, mblnWINSEnabled ? mstrWINSServer1 : std::string());
    }
}

void clsNetConfigNT::SetWINSServer2() {
    if (AdapterPresent(Setting::WINSServer2, "SetWINSServer2")) {
        WriteValue(Setting::WINSServer2, "SetWINSServer2", AdapterNetBTKey(), "NameServerBackup",
                   platform::kRegTypeString, mblnWINSEnabled ? mstrWINSServer2 : std::string());
    }
}

void clsNetConfigNT::SetScopeID() {
    WriteValue(Setting::ScopeID, "SetScopeID", kNetBTKey, "ScopeID", platform::kRegTypeString,
               mblnWINSEnabled ? mstrScopeID : std::string());
}

// ---- workgroup, domain and logon -----------------------------------------------------

// These write where the 95/98/ME network client keeps the values; an apply never runs
// them on NT 4.0.
void clsNetConfigNT::Setworkgroup() {
    WriteValue(Setting::Workgroup, "Setworkgroup", kVnetsupKey, "Workgroup",
               platform::kRegTypeString, mstrWorkgroup);
}

void clsNetConfigNT::SetNTDomain() {
    WriteValue(Setting::NTDomain, "SetNTDomain", kMsnp32Key, "AuthenticatingAgent",
               platform::kRegTypeString, mstrNTDomain);
}

void clsNetConfigNT::SetNTLogon() {
    const std::vector<std::uint8_t> flag = {static_cast<std::uint8_t>(mblnNTLogonEnabled ? 1 : 0),
                                            0, 0, 0};
    WriteValue(Setting::NTLogonEnabled, "SetNTLogon", kLogonKey, "LMLogon",
               platform::kRegTypeBinary, flag);
}

// ---- what the restart brings ---------------------------------------------------------

bool clsNetConfigNT::LeftForNextStart(Setting setting) {
    if (setting != Setting::ComputerName) {
        return true;
    }
    const auto inUse = NetBiosNameInUse();
    return !inUse || !winsys::EqualsNoCase(mstrComputerName, *inUse);
}

// ---- printers ------------------------------------------------------------------------

void clsNetConfigNT::SetDefaultPrinter() {
    WriteDefaultPrinterToWinIni();
}

void clsNetConfigNT::SetAdvPrinterSettings() {
    if (!mblnEnableAdvPrinterSettings) {
        return;
    }
    if (KeepDeviceOnPrintersPort(WritePrinterPort(MissingPrinterKey::Skipped))) {
        BroadcastWinIniChange();
    }
    CapturePrinterPort();
}

}  // namespace netconfig
