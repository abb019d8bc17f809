#pragma once
// The network settings of Windows NT 4.0 (operating-system tag "NT"). Reads and writes
// the registry: the adapter's addresses under its driver service's Parameters\Tcpip key,
// its WINS servers under NetBT\Adapters, the global TCP/IP and NetBIOS values, and the
// computer name; the description goes through the server information call and the
// default printer through WIN.INI.
//
// Use it through INetConfig only. Address lists are held separated by ",". The workgroup,
// the NT domain and the domain-logon flag are read where the 95/98/ME network client keeps
// them, and an apply never writes them: it reports them as not applied when they were
// changed. The domain account and the 95/98/ME logon options are not kept. An apply never
// stops at a failed step: every step runs, each failure is logged as an ERROR line with
// its result code and returned in the ApplyResult, and the marks are cleared at the end.

#include <memory>
#include <string>

#include "netconfig/NetConfigModel.h"

namespace netconfig {

class clsNetConfigNT : public NetConfigModel {
public:
    clsNetConfigNT();
    ~clsNetConfigNT() override;
    clsNetConfigNT(const clsNetConfigNT&) = delete;
    clsNetConfigNT& operator=(const clsNetConfigNT&) = delete;

    [[nodiscard]] ApplyResult ApplyConfiguration() override;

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
    void GetDefaultPrinter() override;
    void GetPrinterList() override;
    void GetDefaultGateway() override;

    void SetComputerName() override;
    void SetComputerDescription() override;
    void Setworkgroup() override;
    void SetDomain() override;
    void SetHost() override;
    void SetIPAddress() override;
    void SetIPMask() override;
    void SetLMHostFile() override {}
    void SetDNSServers() override;
    void SetWINSEnabled() override {}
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
    // The computer name is read as set for the next start: written back to the one in use,
    // it leaves the machine its name.
    bool LeftForNextStart(Setting setting) override;

private:
    // Key paths of the current adapter: its TCP/IP parameters and its NetBIOS values.
    std::string AdapterTcpipKey() const;
    std::string AdapterNetBTKey() const;
};

}  // namespace netconfig
