// Reading the running system: every value comes from the registry through the object's
// wrapper and is judged by LastError. Reading never marks a setting and never shows a
// message.

#include <string>

#include "netconfig/FamilySupport.h"
#include "netconfig/ProgramPrinter.h"
#include "netconfig/clsNetConfigNT.h"

namespace netconfig {

void clsNetConfigNT::GetComputerName() {
    Log("getComputerName");
    platform::RegValue value;
    if (ReadValue(kComputerNameKey, "ComputerName", value)) {
        mstrComputerName = value.text;
    }
}

void clsNetConfigNT::GetComputerDescription() {
    Log("GetComputerDescription");
    platform::RegValue value;
    if (ReadValue(kServerKey, "srvcomment", value)) {
        mstrComputerDescription = value.text;
    }
}

void clsNetConfigNT::Getworkgroup() {
    Log("getWorkgroup");
    platform::RegValue value;
    if (ReadValue(kVnetsupKey, "Workgroup", value)) {
        mstrWorkgroup = value.text;
    }
}

void clsNetConfigNT::GetDomain() {
    Log("getDomain");
    platform::RegValue value;
    mstrDomainName = ReadValue(std::string(kTcpipKey) + "\\", "Domain", value) ? value.text : "";
}

void clsNetConfigNT::GetHost() {
    Log("getHost");
    platform::RegValue value;
    mstrHost = ReadValue(std::string(kTcpipKey) + "\\", "Hostname", value) ? value.text : "";
}

// The per-adapter readers do nothing at all, not even log, without an adapter.
void clsNetConfigNT::GetIPAddress() {
    if (!HasAdapter()) {
        return;
    }
    Log("getIPAddress");
    platform::RegValue value;
    if (ReadValue(AdapterTcpipKey(), "IPAddress", value)) {
        mstrIPAddress = ListFromMultiString(value.text);
    }
}

void clsNetConfigNT::GetIPMask() {
    if (!HasAdapter()) {
        return;
    }
    Log("getIPMask");
    platform::RegValue value;
    if (ReadValue(AdapterTcpipKey(), "SubnetMask", value)) {
        mstrIPMask = ListFromMultiString(value.text);
    }
}

void clsNetConfigNT::GetDefaultGateway() {
    if (!HasAdapter()) {
        return;
    }
    Log("getDefaultGateway");
    platform::RegValue value;
    if (ReadValue(AdapterTcpipKey(), "DefaultGateway", value)) {
        mstrDefaultGateway = ListFromMultiString(value.text);
    }
}

// A missing value reads as the number 0: DHCP off.
void clsNetConfigNT::GetDHCPEnabled() {
    if (!HasAdapter()) {
        return;
    }
    Log("getDHCPEnabled");
    platform::RegValue value;
    ReadValue(AdapterTcpipKey(), "EnableDHCP", value);
    mblnDHCPEnabled = value.number == 1;
}

void clsNetConfigNT::GetLMHostFile() {
    Log("getLMHostFile");
    platform::RegValue value;
    if (ReadValue(kMstcpKey, "LMHostFile", value)) {
        mstrLMHostFile = value.text;
    }
}

// The servers are kept separated by blanks (commas work as well).
void clsNetConfigNT::GetDNSServers() {
    Log("getDNSServers");
    platform::RegValue value;
    if (ReadValue(std::string(kTcpipKey) + "\\", "NameServer", value)) {
        mstrDNSServers = CommaList(value.text);
    }
}

void clsNetConfigNT::GetWINSServer1() {
    if (!HasAdapter()) {
        return;
    }
    Log("getWINSServer1");
    platform::RegValue value;
    mstrWINSServer1 = ReadValue(AdapterNetBTKey(), "NameServer", value) ? value.text : "";
}

void clsNetConfigNT::GetWINSServer2() {
    if (!HasAdapter()) {
        return;
    }
    Log("getWINSServer2");
    platform::RegValue value;
    mstrWINSServer2 = ReadValue(AdapterNetBTKey(), "NameServerBackup", value) ? value.text : "";
}

// WINS is on exactly when the adapter has a WINS server.
void clsNetConfigNT::GetWINSEnabled() {
    Log("getWINSEnabled");
    mblnWINSEnabled = !mstrWINSServer1.empty() || !mstrWINSServer2.empty();
}

void clsNetConfigNT::GetScopeID() {
    Log("getScopeID");
    platform::RegValue value;
    mstrScopeID = ReadValue(kNetBTKey, "ScopeID", value) ? value.text : "";
}

// The suffixes are kept separated by blanks.
void clsNetConfigNT::GetSearchList() {
    Log("getSearchList");
    platform::RegValue value;
    mstrSearchList = ReadValue(kTcpipKey, "SearchList", value) ? CommaList(value.text) : "";
}

void clsNetConfigNT::GetDNSEnabled() {
    Log("getDNSEnabled");
    platform::RegValue value;
    if (ReadValue(kNetBTKey, "EnableDNS", value)) {
        mblnDNSEnabled = value.number == 1;
    }
}

// Four bytes, the first 1 when the computer logs on to the domain.
void clsNetConfigNT::GetNTLogon() {
    Log("getNTLogon");
    platform::RegValue value;
    mblnNTLogonEnabled =
        ReadValue(kLogonKey, "LMLogon", value) && !value.bytes.empty() && value.bytes[0] == 1;
}

void clsNetConfigNT::GetNTDomain() {
    Log("getNTDomain");
    platform::RegValue value;
    if (ReadValue(kMsnp32Key, "AuthenticatingAgent", value)) {
        mstrNTDomain = value.text;
    }
}

void clsNetConfigNT::GetPrinterList() {
    Log("getPrinterList");
    ReadPrinterNames();
}

// Without an installed printer the held name stays.
void clsNetConfigNT::GetDefaultPrinter() {
    Log("getDefaultPrinter");
    if (auto current = ProgramPrinter::Current()) {
        mstrDefaultPrinter = *current;
    }
}

}  // namespace netconfig
