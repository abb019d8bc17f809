#pragma once
// The network settings of Windows 95, 98 and ME (operating-system tag "9x"). Everything is
// read from and written to the registry (TCP/IP in MSTCP and the adapter's driver key below
// Services\Class, the network client in VNETSUP, MSNP32, Network\Logon and the network
// policies), except the default printer, the printer port and the printer-port capture,
// which go through the printing and network-connection calls.
//
// Use it through INetConfig only. Address lists are one text each, entries separated by
// ","; they are stored and written as they stand. DHCPEnabled and WINSEnabled together are
// the NetBIOS node type: NodeType absent (DHCP), "8" (WINS) or "1" (neither). Where that
// value, the WINS servers and the scope ID live depends on the WinSock version, decided once
// by the constructor: in MSTCP under WinSock 1, in the current adapter's key under WinSock 2.
//
// An apply never stops at a failed step: every marked step runs, each failure is logged as
// an ERROR line with its result code and returned in the ApplyResult, and the marks are
// cleared at the end. Reading never marks anything.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "netconfig/NetConfigModel.h"

namespace netconfig {

class clsNetConfig9x : public NetConfigModel {
public:
    // Raises the error of a system folder that cannot be searched for WinSock 2's driver.
    clsNetConfig9x();
    ~clsNetConfig9x() override;
    clsNetConfig9x(const clsNetConfig9x&) = delete;
    clsNetConfig9x& operator=(const clsNetConfig9x&) = delete;

    // Raises the error of a failed read after logging it; the reads after it and ResetFlags
    // do not run then.
    void LoadConfiguration() override;
    [[nodiscard]] ApplyResult ApplyConfiguration() override;
    [[nodiscard]] ProfileResult LoadConfigurationFile(const std::string& file) override;
    [[nodiscard]] ProfileResult SaveConfigurationFile(const std::string& file) override;
    void ResetFlags() override;
    void GetAdapterList() override;

    void GetComputerName() override;
    void GetComputerDescription() override;
    void Getworkgroup() override;
    void GetDomain() override;
    void GetHost() override;
    void GetIPAddress() override;
    void GetIPMask() override;
    void GetLMHostFile() override;
    void GetDNSServers() override;
    void GetWINSEnabled() override;
    void GetWINSServer1() override;
    void GetWINSServer2() override;
    void GetScopeID() override;
    void GetSearchList() override;
    void GetDNSEnabled() override;
    void GetDHCPEnabled() override;
    void GetNTLogon() override;
    void GetNTDomain() override;
    void GetDisablePWDCache() override;
    void GetDefaultPrinter() override;
    void GetPrinterList() override;
    void GetDefaultGateway() override;
    void GetAdvPrinterSettings() override;
    void GetQuickLogon() override;

    void SetQuickLogon() override;
    void SetDisablePWDCache() override;
    void SetComputerName() override;
    void SetComputerDescription() override;
    void Setworkgroup() override;
    void SetDomain() override;
    void SetHost() override;
    void SetIPAddress() override;
    void SetIPMask() override;
    void SetLMHostFile() override;
    void SetDNSServers() override;
    void SetWINSEnabled() override;
    void SetWINSServer1() override;
    void SetWINSServer2() override;
    void SetScopeID() override;
    void SetSearchList() override;
    void SetDNSEnabled() override;
    void SetDHCPEnabled() override;
    void SetNTLogon() override;
    void SetNTDomain() override;
    void SetDefaultPrinter() override;
    void SetDefaultGateway() override;
    void SetAdvPrinterSettings() override;

protected:
    std::unique_ptr<INIC> MakeAdapterEnumerator() override;
    void RefreshAdapterSettings() override;
    void RefreshAdapterForProfile() override;

private:
    // The network policies, where the password-cache switch lives.
    static constexpr const char* kPoliciesKey =
        "\\HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network";

    // The current adapter's driver key below Services\Class; empty when there is none.
    std::string AdapterKey() const;
    // Where NodeType, the WINS servers and the scope ID live: MSTCP under WinSock 1, the
    // adapter's key under WinSock 2; empty when that is the adapter's and there is none.
    std::string NetBIOSKey() const;
    // Where the per-adapter NetBIOS reads go: empty when there is no current adapter, or
    // under WinSock 2 while no adapter list has been read.
    std::string NetBIOSReadKey() const;

    // Inside a catch block: the ERROR line "<text><description>" of the error being handled,
    // before it is passed on.
    static void LogCaught(const std::string& text);

    // Apply steps. Each records its own failures against `setting`.
    void RemoveValue(Setting setting, const std::string& step, const std::string& key,
                     const std::string& name);
    // The NetBIOS key for a step, or empty (and the setting recorded as not applied) when
    // that key is the adapter's and there is no adapter.
    std::string NetBIOSKeyFor(Setting setting, const char* step);
    // Whether NTDomain is a domain the network client can log on to, or, with the domain
    // logon off, empty.
    bool LogonDomainUsable() const;

    std::int16_t mintWinSockVersion = 1;
};

}  // namespace netconfig
