#include "netconfig/clsNetConfig9x.h"

#include <exception>

#include "netconfig/clsNIC9x.h"
#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"

namespace netconfig {

namespace {

constexpr const char* kClassKey =
    "\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\";
constexpr const char* kWinSock2Key =
    "\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\WinSock2";
constexpr const char* kWinSock2VxdKey =
    "\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\WinSock2";
constexpr const char* kWinSock2Driver = "Wsock2.vxd";

SetterRules Rules9x() {
    return MakeSetterRules({
        // Names, addresses and the kind of logon take effect only after a restart here.
        {{Setting::ComputerName, Setting::Workgroup, Setting::IPAddress, Setting::IPMask,
          Setting::DefaultGateway, Setting::NTDomain},
         kTrimmedRestartRule},
        {{Setting::DHCPEnabled, Setting::WINSEnabled, Setting::NTLogonEnabled,
          Setting::DisablePWDCache, Setting::QuickLogon},
         kAsGivenRestartRule},
        {{Setting::DomainName, Setting::Host, Setting::DNSServers, Setting::SearchList,
          Setting::LMHostFile, Setting::WINSServer1, Setting::WINSServer2, Setting::ScopeID},
         kTrimmedRule},
        {{Setting::ComputerDescription, Setting::DNSEnabled}, kAsGivenRule},
        // This family keeps no domain account.
        {{Setting::NTDomainUserName, Setting::NTDomainPassword}, kDroppedRule},
    });
}

constexpr FamilyTraits kTraits9x{',', false, true};

}  // namespace

// WinSock 2 counts only when its service, its virtual device and the driver file are all
// there; otherwise TCP/IP keeps the NetBIOS settings in MSTCP.
clsNetConfig9x::clsNetConfig9x() : NetConfigModel("clsNetConfig9x", Rules9x(), kTraits9x) {
    Log("Initialize");
    try {
        mobjRegistry.Cd(kWinSock2Key);
        if (mobjRegistry.LastError() == 0) {
            mobjRegistry.Cd(kWinSock2VxdKey);
            if (mobjRegistry.LastError() == 0 &&
                platform::modUtilities::FileExists(platform::modAPI::GetSystemDir() +
                                                   kWinSock2Driver)) {
                mintWinSockVersion = 2;
            }
        }
    } catch (...) {
        LogCaught(LogName() + " - Initialize: ");
        throw;
    }
}

clsNetConfig9x::~clsNetConfig9x() {
    Log("Terminate");
}

void clsNetConfig9x::LogCaught(const std::string& text) {
    std::string description;
    try {
        throw;
    } catch (const platform::RaisedError& error) {
        description = error.Description();
    } catch (const std::exception& error) {
        description = error.what();
    } catch (...) {
        description = "Unknown error";
    }
    platform::modLogging::LogMessage(text + description, platform::modLogging::LOG_ERROR);
}

void clsNetConfig9x::ResetFlags() {
    Log("ResetFlags");
    ClearMarks();
}

void clsNetConfig9x::GetAdapterList() {
    try {
        NetConfigModel::GetAdapterList();
    } catch (...) {
        LogCaught(LogName() + " - GetAdapterList: ");
        throw;
    }
}

std::unique_ptr<INIC> clsNetConfig9x::MakeAdapterEnumerator() {
    return std::make_unique<clsNIC9x>();
}

// The settings of a newly chosen adapter. The scope ID is not read again.
void clsNetConfig9x::RefreshAdapterSettings() {
    GetIPAddress();
    GetIPMask();
    // An adapter without a DefaultGateway value has no gateway; the one read for the adapter
    // before must not pass to it (the Dial-Up Adapter keeps none).
    mstrDefaultGateway.clear();
    GetDefaultGateway();
    GetDHCPEnabled();
    GetWINSEnabled();
    GetWINSServer1();
    GetWINSServer2();
    Unmark({Setting::IPAddress, Setting::IPMask, Setting::DefaultGateway, Setting::DHCPEnabled,
            Setting::WINSEnabled, Setting::WINSServer1, Setting::WINSServer2});
    if (mintWinSockVersion != 1) {
        // 98 and ME keep the scope per adapter: the one held for the adapter before (marked
        // along with WINS and DHCP by their switches) must not be written into this one's
        // key. 95 keeps one for the machine, whose mark stays.
        Unmark({Setting::ScopeID});
    }
}

// 98 and ME keep the scope per adapter: a profile that leaves it out keeps the chosen
// adapter's own, never the one of the adapter shown before.
void clsNetConfig9x::RefreshAdapterForProfile() {
    if (mintWinSockVersion != 1) {
        GetScopeID();
    }
}

std::string clsNetConfig9x::AdapterKey() const {
    return HasAdapter() ? kClassKey + CurrentAdapterKey() : std::string();
}

std::string clsNetConfig9x::NetBIOSKey() const {
    return mintWinSockVersion == 1 ? std::string(kMstcpKey) : AdapterKey();
}

// Under WinSock 1 the values are the machine's: only "no adapter" (-1) stops the read.
std::string clsNetConfig9x::NetBIOSReadKey() const {
    return mintCurrentAdapter == -1 ? std::string() : NetBIOSKey();
}

}  // namespace netconfig
