// Reading the running system: every value through the object's registry wrapper, judged by
// LastError after the read; the adapter list from the enumerator; the default printer from
// the program's printer object. Reading never marks a setting and never shows a message.

#include <cctype>
#include <string>

#include "netconfig/FamilySupport.h"
#include "netconfig/ProgramPrinter.h"
#include "netconfig/clsNetConfig9x.h"
#include "platform/Conversions.h"
#include "platform/RaisedError.h"
#include "platform/modLogging.h"

namespace netconfig {

namespace {

// The type of what ValueOf reads, as the ScopeID trace names it.
constexpr const char* kRecordTypeName = "RegValue";

// The NodeType numbers that GetWINSEnabled and GetDHCPEnabled compare with NodeTypeNumber's
// result. Because the text is parsed rather than matched, a stored "8abc" also counts as the WINS
// type.
constexpr int kNodeTypeWins = 8;
constexpr int kNodeTypeNone = 1;

// The node type as a number, read by the leading-number rule like every other number:
// "8abc", "8 x" and "8,0" are 8, "1;" is 1, "+8" and a text without a leading number are 0.
long long NodeTypeNumber(const std::string& text) {
    // LeadingNumber takes the number the text starts with. RoundHalfEven turns it into a whole
    // value that can be compared with the integer node types above.
    return platform::RoundHalfEven(platform::LeadingNumber(text));
}

// A binary logon switch is on only when its first byte is 1, the form Switch writes. An empty
// value or any other first byte reads as off.
bool FirstByteIsOne(const platform::RegValue& value) {
    return !value.bytes.empty() && value.bytes[0] == 1;
}

}  // namespace

// The adapter list is read first because the IP, mask, gateway and per-adapter NetBIOS reads all
// take their key from the current adapter. Without it those reads are skipped and their old values
// stay.
void clsNetConfig9x::LoadConfiguration() {
    Log("LoadConfiguration");
    try {
        GetAdapterList();
        GetComputerName();
        GetComputerDescription();
        Getworkgroup();
        GetDomain();
        GetHost();
        GetIPAddress();
        GetIPMask();
        GetLMHostFile();
        GetDNSServers();
        GetWINSEnabled();
        GetWINSServer1();
        GetWINSServer2();
        GetScopeID();
        GetSearchList();
        GetDNSEnabled();
        // After GetWINSEnabled: the node type has the last word on WINSEnabled.
        GetDHCPEnabled();
        GetNTLogon();
        GetNTDomain();
        GetPrinterList();
        GetDefaultPrinter();
        GetDefaultGateway();
        GetDisablePWDCache();
        GetQuickLogon();
        // After GetDefaultPrinter: the port of the printer just found.
        GetAdvPrinterSettings();
        // Reached only when no read threw, so a load that fails part way leaves the marks as they
        // were.
        ResetFlags();
    } catch (const platform::RaisedError& error) {
        // A RaisedError is logged with its own details, and any other std::exception with code 0
        // and its text. Anything else passes on without a log line.
        platform::modLogging::LogError(LogName() + ":LoadConfiguration", error);
        throw;
    } catch (const std::exception& error) {
        platform::modLogging::LogError(LogName() + ":LoadConfiguration", 0, error.what());
        throw;
    }
}

void clsNetConfig9x::GetComputerName() {
    Log("GetComputerName");
    platform::RegValue value;
    // A value that cannot be read leaves the field as it was. The other text reads here do the
    // same, except SearchList, the WINS servers and the scope ID, which are cleared.
    if (ReadValue(kComputerNameKey, "ComputerName", value)) {
        mstrComputerName = value.text;
    }
}

void clsNetConfig9x::GetComputerDescription() {
    Log("GetComputerDescription");
    platform::RegValue value;
    if (ReadValue(kVnetsupKey, "Comment", value)) {
        mstrComputerDescription = value.text;
    }
}

void clsNetConfig9x::Getworkgroup() {
    Log("GetWorkgroup");
    platform::RegValue value;
    if (ReadValue(kVnetsupKey, "Workgroup", value)) {
        mstrWorkgroup = value.text;
    }
}

void clsNetConfig9x::GetDomain() {
    Log("GetDomain");
    platform::RegValue value;
    if (ReadValue(kMstcpKey, "Domain", value)) {
        mstrDomainName = value.text;
    }
}

void clsNetConfig9x::GetHost() {
    Log("GetHost");
    platform::RegValue value;
    if (ReadValue(kMstcpKey, "Hostname", value)) {
        mstrHost = value.text;
    }
}

void clsNetConfig9x::GetIPAddress() {
    Log("GetIPAddress");
    platform::RegValue value;
    // HasAdapter guards the read. With no current adapter, AdapterKey is empty and the address
    // read before stays.
    if (HasAdapter() && ReadValue(AdapterKey(), "IPAddress", value)) {
        mstrIPAddress = value.text;
    }
}

void clsNetConfig9x::GetIPMask() {
    Log("GetIPMask");
    platform::RegValue value;
    if (HasAdapter() && ReadValue(AdapterKey(), "IPMask", value)) {
        mstrIPMask = value.text;
    }
}

void clsNetConfig9x::GetDefaultGateway() {
    Log("GetDefaultGateway");
    platform::RegValue value;
    if (HasAdapter() && ReadValue(AdapterKey(), "DefaultGateway", value)) {
        mstrDefaultGateway = value.text;
    }
}

void clsNetConfig9x::GetLMHostFile() {
    Log("GetLMHostFile");
    platform::RegValue value;
    if (ReadValue(kMstcpKey, "LMHostFile", value)) {
        mstrLMHostFile = value.text;
    }
}

void clsNetConfig9x::GetDNSServers() {
    Log("GetDNSServers");
    platform::RegValue value;
    if (ReadValue(kMstcpKey, "NameServer", value)) {
        mstrDNSServers = value.text;
    }
}

void clsNetConfig9x::GetSearchList() {
    Log("GetSearchList");
    try {
        platform::RegValue value;
        if (ReadValue(kMstcpKey, "SearchList", value)) {
            mstrSearchList = value.text;
            Log("GetSearchList:ValueOf(" + value.text + ")");
        } else {
            // A missing SearchList clears the field, so a list from an earlier load does not
            // survive a reload.
            mstrSearchList.clear();
            Log("GetSearchList:LastError(" + std::to_string(mobjRegistry.LastError()) + ")");
        }
        Log("Exit GetSearchList");
    } catch (...) {
        LogCaught(LogName() + ":GetSearchList - ");
        throw;
    }
}

// Compared as texts: an EnableDNS kept as a number does not read as "1".
void clsNetConfig9x::GetDNSEnabled() {
    Log("GetDNSEnabled");
    try {
        platform::RegValue value;
        if (ReadValue(kMstcpKey, "EnableDNS", value)) {
            // Any other text, including an empty one, turns DNS off. A missing value leaves the
            // switch as it was.
            mblnDNSEnabled = value.text == "1";
        }
    } catch (...) {
        LogCaught(LogName() + " - GetDNSEnabled: ");
        throw;
    }
}

// Compared as texts: only "8" is the WINS node type here.
void clsNetConfig9x::GetWINSEnabled() {
    Log("GetWINSEnabled");
    try {
        // Empty when there is no adapter to read from. The switch is then left as it is rather
        // than forced off.
        const std::string key = NetBIOSReadKey();
        if (key.empty()) {
            return;
        }
        platform::RegValue value;
        // A missing NodeType, or any number other than 8, clears WINSEnabled. GetDHCPEnabled runs
        // later in LoadConfiguration and may change it again.
        mblnWINSEnabled =
            ReadValue(key, "NodeType", value) && NodeTypeNumber(value.text) == kNodeTypeWins;
    } catch (...) {
        LogCaught(LogName() + ":GetWINSEnabled - ");
        throw;
    }
}

// The node type stands for both switches: absent DHCP, 8 WINS, 1 neither. Another number
// leaves both as they are.
void clsNetConfig9x::GetDHCPEnabled() {
    Log("GetDHCPEnabled");
    const std::string key = NetBIOSReadKey();
    if (key.empty()) {
        return;
    }
    platform::RegValue value;
    // No NodeType value in the key means DHCP. Both switches are set here, whatever GetWINSEnabled
    // found.
    if (!ReadValue(key, "NodeType", value)) {
        mblnDHCPEnabled = true;
        mblnWINSEnabled = false;
        return;
    }
    // For example, "8" gives DHCP off and WINS on, and "1" gives both off. "2" matches neither
    // branch, so both switches keep their earlier values.
    const long long nodeType = NodeTypeNumber(value.text);
    if (nodeType == kNodeTypeWins) {
        mblnDHCPEnabled = false;
        mblnWINSEnabled = true;
    } else if (nodeType == kNodeTypeNone) {
        mblnDHCPEnabled = false;
        mblnWINSEnabled = false;
    }
}

void clsNetConfig9x::GetWINSServer1() {
    Log("GetWINSServer1");
    const std::string key = NetBIOSReadKey();
    if (key.empty()) {
        return;
    }
    platform::RegValue value;
    // A missing server clears the field, so an address read for another adapter or an earlier load
    // is not carried over.
    mstrWINSServer1 = ReadValue(key, "NameServer1", value) ? value.text : std::string();
}

void clsNetConfig9x::GetWINSServer2() {
    Log("GetWINSServer2");
    const std::string key = NetBIOSReadKey();
    if (key.empty()) {
        return;
    }
    platform::RegValue value;
    mstrWINSServer2 = ReadValue(key, "NameServer2", value) ? value.text : std::string();
}

void clsNetConfig9x::GetScopeID() {
    Log("GetScopeID");
    try {
        // The same guard as the other NetBIOS reads. This method then opens the key itself with Cd
        // and reads ScopeID with ValueOf rather than through ReadValue.
        if (!NetBIOSReadKey().empty()) {
            if (mintWinSockVersion == 1) {
                Log("GetScopeID:WinSock[1]");
                mobjRegistry.Cd(kMstcpKey);
            } else {
                Log("GetScopeID:WinSock[2]");
                Log("GetScopeID:WinSock[2]A");
                Log("GetScopeID:ReadReg:" + AdapterKey());
                Log("GetScopeID:WinSock[2]B");
                mobjRegistry.Cd(AdapterKey());
                Log("GetScopeID:WinSock[2]C");
            }
            Log("GetScopeID:LastError - " + std::to_string(mobjRegistry.LastError()));
            mobjRegistry.ValueOf("ScopeID");
            Log(std::string("GetScopeID:TypeName(ValueOf) - ") + kRecordTypeName);
            const platform::RegValue value = mobjRegistry.ValueOf("ScopeID");
            Log(std::string("GetScopeID:TypeName(aTemp) - ") + kRecordTypeName);
            Log("GetScopeID:aTemp - " + value.text);
            // A nonzero LastError after the read clears the scope instead of keeping the old one.
            // Otherwise the text read becomes the scope ID.
            if (mobjRegistry.LastError() != 0) {
                Log("GetScopeID:LastError(" + std::to_string(mobjRegistry.LastError()) + ")");
                mstrScopeID.clear();
            } else {
                Log("GetScopeID:ValueOf(" + value.text + ")");
                mstrScopeID = value.text;
            }
        }
        Log("Exit GetScopeID");
    } catch (...) {
        LogCaught(LogName() + ":GetScopeID - ");
        throw;
    }
}

void clsNetConfig9x::GetNTLogon() {
    Log("GetNTLogon");
    platform::RegValue value;
    // Off whenever LMLogon cannot be read. A machine without the logon key therefore reads as
    // having no domain logon.
    mblnNTLogonEnabled = ReadValue(kLogonKey, "LMLogon", value) && FirstByteIsOne(value);
}

void clsNetConfig9x::GetNTDomain() {
    Log("GetNTDomain");
    platform::RegValue value;
    if (ReadValue(kMsnp32Key, "AuthenticatingAgent", value)) {
        mstrNTDomain = value.text;
    }
}

void clsNetConfig9x::GetQuickLogon() {
    Log("GetQuickLogon");
    platform::RegValue value;
    // Same rule as the domain logon: only a readable value whose first byte is 1 turns quick logon
    // on.
    mblnQuickLogon = ReadValue(kMsnp32Key, "LogonDisconnected", value) && FirstByteIsOne(value);
}

void clsNetConfig9x::GetDisablePWDCache() {
    platform::RegValue value;
    // A DWORD policy value where only exactly 1 counts. A missing value or 0 leaves
    // DisablePWDCache off.
    mblnDisablePWDCache = ReadValue(kPoliciesKey, "DisablePwdCaching", value) && value.number == 1;
}

void clsNetConfig9x::GetPrinterList() {
    Log("GetPrinterList");
    ReadPrinterNames();
}

void clsNetConfig9x::GetDefaultPrinter() {
    Log("GetDefaultPrinter");
    try {
        // Current yields an optional. When there is no current printer, the default printer name
        // becomes empty.
        mstrDefaultPrinter = ProgramPrinter::Current().value_or(std::string());
    } catch (...) {
        // Any error from the printer object also gives an empty name instead of ending
        // LoadConfiguration.
        mstrDefaultPrinter.clear();
    }
}

void clsNetConfig9x::GetAdvPrinterSettings() {
    Log("GetAdvPrinterSettings");
    // The port and capture reading is the common one of NetConfigModel. This family adds only the
    // log line.
    NetConfigModel::GetAdvPrinterSettings();
}

}  // namespace netconfig
