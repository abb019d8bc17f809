#include "netconfig/clsNetConfigNT.h"

#include "netconfig/clsNICNT.h"

namespace netconfig {

namespace {

SetterRules RulesNT() {
    return MakeSetterRules({
        // The names, the membership and the adapter's addressing take effect after a restart.
        {{Setting::ComputerName, Setting::Workgroup, Setting::NTDomain, Setting::IPAddress,
          Setting::IPMask, Setting::DefaultGateway},
         kTrimmedRestartRule},
        {{Setting::NTLogonEnabled, Setting::DHCPEnabled, Setting::WINSEnabled},
         kAsGivenRestartRule},
        {{Setting::DomainName, Setting::Host, Setting::DNSServers, Setting::SearchList,
          Setting::LMHostFile, Setting::WINSServer1, Setting::WINSServer2, Setting::ScopeID},
         kTrimmedRule},
        {{Setting::ComputerDescription, Setting::DNSEnabled}, kAsGivenRule},
        // NT 4.0 keeps no domain account and knows no 95/98/ME logon options.
        {{Setting::NTDomainUserName, Setting::NTDomainPassword, Setting::DisablePWDCache,
          Setting::QuickLogon},
         kDroppedRule},
    });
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
    Unmark({Setting::IPAddress, Setting::IPMask, Setting::DefaultGateway, Setting::DHCPEnabled,
            Setting::WINSServer1, Setting::WINSServer2, Setting::WINSEnabled});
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
