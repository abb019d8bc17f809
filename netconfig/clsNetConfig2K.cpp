#include "netconfig/clsNetConfig2K.h"

#include "netconfig/clsNIC2K.h"

namespace netconfig {

namespace {

using Store = SetterRule::Store;

SetterRules Rules2K() {
    SetterRules rules{};
    auto set = [&rules](Setting setting, Store store, bool marks, bool setsReset) {
        rules[static_cast<int>(setting)] = SetterRule{store, marks, setsReset};
    };
    set(Setting::ComputerName, Store::Trimmed, true, true);
    set(Setting::ComputerDescription, Store::AsGiven, true, false);
    set(Setting::Workgroup, Store::Trimmed, true, true);
    set(Setting::NTLogonEnabled, Store::AsGiven, true, true);
    set(Setting::NTDomain, Store::Trimmed, true, true);
    set(Setting::NTDomainUserName, Store::AsGiven, false, false);
    set(Setting::NTDomainPassword, Store::AsGiven, false, false);
    for (Setting s :
         {Setting::DomainName, Setting::Host, Setting::LMHostFile, Setting::DNSServers,
          Setting::SearchList, Setting::IPAddress, Setting::IPMask, Setting::DefaultGateway,
          Setting::WINSServer1, Setting::WINSServer2, Setting::ScopeID}) {
        set(s, Store::Trimmed, true, false);
    }
    set(Setting::DNSEnabled, Store::AsGiven, true, false);
    set(Setting::DHCPEnabled, Store::AsGiven, true, true);
    set(Setting::WINSEnabled, Store::AsGiven, true, true);
    // The 95/98/ME logon options do not exist on this family.
    set(Setting::DisablePWDCache, Store::Dropped, false, false);
    set(Setting::QuickLogon, Store::Dropped, false, false);
    for (Setting s :
         {Setting::DefaultPrinter, Setting::EnableDefaultPrinter, Setting::EnableAdvPrinterSettings,
          Setting::PrinterPort, Setting::PrinterCaptureDev, Setting::PrinterCapturePath,
          Setting::PrinterCaptureReconnect}) {
        set(s, Store::AsGiven, false, false);
    }
    return rules;
}

constexpr FamilyTraits kTraits2K{'\0', true, false};

}  // namespace

clsNetConfig2K::clsNetConfig2K() : NetConfigModel("clsNetConfig2K", Rules2K(), kTraits2K) {
    Log("Initialize");
}

clsNetConfig2K::~clsNetConfig2K() {
    Log("Terminate");
}

void clsNetConfig2K::ComputerDescription(const std::string& value) {
    Log("Let ComputerDescription = " + value);
    NetConfigModel::ComputerDescription(value);
}

void clsNetConfig2K::ResetFlags() {
    Log("ResetFlags");
    ClearMarks();
    mblnDhcpNotified = false;
}

std::unique_ptr<INIC> clsNetConfig2K::MakeAdapterEnumerator() {
    return std::make_unique<clsNIC2K>();
}

// The settings that belong to an adapter, read again for a newly chosen one.
void clsNetConfig2K::RefreshAdapterSettings() {
    GetDNSEnabled();
    GetDNSServers();
    GetIPAddress();
    GetIPMask();
    GetDefaultGateway();
    GetDHCPEnabled();
    GetWINSServer1();
    GetWINSServer2();
    GetWINSEnabled();
}

std::string clsNetConfig2K::AdapterKey() const {
    return "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\TCPIP\\Parameters\\"
           "Interfaces\\" +
           CurrentAdapterKey();
}

std::string clsNetConfig2K::AdapterDnsKey() const {
    return "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\"
           "Interfaces\\" +
           CurrentAdapterKey();
}

std::string clsNetConfig2K::AdapterNetBTKey() const {
    return "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters\\"
           "Interfaces\\Tcpip_" +
           CurrentAdapterKey();
}

}  // namespace netconfig
