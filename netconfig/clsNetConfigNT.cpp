#include "netconfig/clsNetConfigNT.h"

#include "netconfig/clsNICNT.h"

namespace netconfig {

namespace {

using Store = SetterRule::Store;

SetterRules RulesNT() {
    SetterRules rules{};
    auto set = [&rules](Setting setting, Store store, bool marks, bool setsReset) {
        rules[static_cast<int>(setting)] = SetterRule{store, marks, setsReset};
    };
    // The names, the membership and the adapter's addressing take effect after a restart.
    for (Setting s : {Setting::ComputerName, Setting::Workgroup, Setting::NTDomain,
                      Setting::IPAddress, Setting::IPMask, Setting::DefaultGateway}) {
        set(s, Store::Trimmed, true, true);
    }
    set(Setting::NTLogonEnabled, Store::AsGiven, true, true);
    set(Setting::DHCPEnabled, Store::AsGiven, true, true);
    set(Setting::WINSEnabled, Store::AsGiven, true, true);
    set(Setting::ComputerDescription, Store::AsGiven, true, false);
    for (Setting s :
         {Setting::DomainName, Setting::Host, Setting::DNSServers, Setting::SearchList,
          Setting::LMHostFile, Setting::WINSServer1, Setting::WINSServer2, Setting::ScopeID}) {
        set(s, Store::Trimmed, true, false);
    }
    set(Setting::DNSEnabled, Store::AsGiven, true, false);
    // NT 4.0 keeps no domain account and knows no 95/98/ME logon options.
    for (Setting s : {Setting::NTDomainUserName, Setting::NTDomainPassword,
                      Setting::DisablePWDCache, Setting::QuickLogon}) {
        set(s, Store::Dropped, false, false);
    }
    for (Setting s :
         {Setting::DefaultPrinter, Setting::EnableDefaultPrinter, Setting::EnableAdvPrinterSettings,
          Setting::PrinterPort, Setting::PrinterCaptureDev, Setting::PrinterCapturePath,
          Setting::PrinterCaptureReconnect}) {
        set(s, Store::AsGiven, false, false);
    }
    return rules;
}

constexpr FamilyTraits kTraitsNT{',', false, false};

constexpr const char* kLogName = "clsNetConfigNT";

}  // namespace

clsNetConfigNT::clsNetConfigNT() : NetConfigModel(kLogName, RulesNT(), kTraitsNT) {
    Log("Init");
}

clsNetConfigNT::~clsNetConfigNT() {
    Log("Terminate");
}

std::unique_ptr<INIC> clsNetConfigNT::MakeAdapterEnumerator() {
    return std::make_unique<clsNICNT>();
}

// The settings that belong to an adapter, read again for a newly chosen one.
void clsNetConfigNT::RefreshAdapterSettings() {
    GetIPAddress();
    GetIPMask();
    GetDefaultGateway();
    GetDHCPEnabled();
    GetWINSServer1();
    GetWINSServer2();
    GetWINSEnabled();
}

std::string clsNetConfigNT::AdapterTcpipKey() const {
    return "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" + CurrentAdapterKey() +
           "\\Parameters\\Tcpip";
}

std::string clsNetConfigNT::AdapterNetBTKey() const {
    return "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Adapters\\" +
           CurrentAdapterKey();
}

}  // namespace netconfig
