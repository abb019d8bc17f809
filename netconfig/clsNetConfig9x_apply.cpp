// Applying: the Set operation of every marked setting, in a fixed order, then the advanced
// printer settings and ResetFlags. Everything but the printers goes to the registry. A
// step that fails keeps its message (where it has one), writes an ERROR line with its
// result code, and is returned in the ApplyResult; the remaining steps still run.

#include <cstdint>
#include <string>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "netconfig/clsNetConfig9x.h"
#include "platform/MessageBox.h"
#include "winsys/Printers.h"

namespace netconfig {

namespace {

constexpr const char* kCurrentVersionKey =
    "\\HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kPoliciesParentKey =
    "\\HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies";
constexpr const char* kNodeTypeWins = "8";
constexpr const char* kNodeTypeNone = "1";
constexpr const char* kNoAddress = "0.0.0.0";

// The four bytes of a logon switch: 1 or 0, then three zeros.
std::vector<std::uint8_t> Switch(bool on) {
    return {static_cast<std::uint8_t>(on ? 1 : 0), 0, 0, 0};
}

}  // namespace

ApplyResult clsNetConfig9x::ApplyConfiguration() {
    // WINSEnabled before DHCPEnabled: when both are marked, the DHCP switch decides last
    // what becomes of the node type.
    static constexpr Setting kOrder[] = {
        Setting::ComputerName,
        Setting::ComputerDescription,
        Setting::Workgroup,
        Setting::DomainName,
        Setting::Host,
        Setting::IPAddress,
        Setting::IPMask,
        Setting::LMHostFile,
        Setting::DNSServers,
        Setting::WINSEnabled,
        Setting::WINSServer1,
        Setting::WINSServer2,
        Setting::ScopeID,
        Setting::SearchList,
        Setting::DNSEnabled,
        Setting::DHCPEnabled,
        Setting::NTLogonEnabled,
        Setting::NTDomain,
        Setting::DefaultPrinter,
        Setting::DefaultGateway,
        Setting::DisablePWDCache,
        Setting::QuickLogon,
    };
    // The LMHOSTS setting has no place on this family: a marked one is reported as not
    // applied.
    static constexpr Setting kNeverWritten[] = {Setting::LMHostFile};
    return RunApply(kOrder, kNeverWritten);
}

// ---- registry writes --------------------------------------------------------------------

// A value that is not there is as good as deleted.
void clsNetConfig9x::RemoveValue(Setting setting, const std::string& step, const std::string& key,
                                 const std::string& name) {
    mobjRegistry.Cd(key);
    if (mobjRegistry.LastError() == winsys::ERROR_FILE_NOT_FOUND) {
        return;
    }
    if (mobjRegistry.LastError() == 0) {
        mobjRegistry.DeleteValue(name);
    }
    const auto code = mobjRegistry.LastError();
    if (code != 0 && code != winsys::ERROR_FILE_NOT_FOUND) {
        mRecorder.Fail(setting, step + ": " + name, code);
    }
}

std::string clsNetConfig9x::NetBIOSKeyFor(Setting setting, const char* step) {
    const std::string key = NetBIOSKey();
    if (key.empty()) {
        mRecorder.Fail(setting, std::string(step) + ": no adapter", 0);
    }
    return key;
}

// ---- names and the network client ------------------------------------------------------

void clsNetConfig9x::SetComputerName() {
    if (!IsUsableNetBiosName(mstrComputerName)) {
        mRecorder.Fail(Setting::ComputerName, "SetComputerName", winsys::ERROR_INVALID_PARAMETER);
        return;
    }
    WriteValue(Setting::ComputerName, "SetComputerName", kComputerNameKey, "ComputerName",
               platform::kRegTypeString, mstrComputerName);
}

void clsNetConfig9x::SetComputerDescription() {
    Log("SetComputerDescription = " + mstrComputerDescription);
    WriteValue(Setting::ComputerDescription, "SetComputerDescription", kVnetsupKey, "Comment",
               platform::kRegTypeString, mstrComputerDescription);
}

// The network dialog of Windows refuses a workgroup or a logon domain that NetBIOS cannot use;
// written anyway, the network client would be left without one after the restart.
void clsNetConfig9x::Setworkgroup() {
    if (!IsUsableNetBiosName(mstrWorkgroup)) {
        mRecorder.Fail(Setting::Workgroup, "Setworkgroup", winsys::ERROR_INVALID_PARAMETER);
        return;
    }
    WriteValue(Setting::Workgroup, "Setworkgroup", kVnetsupKey, "Workgroup",
               platform::kRegTypeString, mstrWorkgroup);
}

// The logon switches are written only into a key that exists: without it the network
// client that would read them is not installed (WriteValue never makes a key).
void clsNetConfig9x::SetNTLogon() {
    if (mblnNTLogonEnabled && !LogonDomainUsable()) {
        mRecorder.Fail(Setting::NTLogonEnabled, "SetNTLogon", winsys::ERROR_INVALID_PARAMETER);
        return;
    }
    WriteValue(Setting::NTLogonEnabled, "SetNTLogon", kLogonKey, "LMLogon",
               platform::kRegTypeBinary, Switch(mblnNTLogonEnabled));
}

void clsNetConfig9x::SetNTDomain() {
    if (!LogonDomainUsable()) {
        mRecorder.Fail(Setting::NTDomain, "SetNTDomain", winsys::ERROR_INVALID_PARAMETER);
        return;
    }
    WriteValue(Setting::NTDomain, "SetNTDomain", kMsnp32Key, "AuthenticatingAgent",
               platform::kRegTypeString, mstrNTDomain);
}

void clsNetConfig9x::SetQuickLogon() {
    WriteValue(Setting::QuickLogon, "SetQuickLogon", kMsnp32Key, "LogonDisconnected",
               platform::kRegTypeBinary, Switch(mblnQuickLogon));
}

// The policy key is made when missing, with Policies itself when that is missing too.
void clsNetConfig9x::SetDisablePWDCache() {
    mobjRegistry.Cd(kPoliciesKey);
    if (mobjRegistry.LastError() != 0) {
        mobjRegistry.Cd(kPoliciesParentKey);
        if (mobjRegistry.LastError() != 0) {
            mobjRegistry.Cd(kCurrentVersionKey);
            mobjRegistry.MakeKey("Policies");
            mobjRegistry.Cd(kPoliciesParentKey);
        }
        mobjRegistry.MakeKey("Network");
    }
    WriteValue(Setting::DisablePWDCache, "SetDisablePWDCache", kPoliciesKey, "DisablePwdCaching",
               platform::kRegTypeDword, mblnDisablePWDCache ? 1.0 : 0.0);
}

// Without the domain logon an empty domain is what the client keeps.
bool clsNetConfig9x::LogonDomainUsable() const {
    return IsUsableNetBiosName(mstrNTDomain) || (!mblnNTLogonEnabled && mstrNTDomain.empty());
}

// ---- TCP/IP ----------------------------------------------------------------------------

void clsNetConfig9x::SetDomain() {
    WriteValue(Setting::DomainName, "SetDomain", kMstcpKey, "Domain", platform::kRegTypeString,
               mstrDomainName);
}

void clsNetConfig9x::SetHost() {
    WriteValue(Setting::Host, "SetHost", kMstcpKey, "Hostname", platform::kRegTypeString, mstrHost);
}

void clsNetConfig9x::SetIPAddress() {
    if (!AdapterPresent(Setting::IPAddress, "SetIPAddress")) {
        return;
    }
    WriteValue(Setting::IPAddress, "SetIPAddress", AdapterKey(), "IPAddress",
               platform::kRegTypeString, mstrIPAddress.empty() ? kNoAddress : mstrIPAddress);
}

void clsNetConfig9x::SetIPMask() {
    if (!AdapterPresent(Setting::IPMask, "SetIPMask")) {
        return;
    }
    WriteValue(Setting::IPMask, "SetIPMask", AdapterKey(), "IPMask", platform::kRegTypeString,
               mstrIPMask.empty() ? kNoAddress : mstrIPMask);
}

void clsNetConfig9x::SetDefaultGateway() {
    if (!AdapterPresent(Setting::DefaultGateway, "SetDefaultGateway")) {
        return;
    }
    WriteValue(Setting::DefaultGateway, "SetDefaultGateway", AdapterKey(), "DefaultGateway",
               platform::kRegTypeString, mstrDefaultGateway);
}

// This family never writes the LMHOSTS setting.
void clsNetConfig9x::SetLMHostFile() {}

void clsNetConfig9x::SetDNSServers() {
    WriteValue(Setting::DNSServers, "SetDNSServers", kMstcpKey, "NameServer",
               platform::kRegTypeString, mstrDNSServers);
}

void clsNetConfig9x::SetSearchList() {
    WriteValue(Setting::SearchList, "SetSearchList", kMstcpKey, "SearchList",
               platform::kRegTypeString, mstrSearchList);
}

void clsNetConfig9x::SetDNSEnabled() {
    WriteValue(Setting::DNSEnabled, "SetDNSEnabled", kMstcpKey, "EnableDNS",
               platform::kRegTypeString, std::string(mblnDNSEnabled ? "1" : "0"));
}

// ---- NetBIOS: the node type, the WINS servers and the scope ID -------------------------

// The node type holds DHCP or WINS, never both. Both switched on (a profile of 2000/XP
// holds them so) end with DHCP, whose step runs later and deletes the node type: WINS is
// then reported as not applied rather than dropped unseen.
void clsNetConfig9x::SetWINSEnabled() {
    const std::string key = NetBIOSKeyFor(Setting::WINSEnabled, "SetWINSEnabled");
    if (key.empty()) {
        return;
    }
    if (mblnWINSEnabled && mblnDHCPEnabled && IsMarked(Setting::DHCPEnabled)) {
        mRecorder.Fail(Setting::WINSEnabled, "SetWINSEnabled: NodeType beside DHCP",
                       winsys::ERROR_INVALID_PARAMETER);
    } else if (mblnWINSEnabled) {
        WriteValue(Setting::WINSEnabled, "SetWINSEnabled", key, "NodeType",
                   platform::kRegTypeString, std::string(kNodeTypeWins));
    } else if (!mblnDHCPEnabled) {
        WriteValue(Setting::WINSEnabled, "SetWINSEnabled", key, "NodeType",
                   platform::kRegTypeString, std::string(kNodeTypeNone));
    }
}

void clsNetConfig9x::SetDHCPEnabled() {
    const std::string key = NetBIOSKeyFor(Setting::DHCPEnabled, "SetDHCPEnabled");
    if (key.empty()) {
        return;
    }
    if (mblnDHCPEnabled) {
        RemoveValue(Setting::DHCPEnabled, "SetDHCPEnabled", key, "NodeType");
    } else if (!mblnWINSEnabled) {
        WriteValue(Setting::DHCPEnabled, "SetDHCPEnabled", key, "NodeType",
                   platform::kRegTypeString, std::string(kNodeTypeNone));
    }
}

void clsNetConfig9x::SetWINSServer1() {
    const std::string key = NetBIOSKeyFor(Setting::WINSServer1, "SetWINSServer1");
    if (key.empty()) {
        return;
    }
    if (mblnWINSEnabled) {
        WriteValue(Setting::WINSServer1, "SetWINSServer1", key, "NameServer1",
                   platform::kRegTypeString, mstrWINSServer1);
    } else {
        RemoveValue(Setting::WINSServer1, "SetWINSServer1", key, "NameServer1");
    }
}

void clsNetConfig9x::SetWINSServer2() {
    const std::string key = NetBIOSKeyFor(Setting::WINSServer2, "SetWINSServer2");
    if (key.empty()) {
        return;
    }
    if (mblnWINSEnabled) {
        WriteValue(Setting::WINSServer2, "SetWINSServer2", key, "NameServer2",
                   platform::kRegTypeString, mstrWINSServer2);
    } else {
        RemoveValue(Setting::WINSServer2, "SetWINSServer2", key, "NameServer2");
    }
}

void clsNetConfig9x::SetScopeID() {
    const std::string key = NetBIOSKeyFor(Setting::ScopeID, "SetScopeID");
    if (key.empty()) {
        return;
    }
    if (mblnWINSEnabled) {
        WriteValue(Setting::ScopeID, "SetScopeID", key, "ScopeID", platform::kRegTypeString,
                   mstrScopeID);
    } else {
        RemoveValue(Setting::ScopeID, "SetScopeID", key, "ScopeID");
    }
}

// ---- printers --------------------------------------------------------------------------

// This family makes a printer the default one by its default attribute (level 5).
void clsNetConfig9x::SetDefaultPrinter() {
    winsys::HANDLE printer = 0;
    if (!OpenPrinterToChange(mstrDefaultPrinter, printer)) {
        mRecorder.Fail(Setting::DefaultPrinter, "SetDefaultPrinter: OpenPrinterA",
                       winsys::GetLastError());
        return;
    }

    winsys::DWORD needed = 0;
    winsys::GetPrinterA(printer, 5, nullptr, 0, &needed);
    // Words of 32 bits enough for `needed` bytes, held in 64-bit units so that the
    // record's pointers are aligned.
    const std::size_t words = needed / 4 + 1;
    std::vector<std::uint64_t> storage(words / 2 + 1);
    auto* buffer = reinterpret_cast<winsys::BYTE*>(storage.data());
    if (!winsys::GetPrinterA(printer, 5, buffer, static_cast<winsys::DWORD>(words * 4), &needed)) {
        mRecorder.Fail(Setting::DefaultPrinter, "SetDefaultPrinter: GetPrinterA",
                       winsys::GetLastError());
        winsys::ClosePrinter(printer);
        return;
    }

    const auto* read = reinterpret_cast<const winsys::PRINTER_INFO_5A*>(buffer);
    std::string name = read->pPrinterName != nullptr ? read->pPrinterName : "";
    std::string port = read->pPortName != nullptr ? read->pPortName : "";
    winsys::PRINTER_INFO_5A info{};
    info.pPrinterName = name.data();
    info.pPortName = port.data();
    // The printer keeps the attributes it has (shared, network, ...) and becomes the default.
    info.Attributes = read->Attributes | winsys::PRINTER_ATTRIBUTE_DEFAULT;
    info.DeviceNotSelectedTimeout = read->DeviceNotSelectedTimeout;
    info.TransmissionRetryTimeout = read->TransmissionRetryTimeout;
    if (!winsys::SetPrinterA(printer, 5, reinterpret_cast<winsys::BYTE*>(&info), 0)) {
        const auto code = winsys::GetLastError();
        mRecorder.Fail(Setting::DefaultPrinter, "SetDefaultPrinter: SetPrinterA", code);
        platform::MsgBox("SetPrinterFailed. Error code: " + std::to_string(code),
                         platform::vbOKOnly, platform::kDefaultCaption);
    }
    winsys::ClosePrinter(printer);
}

// No WIN.INI refresh and no settings-change broadcast follow on this family.
void clsNetConfig9x::SetAdvPrinterSettings() {
    if (!mblnEnableAdvPrinterSettings) {
        return;
    }
    // A printer whose key cannot be opened fails the port step here.
    WritePrinterPort(MissingPrinterKey::Fails);
    CapturePrinterPort();
}

}  // namespace netconfig
