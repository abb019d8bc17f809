/*
 * Specialises NetConfigModel for Windows 2000, XP and Server 2003. It supplies the setter rules
 * and family traits, uses clsNIC2K to enumerate adapters, and builds each adapter's TCP/IP and
 * NetBT registry paths from CurrentAdapterKey, the adapter's GUID. When a new adapter is chosen,
 * RefreshAdapterSettings reads its nine adapter settings again and then clears their marks.
 */
#include "netconfig/clsNetConfig2K.h"

#include "netconfig/clsNIC2K.h"

namespace netconfig {

namespace {

SetterRules Rules2K() {
    // Each group gives one rule to all of its settings, and no setting appears in more than one
    // group.
    return MakeSetterRules({
        {{Setting::ComputerName, Setting::Workgroup, Setting::NTDomain}, kTrimmedRestartRule},
        {{Setting::NTLogonEnabled, Setting::DHCPEnabled, Setting::WINSEnabled},
         kAsGivenRestartRule},
        {{Setting::DomainName, Setting::Host, Setting::LMHostFile, Setting::DNSServers,
          Setting::SearchList, Setting::IPAddress, Setting::IPMask, Setting::DefaultGateway,
          Setting::WINSServer1, Setting::WINSServer2, Setting::ScopeID},
         kTrimmedRule},
        {{Setting::ComputerDescription, Setting::DNSEnabled}, kAsGivenRule},
        // The domain account is kept as given, without a mark of its own.
        {{Setting::NTDomainUserName, Setting::NTDomainPassword}, kUnmarkedRule},
        // The 95/98/ME logon options do not exist on this family.
        {{Setting::DisablePWDCache, Setting::QuickLogon}, kDroppedRule},
    });
}

constexpr FamilyTraits kTraits2K{'\0', true, false, true};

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
    // The DHCP flag is cleared together with the marks, so a reset leaves both in their starting
    // state.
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
    // Exactly the nine settings read above. The marks are cleared only after the reads, so the
    // values just loaded carry no mark.
    Unmark({Setting::DNSEnabled, Setting::DNSServers, Setting::IPAddress, Setting::IPMask,
            Setting::DefaultGateway, Setting::DHCPEnabled, Setting::WINSServer1,
            Setting::WINSServer2, Setting::WINSEnabled});
}

// This resolves to the same key as AdapterDnsKey, because registry key names compare without
// regard to case (TCPIP vs Tcpip).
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

// NetBT names its interface keys "Tcpip_" plus the GUID: an adapter key "{G}" gives
// Interfaces\Tcpip_{G}.
std::string clsNetConfig2K::AdapterNetBTKey() const {
    return "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters\\"
           "Interfaces\\Tcpip_" +
           CurrentAdapterKey();
}

}  // namespace netconfig
