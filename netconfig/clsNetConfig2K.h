#pragma once
// The network settings of Windows 2000, XP and Server 2003 (operating-system tags "2K",
// "XP", "2003"). Reads the adapter's TCP/IP and NetBIOS values from the registry and the
// names and domain membership from Windows; applies them through the registry, the
// computer-name, server, join and DHCP-notice calls, and WIN.INI for the default printer.
//
// Use it through INetConfig only. IPAddress and IPMask hold their entries separated by
// NUL characters (as the registry's multi-strings arrive). An apply never stops at a
// failed step: every step runs, each failure is logged as an ERROR line with its result
// code and returned in the ApplyResult, and the marks are cleared at the end.

#include <memory>
#include <optional>
#include <string>

#include "netconfig/NetConfigModel.h"

namespace netconfig {

class clsNetConfig2K : public NetConfigModel {
public:
    clsNetConfig2K();
    ~clsNetConfig2K() override;
    clsNetConfig2K(const clsNetConfig2K&) = delete;
    clsNetConfig2K& operator=(const clsNetConfig2K&) = delete;

    using NetConfigModel::ComputerDescription;
    void ComputerDescription(const std::string& value) override;

    [[nodiscard]] ApplyResult ApplyConfiguration() override;
    [[nodiscard]] ProfileResult LoadConfigurationFile(const std::string& file) override;
    void ResetFlags() override;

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
    void GetWINSServer2() override {}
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
    void SetLMHostFile() override;
    void SetDNSServers() override;
    void SetWINSEnabled() override;
    void SetWINSServer1() override;
    void SetWINSServer2() override;
    void SetScopeID() override;
    void SetSearchList() override;
    void SetDNSEnabled() override {}
    void SetDHCPEnabled() override;
    void SetNTLogon() override;
    void SetNTDomain() override;
    void SetDefaultPrinter() override;
    void SetDefaultGateway() override;
    void SetAdvPrinterSettings() override;

protected:
    std::unique_ptr<INIC> MakeAdapterEnumerator() override;
    void RefreshAdapterSettings() override;
    // The computer name and the DNS host and domain names are read as they are in use;
    // those set for the next start are in the registry until the restart.
    bool DiffersAtNextStart(Setting setting, const std::string& value) override;
    // The membership is written by the join of the kind in use alone, and a computer name
    // counts while the name set for the next start is not the one in use.
    bool LeftForNextStart(Setting setting) override;

private:
    // Key paths below which the current adapter keeps its settings.
    std::string AdapterKey() const;     // Services\TCPIP\Parameters\Interfaces\<GUID>
    std::string AdapterDnsKey() const;  // the same key, named with "Tcpip"
    std::string AdapterNetBTKey() const;

    // Announces the adapter's addresses to Windows once per apply, once this apply's
    // gateway, address and mask steps have stored their values.
    void SetIPAddressAndMask(Setting cause, const char* step);
    // Writes "NameServerList" with both WINS servers; a failure is recorded against `setting`.
    void WriteNameServerList(Setting setting);
    // The text of the message for a network call's result.
    static std::string GetNetErrorMessage(long result);
    // What the machine reports of its membership: a workgroup or a domain and its name;
    // nothing when it cannot say.
    struct Membership {
        bool domain = false;
        std::string name;
    };
    static std::optional<Membership> ReadMembership();
    // Leaves the domain before a join, as step `procedure` of `setting`. False when Windows
    // refuses, which fails the step and says why: message `refusedMessage` and 41 for an
    // invalid call, 42 on a domain controller.
    bool UnjoinBeforeJoin(Setting setting, const std::string& procedure, int refusedMessage);

    bool mblnDhcpNotified = false;
};

}  // namespace netconfig
