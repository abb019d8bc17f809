#pragma once
// The model that every INetConfig implementation shares: one member per setting, the
// change marks and ResetRequired, the adapter list with CurrentAdapter, the printer list,
// the property setters with their per-family rules, the [Network] and [Printer] profile
// sections, the frame of an apply (the marked steps in the family's order, each failure
// recorded, then the advanced printer settings and ResetFlags), the registry reads and
// writes with their failure records, and the printer steps the families take alike. A
// family adds only its reading (the Get operations, and LoadConfiguration where its order
// differs), its writing (the Set operations and the order of its marks), its setter rules
// and its adapter enumerator.
//
// The object owns its members and its registry wrapper (errors suppressed; every operation
// moves the wrapper's current key before it reads or writes). Setters never fail; the
// getters of AdapterList and PrinterList return copies.

#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "netconfig/INetConfig.h"
#include "platform/clsEasyRegistry.h"

namespace netconfig {

class INIC;

// How one family's setter treats one setting.
struct SetterRule {
    enum class Store {
        Trimmed,  // without leading and trailing blanks
        AsGiven,
        Dropped,  // the value is ignored; the getter keeps returning the initial value
    };
    Store store = Store::AsGiven;
    bool marks = false;      // sets the setting's own change mark
    bool setsReset = false;  // sets ResetRequired
};
using SetterRules = std::array<SetterRule, kSettingCount>;

// The rules the families combine.
inline constexpr SetterRule kTrimmedRule{SetterRule::Store::Trimmed, true, false};
inline constexpr SetterRule kTrimmedRestartRule{SetterRule::Store::Trimmed, true, true};
inline constexpr SetterRule kAsGivenRule{SetterRule::Store::AsGiven, true, false};
inline constexpr SetterRule kAsGivenRestartRule{SetterRule::Store::AsGiven, true, true};
inline constexpr SetterRule kUnmarkedRule{SetterRule::Store::AsGiven, false, false};
inline constexpr SetterRule kDroppedRule{SetterRule::Store::Dropped, false, false};

struct SetterRuleGroup {
    std::vector<Setting> settings;
    SetterRule rule;
};
// A family's rules: each group's settings get the group's rule; every setting no group
// names keeps kUnmarkedRule (the printer settings on every family).
SetterRules MakeSetterRules(std::initializer_list<SetterRuleGroup> groups);

// How the family keeps some settings, which decides how the profile sections encode them.
struct FamilyTraits {
    char addressSeparator = ',';      // between the entries of IPAddress and IPMask
    bool keepsDomainAccount = false;  // NTDomainUserName / NTDomainPassword in the profile
    bool keepsLogonOptions = false;   // DisablePWDCache / QuickLogon in the profile
    // The DNS host name goes with the computer name, as the main window keeps them.
    bool hostFollowsComputerName = false;
};

// Every value a network object holds: the settings, the adapter and printer lists with the
// chosen adapter, and ResetRequired. Kept in one struct so that the whole of it can be
// copied and put back (KeepState, RestoreState).
struct NetConfigValues {
    std::string mstrComputerName;
    std::string mstrComputerDescription;
    std::string mstrWorkgroup;
    bool mblnNTLogonEnabled = false;
    std::string mstrNTDomain;
    std::string mstrNTDomainUserName;
    std::string mstrNTDomainPassword;
    std::string mstrDomainName;
    std::string mstrHost;
    std::string mstrIPAddress;
    std::string mstrIPMask;
    std::string mstrDefaultGateway;
    std::string mstrDNSServers;
    bool mblnDNSEnabled = false;
    std::string mstrSearchList;
    std::string mstrLMHostFile;
    bool mblnDHCPEnabled = false;
    bool mblnWINSEnabled = false;
    std::string mstrWINSServer1;
    std::string mstrWINSServer2;
    std::string mstrScopeID;
    bool mblnDisablePWDCache = false;
    bool mblnQuickLogon = false;
    std::string mstrDefaultPrinter;
    bool mblnEnableDefaultPrinter = true;
    bool mblnEnableAdvPrinterSettings = false;
    std::string mstrPrinterPort;
    std::string mstrPrinterCaptureDev;
    std::string mstrPrinterCapturePath;
    bool mblnPrinterCaptureReconnect = false;

    std::optional<std::vector<std::string>> mvarAdapterList;
    std::optional<std::vector<std::string>> mvarAdapterKeys;
    std::int16_t mintCurrentAdapter = 0;
    std::optional<std::vector<std::string>> mvarPrinterList;

    bool mblnResetRequired = false;
};

class NetConfigModel : public INetConfig, protected NetConfigValues {
public:
    ~NetConfigModel() override;

    bool ResetRequired() const override { return mblnResetRequired; }
    void DefaultGateway(const std::string& value) override;
    std::string DefaultGateway() const override { return mstrDefaultGateway; }
    void EnableDefaultPrinter(bool value) override;
    bool EnableDefaultPrinter() const override { return mblnEnableDefaultPrinter; }
    void DefaultPrinter(const std::string& value) override;
    std::string DefaultPrinter() const override { return mstrDefaultPrinter; }
    void EnableAdvPrinterSettings(bool value) override;
    bool EnableAdvPrinterSettings() const override { return mblnEnableAdvPrinterSettings; }
    void PrinterPort(const std::string& value) override;
    std::string PrinterPort() const override { return mstrPrinterPort; }
    void PrinterCaptureDev(const std::string& value) override;
    std::string PrinterCaptureDev() const override { return mstrPrinterCaptureDev; }
    void PrinterCapturePath(const std::string& value) override;
    std::string PrinterCapturePath() const override { return mstrPrinterCapturePath; }
    void PrinterCaptureReconnect(bool value) override;
    bool PrinterCaptureReconnect() const override { return mblnPrinterCaptureReconnect; }
    std::optional<std::vector<std::string>> PrinterList() const override { return mvarPrinterList; }
    void NTLogonEnabled(bool value) override;
    bool NTLogonEnabled() const override { return mblnNTLogonEnabled; }
    void NTDomain(const std::string& value) override;
    std::string NTDomain() const override { return mstrNTDomain; }
    void NTDomainUserName(const std::string& value) override;
    std::string NTDomainUserName() const override { return mstrNTDomainUserName; }
    void NTDomainPassword(const std::string& value) override;
    std::string NTDomainPassword() const override { return mstrNTDomainPassword; }
    void DomainName(const std::string& value) override;
    std::string DomainName() const override { return mstrDomainName; }
    void Host(const std::string& value) override;
    std::string Host() const override { return mstrHost; }
    void LMHostFile(const std::string& value) override;
    std::string LMHostFile() const override { return mstrLMHostFile; }
    void DNSServers(const std::string& value) override;
    std::string DNSServers() const override { return mstrDNSServers; }
    void WINSServer1(const std::string& value) override;
    std::string WINSServer1() const override { return mstrWINSServer1; }
    void WINSServer2(const std::string& value) override;
    std::string WINSServer2() const override { return mstrWINSServer2; }
    void ScopeID(const std::string& value) override;
    std::string ScopeID() const override { return mstrScopeID; }
    void SearchList(const std::string& value) override;
    std::string SearchList() const override { return mstrSearchList; }
    void DNSEnabled(bool value) override;
    bool DNSEnabled() const override { return mblnDNSEnabled; }
    void DHCPEnabled(bool value) override;
    bool DHCPEnabled() const override { return mblnDHCPEnabled; }
    void ComputerName(const std::string& value) override;
    std::string ComputerName() const override { return mstrComputerName; }
    void ComputerDescription(const std::string& value) override;
    std::string ComputerDescription() const override { return mstrComputerDescription; }
    void Workgroup(const std::string& value) override;
    std::string Workgroup() const override { return mstrWorkgroup; }
    void WINSEnabled(bool value) override;
    bool WINSEnabled() const override { return mblnWINSEnabled; }
    void IPAddress(const std::string& value) override;
    std::string IPAddress() const override { return mstrIPAddress; }
    void IPMask(const std::string& value) override;
    std::string IPMask() const override { return mstrIPMask; }
    std::optional<std::vector<std::string>> AdapterList() const override;
    void CurrentAdapter(std::int16_t index) override;
    std::int16_t CurrentAdapter() const override { return mintCurrentAdapter; }
    void CurrentAdapterNoRefresh(std::int16_t index) override;
    bool DisablePWDCache() const override { return mblnDisablePWDCache; }
    void DisablePWDCache(bool value) override;
    bool QuickLogon() const override { return mblnQuickLogon; }
    void QuickLogon(bool value) override;

    // Runs the Get operations in the order of the NT families (the WINS servers before
    // WINSEnabled, which follows from them; the port after the default printer it belongs
    // to), then ResetFlags. 95/98/ME reads in an order of its own.
    void LoadConfiguration() override;
    // The [Network] and [Printer] sections of a profile file. An error (a value that
    // EvaluateOSFunction cannot evaluate, a damaged account, a file that cannot be written)
    // ends the operation, is logged as an ERROR line and comes back in the result; what was
    // read or written before it stays.
    [[nodiscard]] ProfileResult LoadConfigurationFile(const std::string& file) override;
    [[nodiscard]] ProfileResult SaveConfigurationFile(const std::string& file) override;
    void ResetFlags() override;
    // Every value, the chosen adapter and the change marks.
    std::unique_ptr<platform::PartState> KeepState() const override;
    void RestoreState(const platform::PartState& state) override;
    void RestoreMarks(const platform::PartState& state) override;
    void GetAdapterList() override;
    // PrinterPort from the Port value of the default printer's key, when there is one (the
    // capture settings come from profiles only).
    void GetAdvPrinterSettings() override;
    // The 95/98/ME logon options: nothing to read or write on the NT families.
    void GetDisablePWDCache() override {}
    void GetQuickLogon() override {}
    void SetQuickLogon() override {}
    void SetDisablePWDCache() override {}

protected:
    // `logName` starts the object's log lines ("clsNetConfig2K"). The registry wrapper is
    // made with its errors suppressed; EnableDefaultPrinter starts True.
    NetConfigModel(std::string logName, const SetterRules& rules, const FamilyTraits& traits);

    const std::string& LogName() const { return mstrLogName; }
    void Log(const std::string& text) const;  // a Debug line: log name, " - ", text

    // The family's adapter enumerator (GetAdapterList makes one per call).
    virtual std::unique_ptr<INIC> MakeAdapterEnumerator() = 0;
    // The re-reading that the CurrentAdapter setter runs for a newly chosen adapter.
    virtual void RefreshAdapterSettings() = 0;
    // What a profile's choice of another adapter reads beyond RefreshAdapterSettings: the
    // adapter's own settings that the window's choice leaves as they were.
    virtual void RefreshAdapterForProfile() {}
    // Whether the machine takes another value than `value` for `setting` at its next start.
    // Only where the family reads the value in use while Windows keeps the one for the next
    // start apart (a rename that an earlier apply left for the restart); false elsewhere.
    virtual bool DiffersAtNextStart(Setting /*setting*/, const std::string& /*value*/) {
        return false;
    }
    // Whether `setting`, written by the apply that just ran, left the machine something to
    // take at its next start. False where the step had nothing to write or wrote back what
    // is in use; true elsewhere.
    virtual bool LeftForNextStart(Setting /*setting*/) { return true; }

    // Change marks.
    bool IsMarked(Setting setting) const { return mblnMarks.test(static_cast<int>(setting)); }
    void Mark(Setting setting) { mblnMarks.set(static_cast<int>(setting)); }
    // The settings just read again from the running system hold no change of the user's:
    // their marks go (a mark left from the adapter shown before would write the new
    // adapter's own values back, or the emptied lists of one on DHCP over its stored ones).
    void Unmark(std::initializer_list<Setting> settings) {
        for (const Setting setting : settings)
            mblnMarks.reset(static_cast<int>(setting));
    }
    void ClearMarks();

    // The adapter's settings key (AdapterKeys(CurrentAdapter)); empty when there is none.
    bool HasAdapter() const;
    std::string CurrentAdapterKey() const;

    // Moves to `key` and reads `name`; false when the key or the value cannot be read.
    bool ReadValue(const std::string& key, const std::string& name, platform::RegValue& value);
    // PrinterList: the device names of the installed printers (ProgramPrinter::Installed;
    // nothing when none is installed).
    void ReadPrinterNames();
    // Moves to `key` and writes `name`. A key that cannot be opened (no key is made) or a
    // write that fails is recorded against `setting` as the step "<step>: <name>".
    void WriteValue(Setting setting, const std::string& step, const std::string& key,
                    const std::string& name, std::int32_t type,
                    const platform::RegWriteValue& value);
    // For the steps that write below the adapter's keys: false, and the setting recorded as
    // not applied, when there is no adapter.
    bool AdapterPresent(Setting setting, const char* step);

    // The key of the installed printer named DefaultPrinter (ProgramPrinter::KeyOf); empty
    // when there is none, or when the wrapper could not reach its key (a name with blanks
    // around it would lead to another key).
    std::string DefaultPrinterKey() const;
    // The Port value of the installed printer named DefaultPrinter; nothing when there is
    // no such printer or value.
    std::optional<std::string> ReadDefaultPrinterPort();
    // How WritePrinterPort treats a printer whose key cannot be opened: the port is not
    // written there, and the step either goes on or is recorded as failed.
    enum class MissingPrinterKey { Skipped, Fails };
    // The port part of the advanced printer settings: PrinterPort becomes the Port value of
    // the printer's key and the port of the printer's own settings. An empty port is
    // written nowhere (it would leave the printer without the port it prints to) and is
    // recorded as not applied. True when the printer took the port.
    bool WritePrinterPort(MissingPrinterKey missingKey);
    // The driver and port of DefaultPrinter's [PrinterPorts] entry in WIN.INI.
    PrinterPortsEntry PrinterPortsOfDefaultPrinter() const;
    // Writes WIN.INI's [windows] Device as `printer`, `driver` and `port`; a WIN.INI that
    // cannot be written is recorded against `setting`. The caller tells the running
    // programs.
    bool WriteDevice(Setting setting, const std::string& step, const std::string& printer,
                     const std::string& driver, const std::string& port);
    // Makes DefaultPrinter Windows' default printer through the "Device" entry of WIN.INI's
    // "windows" section, with the driver and port of its [PrinterPorts] entry, and tells the
    // running programs. PrinterPort stands for the port only when the advanced printer
    // settings are enabled, which give it to the printer next; a port only stored in a
    // profile is not the printer's. A printer without driver or port, or a WIN.INI that
    // cannot be written, is recorded as not applied.
    void WriteDefaultPrinterToWinIni();
    // After the port step of the advanced printer settings: when Windows' default printer is
    // DefaultPrinter, its Device entry names the port the printer has now, PrinterPort when
    // `portSet`, else the one the machine has for it. True when Device was written; the
    // caller tells the running programs.
    bool KeepDeviceOnPrintersPort(bool portSet);
    // Whether PrinterCaptureDev names a device to capture. "(None)" (IsNoCaptureDevice)
    // does not, and neither does an empty or blank name: the running system's settings hold
    // an empty one (its capture is never read), and so does a profile without the key.
    bool CaptureDeviceGiven() const;
    // Captures PrinterCaptureDev to PrinterCapturePath (nothing without a device, nothing
    // cancelled either); a capture that fails shows message 38 and is recorded as not
    // applied.
    void CapturePrinterPort();

    // The whole apply: logs it; for each mark of `order` that is set (tested as each comes,
    // so a step may mark a later one) runs the Set operation of that setting ("ComputerName"
    // runs SetComputerName, "DomainName" SetDomain, ...; the DefaultPrinter step only while
    // EnableDefaultPrinter); reports each mark of `neverWritten` that is set as unsupported;
    // then runs SetAdvPrinterSettings and ResetFlags, after which the marks of the settings
    // reported as not applied are set again. A step that raises an error is recorded and the
    // next one runs.
    [[nodiscard]] ApplyResult RunApply(std::span<const Setting> order,
                                       std::span<const Setting> neverWritten = {});
    // Whether the apply that marked `marked` and ended in `result` wrote something that
    // takes effect only after a restart.
    bool RestartLeftDue(const std::bitset<kMarkedSettingCount>& marked, const ApplyResult& result);

    // The failures of the running apply (and of Set operations called outside one).
    StepRecorder mRecorder;

    platform::clsEasyRegistry mobjRegistry;

private:
    friend class NetConfigModelTestAccess;  // lets tests read the change marks

    // The sections themselves; errors are raised as RaisedError.
    void ReadProfileSections(const std::string& file);
    void WriteProfileSections(const std::string& file);
    // Makes the adapter the Adapter key names current, reading its running values when it
    // is another one than the current adapter.
    void ChooseAdapterFromProfile(const std::string& value);
    // The Adapter key's rule: pattern in braces, "index:" and a number, or a display name;
    // adapter 0 when nothing matches.
    std::int16_t AdapterNamedInProfile(const std::string& value) const;
    // Whether the Adapter key holds what a profile saved without any adapter holds.
    bool NamesNoAdapter(const std::string& value) const;

    void StoreText(Setting setting, std::string& member, const std::string& value);
    void StoreFlag(Setting setting, bool& member, bool value);
    void Touch(Setting setting);
    bool AdapterIndexValid(std::int16_t index) const;

    std::string mstrLogName;
    SetterRules mRules;
    FamilyTraits mTraits;
    std::bitset<kMarkedSettingCount> mblnMarks;
};

}  // namespace netconfig
