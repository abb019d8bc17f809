/*
 * Implements the network-settings model that each family's INetConfig builds on. Setters store a
 * value under the family's SetterRule and raise its change mark and ResetRequired. Reads fill the
 * members from the running system inside a registry read scope. RunApply turns each set mark into
 * its Set operation through StepOf and records every failure in mRecorder. The recorder's result
 * decides which marks survive the apply and whether a restart is left due. KeepState copies the
 * whole NetConfigValues base with the marks, so that RestoreState or RestoreMarks can put them
 * back.
 */
#include "netconfig/NetConfigModel.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "netconfig/INIC.h"
#include "netconfig/ProgramPrinter.h"
#include "platform/Collection.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/Registry.h"

namespace netconfig {

namespace {

// Indexed by the numeric value of Setting, so the names must stay in the enum's order:
// Setting::Host is 6 and finds "Host" here.
constexpr std::string_view kSettingNames[kSettingCount] = {
    "ComputerName",
    "ComputerDescription",
    "Workgroup",
    "NTLogonEnabled",
    "NTDomain",
    "DomainName",
    "Host",
    "IPAddress",
    "IPMask",
    "DefaultGateway",
    "DNSServers",
    "DNSEnabled",
    "SearchList",
    "LMHostFile",
    "DHCPEnabled",
    "WINSEnabled",
    "WINSServer1",
    "WINSServer2",
    "ScopeID",
    "DefaultPrinter",
    "DisablePWDCache",
    "QuickLogon",
    "NTDomainUserName",
    "NTDomainPassword",
    "EnableDefaultPrinter",
    "EnableAdvPrinterSettings",
    "PrinterPort",
    "PrinterCaptureDev",
    "PrinterCapturePath",
    "PrinterCaptureReconnect",
};

}  // namespace

std::string_view SettingName(Setting setting) {
    // No range check: a value at or beyond kSettingCount reads past the array.
    return kSettingNames[static_cast<int>(setting)];
}

// Each failing setting once, in the order of its first failure: failures IPAddress, DNSServers,
// IPAddress give {IPAddress, DNSServers}.
std::vector<Setting> ApplyResult::NotApplied() const {
    std::vector<Setting> settings;
    for (const auto& failure : failures) {
        // A linear search per failure.
        if (std::find(settings.begin(), settings.end(), failure.setting) == settings.end()) {
            settings.push_back(failure.setting);
        }
    }
    return settings;
}

SetterRules MakeSetterRules(std::initializer_list<SetterRuleGroup> groups) {
    SetterRules rules;
    // Every setting starts unmarked and stored as given, so a family only names the settings it
    // treats differently.
    rules.fill(kUnmarkedRule);
    for (const SetterRuleGroup& group : groups) {
        for (Setting setting : group.settings) {
            // A setting named by two groups ends with the rule of the later group.
            rules[static_cast<int>(setting)] = group.rule;
        }
    }
    return rules;
}

NetConfigModel::NetConfigModel(std::string logName, const SetterRules& rules,
                               const FamilyTraits& traits)
    : mRecorder(logName), mstrLogName(std::move(logName)), mRules(rules), mTraits(traits) {
    // With errors suppressed, LastError is the only failure signal that ReadValue and WriteValue
    // check.
    mobjRegistry.SuppressErrors(true);
}

NetConfigModel::~NetConfigModel() = default;

void NetConfigModel::Log(const std::string& text) const {
    // Written at LOG_DEBUG.
    platform::modLogging::LogMessage(mstrLogName + " - " + text, platform::modLogging::LOG_DEBUG);
}

// ---- setters -------------------------------------------------------------------------

void NetConfigModel::Touch(Setting setting) {
    // Shared by StoreText and StoreFlag, and runs only after a value was actually stored.
    const SetterRule& rule = mRules[static_cast<int>(setting)];
    // The mark bitset has kMarkedSettingCount bits, and std::bitset::set throws std::out_of_range
    // past it, so settings at or above that index are stored but never marked here.
    if (rule.marks && static_cast<int>(setting) < kMarkedSettingCount) {
        Mark(setting);
    }
    // ResetRequired only ever turns true here; it goes back to false only in ClearMarks.
    if (rule.setsReset) {
        mblnResetRequired = true;
    }
}

void NetConfigModel::StoreText(Setting setting, std::string& member, const std::string& value) {
    const SetterRule& rule = mRules[static_cast<int>(setting)];
    // A dropped value returns before Touch, so it sets neither the mark nor ResetRequired.
    switch (rule.store) {
        case SetterRule::Store::Dropped:
            return;
        case SetterRule::Store::Trimmed:
            // TrimSpaces removes only the surrounding blanks: "  PC1 " is stored as "PC1".
            member = TrimSpaces(value);
            break;
        case SetterRule::Store::AsGiven:
            member = value;
            break;
    }
    Touch(setting);
}

void NetConfigModel::StoreFlag(Setting setting, bool& member, bool value) {
    // Flags have nothing to trim, so only Dropped changes how they are treated.
    if (mRules[static_cast<int>(setting)].store == SetterRule::Store::Dropped) {
        return;
    }
    member = value;
    Touch(setting);
}

void NetConfigModel::DefaultGateway(const std::string& value) {
    StoreText(Setting::DefaultGateway, mstrDefaultGateway, value);
}
void NetConfigModel::EnableDefaultPrinter(bool value) {
    StoreFlag(Setting::EnableDefaultPrinter, mblnEnableDefaultPrinter, value);
}
void NetConfigModel::EnableAdvPrinterSettings(bool value) {
    StoreFlag(Setting::EnableAdvPrinterSettings, mblnEnableAdvPrinterSettings, value);
}
void NetConfigModel::PrinterPort(const std::string& value) {
    StoreText(Setting::PrinterPort, mstrPrinterPort, value);
}
void NetConfigModel::PrinterCaptureDev(const std::string& value) {
    StoreText(Setting::PrinterCaptureDev, mstrPrinterCaptureDev, value);
}
void NetConfigModel::PrinterCapturePath(const std::string& value) {
    StoreText(Setting::PrinterCapturePath, mstrPrinterCapturePath, value);
}
void NetConfigModel::PrinterCaptureReconnect(bool value) {
    StoreFlag(Setting::PrinterCaptureReconnect, mblnPrinterCaptureReconnect, value);
}
void NetConfigModel::NTLogonEnabled(bool value) {
    StoreFlag(Setting::NTLogonEnabled, mblnNTLogonEnabled, value);
}
void NetConfigModel::NTDomain(const std::string& value) {
    StoreText(Setting::NTDomain, mstrNTDomain, value);
}
void NetConfigModel::NTDomainUserName(const std::string& value) {
    StoreText(Setting::NTDomainUserName, mstrNTDomainUserName, value);
}
void NetConfigModel::NTDomainPassword(const std::string& value) {
    StoreText(Setting::NTDomainPassword, mstrNTDomainPassword, value);
}
void NetConfigModel::DomainName(const std::string& value) {
    StoreText(Setting::DomainName, mstrDomainName, value);
}
void NetConfigModel::Host(const std::string& value) {
    StoreText(Setting::Host, mstrHost, value);
}
void NetConfigModel::LMHostFile(const std::string& value) {
    StoreText(Setting::LMHostFile, mstrLMHostFile, value);
}
void NetConfigModel::DNSServers(const std::string& value) {
    StoreText(Setting::DNSServers, mstrDNSServers, value);
}
void NetConfigModel::WINSServer1(const std::string& value) {
    StoreText(Setting::WINSServer1, mstrWINSServer1, value);
}
void NetConfigModel::WINSServer2(const std::string& value) {
    StoreText(Setting::WINSServer2, mstrWINSServer2, value);
}
void NetConfigModel::ScopeID(const std::string& value) {
    StoreText(Setting::ScopeID, mstrScopeID, value);
}
void NetConfigModel::SearchList(const std::string& value) {
    StoreText(Setting::SearchList, mstrSearchList, value);
}
void NetConfigModel::DNSEnabled(bool value) {
    StoreFlag(Setting::DNSEnabled, mblnDNSEnabled, value);
}
void NetConfigModel::DHCPEnabled(bool value) {
    StoreFlag(Setting::DHCPEnabled, mblnDHCPEnabled, value);
}
void NetConfigModel::ComputerName(const std::string& value) {
    StoreText(Setting::ComputerName, mstrComputerName, value);
}
void NetConfigModel::ComputerDescription(const std::string& value) {
    StoreText(Setting::ComputerDescription, mstrComputerDescription, value);
}
void NetConfigModel::Workgroup(const std::string& value) {
    StoreText(Setting::Workgroup, mstrWorkgroup, value);
}
void NetConfigModel::IPAddress(const std::string& value) {
    StoreText(Setting::IPAddress, mstrIPAddress, value);
}
void NetConfigModel::IPMask(const std::string& value) {
    StoreText(Setting::IPMask, mstrIPMask, value);
}
void NetConfigModel::DisablePWDCache(bool value) {
    StoreFlag(Setting::DisablePWDCache, mblnDisablePWDCache, value);
}
void NetConfigModel::QuickLogon(bool value) {
    StoreFlag(Setting::QuickLogon, mblnQuickLogon, value);
}

// Switching WINS on or off rewrites (or clears) both servers and the scope ID as well.
void NetConfigModel::WINSEnabled(bool value) {
    StoreFlag(Setting::WINSEnabled, mblnWINSEnabled, value);
    // The three marks follow whether the flag was stored, not WINSEnabled's own marks rule, so the
    // servers and scope ID are written with it even where WINSEnabled itself is not marked.
    if (mRules[static_cast<int>(Setting::WINSEnabled)].store != SetterRule::Store::Dropped) {
        Mark(Setting::WINSServer1);
        Mark(Setting::WINSServer2);
        Mark(Setting::ScopeID);
    }
}

// Marked only when an installed printer has this device name: applying must not make a
// printer the default that Windows does not know.
void NetConfigModel::DefaultPrinter(const std::string& value) {
    // The value is stored whatever the rules say, and ResetRequired is never touched here.
    mstrDefaultPrinter = value;
    if (ProgramPrinter::Select(value)) {
        Mark(Setting::DefaultPrinter);
    }
}

// ---- reading ---------------------------------------------------------------------

void NetConfigModel::LoadConfiguration() {
    // GetAdapterList runs first because the adapter reads need the current adapter's key. The
    // printer list comes before the default printer and its port. ResetFlags comes last, so
    // reading leaves no marks.
    Log("LoadConfiguration");
    // The running configuration as it is at one moment, in one registry transaction.
    const winsys::RegistryReadScope registry;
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
    GetWINSServer1();
    GetWINSServer2();
    GetWINSEnabled();
    GetScopeID();
    GetSearchList();
    GetDNSEnabled();
    GetDHCPEnabled();
    GetNTLogon();
    GetNTDomain();
    GetPrinterList();
    GetDefaultPrinter();
    GetDefaultGateway();
    GetAdvPrinterSettings();
    ResetFlags();
}

// ---- adapters ----------------------------------------------------------------------

std::optional<std::vector<std::string>> NetConfigModel::AdapterList() const {
    // Returns a copy; empty optional until GetAdapterList has found adapters.
    return mvarAdapterList;
}

bool NetConfigModel::AdapterIndexValid(std::int16_t index) const {
    // False while the key list is absent, and for any negative index.
    return mvarAdapterKeys && index >= 0 &&
           static_cast<std::size_t>(index) < mvarAdapterKeys->size();
}

bool NetConfigModel::HasAdapter() const {
    // -1 is the "no adapter" state that GetAdapterList sets when enumeration finds nothing.
    return mintCurrentAdapter != -1 && AdapterIndexValid(mintCurrentAdapter);
}

std::string NetConfigModel::CurrentAdapterKey() const {
    return HasAdapter() ? (*mvarAdapterKeys)[static_cast<std::size_t>(mintCurrentAdapter)]
                        : std::string();
}

void NetConfigModel::CurrentAdapter(std::int16_t index) {
    // Refused while there is no adapter, so -1 stays until GetAdapterList finds some; an
    // out-of-range index leaves the choice unchanged.
    if (mintCurrentAdapter == -1 || !AdapterIndexValid(index)) {
        return;
    }
    mintCurrentAdapter = index;
    // The adapter's settings as they are at one moment, in one registry transaction.
    const winsys::RegistryReadScope registry;
    // The RegistryReadScope above must be alive while the family re-reads, so it is declared
    // before this call.
    RefreshAdapterSettings();
}

void NetConfigModel::CurrentAdapterNoRefresh(std::int16_t index) {
    // Same checks as CurrentAdapter, but the members keep the previous adapter's values until
    // something re-reads them.
    if (mintCurrentAdapter == -1 || !AdapterIndexValid(index)) {
        return;
    }
    mintCurrentAdapter = index;
}

void NetConfigModel::GetAdapterList() {
    Log("GetAdapterList");
    auto enumerator = MakeAdapterEnumerator();
    platform::Collection names;
    platform::Collection keys;
    // The collections are keyed "Device 0", "Device 1", ..., which the loop below rebuilds to
    // fetch names and keys in pairs.
    enumerator->EnumerateAdapters(names, keys);
    if (names.Count() == 0) {
        // The previous lists are left as they were; only the index marks that no adapter is
        // present.
        mintCurrentAdapter = -1;
        return;
    }
    std::vector<std::string> list;
    std::vector<std::string> adapterKeys;
    for (long i = 0; i < names.Count(); ++i) {
        const std::string key = "Device " + std::to_string(i);
        list.push_back(names.Item(key));
        adapterKeys.push_back(keys.Item(key));
    }
    mvarAdapterList = std::move(list);
    mvarAdapterKeys = std::move(adapterKeys);

    // The adapter of the last applied profile comes first again; the last equal name wins.
    const std::string lastApplied =
        platform::modUtilities::GetRegSetting("Wendaro", "Options", "LastNICApplied", "");
    // Adapter 0 when no name matches. Names {"A","B","A"} with "A" last applied give 2.
    mintCurrentAdapter = 0;
    for (std::size_t i = 0; i < mvarAdapterList->size(); ++i) {
        if ((*mvarAdapterList)[i] == lastApplied) {
            mintCurrentAdapter = static_cast<std::int16_t>(i);
        }
    }
}

// ---- registry ----------------------------------------------------------------------

bool NetConfigModel::ReadValue(const std::string& key, const std::string& name,
                               platform::RegValue& value) {
    // Every read moves the wrapper's current key first, because the wrapper is shared by all reads
    // and writes.
    mobjRegistry.Cd(key);
    value = mobjRegistry.ValueOf(name);
    // Success is judged by the wrapper's error after the read, not by the value returned.
    return mobjRegistry.LastError() == 0;
}

void NetConfigModel::ReadPrinterNames() {
    // By the printers' names, as the default printer is found and chosen: a printer kept
    // under another key would otherwise be listed by a name that names no printer.
    std::vector<std::string> names = ProgramPrinter::Installed();
    // No printers gives an absent list rather than an empty one, which PrinterList passes on.
    if (names.empty()) {
        mvarPrinterList.reset();
    } else {
        mvarPrinterList = std::move(names);
    }
}

namespace {

// The settings whose values are addresses or lists of them, in every family.
bool HoldsAddresses(Setting setting) {
    switch (setting) {
        case Setting::IPAddress:
        case Setting::IPMask:
        case Setting::DefaultGateway:
        case Setting::DNSServers:
        case Setting::WINSServer1:
        case Setting::WINSServer2:
            return true;
        default:
            return false;
    }
}

// The value with its addresses in plain decimal (DecimalAddresses), as text or as the bytes of
// a multi-string, whose NULs separate the entries.
platform::RegWriteValue InDecimal(const platform::RegWriteValue& value) {
    // Plain text is converted as a whole.
    if (const auto* text = std::get_if<std::string>(&value)) {
        return DecimalAddresses(*text);
    }
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value)) {
        // The NULs that separate multi-string entries pass into DecimalAddresses along with the
        // text.
        const std::string decimal = DecimalAddresses(std::string(bytes->begin(), bytes->end()));
        return std::vector<std::uint8_t>(decimal.begin(), decimal.end());
    }
    // Any other kind of value, such as a number, is written unchanged.
    return value;
}

}  // namespace

// A key that cannot be opened fails the step: nothing is written elsewhere instead. Every
// address reaches Windows in plain decimal, whichever family writes it.
void NetConfigModel::WriteValue(Setting setting, const std::string& step, const std::string& key,
                                const std::string& name, std::int32_t type,
                                const platform::RegWriteValue& value) {
    mobjRegistry.Cd(key);
    // The write is attempted only when the key was reached.
    if (mobjRegistry.LastError() == 0) {
        mobjRegistry.ValueOf(name, type, HoldsAddresses(setting) ? InDecimal(value) : value);
    }
    // Checked again after the write, so one record covers both a key that could not be opened and
    // a value that could not be written.
    if (mobjRegistry.LastError() != 0) {
        mRecorder.Fail(setting, step + ": " + name, mobjRegistry.LastError());
    }
}

bool NetConfigModel::AdapterPresent(Setting setting, const char* step) {
    if (HasAdapter()) {
        return true;
    }
    // Recorded with error code 0, since no registry call failed.
    mRecorder.Fail(setting, std::string(step) + ": no adapter", 0);
    return false;
}

// ---- apply -------------------------------------------------------------------------

namespace {

// The Set operation that a change mark runs, the same on every family.
struct MarkStep {
    const char* name;
    // A pointer to member, called on this object by RunApply.
    void (INetConfig::*operation)();
};

MarkStep StepOf(Setting mark) {
    using C = INetConfig;
    switch (mark) {
        case Setting::ComputerName:
            return {"SetComputerName", &C::SetComputerName};
        case Setting::ComputerDescription:
            return {"SetComputerDescription", &C::SetComputerDescription};
        case Setting::Workgroup:
            return {"Setworkgroup", &C::Setworkgroup};
        case Setting::NTLogonEnabled:
            return {"SetNTLogon", &C::SetNTLogon};
        case Setting::NTDomain:
            return {"SetNTDomain", &C::SetNTDomain};
        case Setting::DomainName:
            return {"SetDomain", &C::SetDomain};
        case Setting::Host:
            return {"SetHost", &C::SetHost};
        case Setting::IPAddress:
            return {"SetIPAddress", &C::SetIPAddress};
        case Setting::IPMask:
            return {"SetIPMask", &C::SetIPMask};
        case Setting::DefaultGateway:
            return {"SetDefaultGateway", &C::SetDefaultGateway};
        case Setting::DNSServers:
            return {"SetDNSServers", &C::SetDNSServers};
        case Setting::DNSEnabled:
            return {"SetDNSEnabled", &C::SetDNSEnabled};
        case Setting::SearchList:
            return {"SetSearchList", &C::SetSearchList};
        case Setting::LMHostFile:
            return {"SetLMHostFile", &C::SetLMHostFile};
        case Setting::DHCPEnabled:
            return {"SetDHCPEnabled", &C::SetDHCPEnabled};
        case Setting::WINSEnabled:
            return {"SetWINSEnabled", &C::SetWINSEnabled};
        case Setting::WINSServer1:
            return {"SetWINSServer1", &C::SetWINSServer1};
        case Setting::WINSServer2:
            return {"SetWINSServer2", &C::SetWINSServer2};
        case Setting::ScopeID:
            return {"SetScopeID", &C::SetScopeID};
        case Setting::DefaultPrinter:
            return {"SetDefaultPrinter", &C::SetDefaultPrinter};
        case Setting::DisablePWDCache:
            return {"SetDisablePWDCache", &C::SetDisablePWDCache};
        case Setting::QuickLogon:
            return {"SetQuickLogon", &C::SetQuickLogon};
        default:
            // The settings without a change mark are applied by SetAdvPrinterSettings.
            return {"SetAdvPrinterSettings", &C::SetAdvPrinterSettings};
    }
}

}  // namespace

ApplyResult NetConfigModel::RunApply(std::span<const Setting> order,
                                     std::span<const Setting> neverWritten) {
    Log("ApplyConfiguration");
    // Failures of earlier Set calls are discarded, so the result covers this apply only.
    mRecorder.Clear();
    for (const Setting mark : order) {
        // Tested when each mark's turn comes, so a step may set a later mark and have it run in
        // the same apply.
        if (!IsMarked(mark)) {
            continue;
        }
        if (mark == Setting::DefaultPrinter && !mblnEnableDefaultPrinter) {
            // A skipped DefaultPrinter mark is not recorded as a failure, so ResetFlags below
            // clears it.
            continue;
        }
        const MarkStep step = StepOf(mark);
        mRecorder.Run(mark, step.name, [this, &step] { (this->*step.operation)(); });
    }
    std::vector<Setting> unsupported;
    // These settings are only reported, never written, and are not recorded as failures.
    for (const Setting mark : neverWritten) {
        if (IsMarked(mark)) {
            Log("ApplyConfiguration: " + std::string(SettingName(mark)) +
                " cannot be written on this Windows family");
            unsupported.push_back(mark);
        }
    }
    // Always runs, marked or not, and its failure is recorded against PrinterPort.
    mRecorder.Run(Setting::PrinterPort, "SetAdvPrinterSettings",
                  [this] { SetAdvPrinterSettings(); });
    // The marks of the settings that were not applied stay, so that applying again retries
    // exactly those; every other mark is cleared, also those of the settings the family
    // cannot write: trying again would never do better.
    ApplyResult result = mRecorder.Take();
    result.unsupported = std::move(unsupported);
    // A copy is taken because ResetFlags below clears mblnMarks, and both RestartLeftDue and the
    // re-marking need the marks as they were.
    const std::bitset<kMarkedSettingCount> marked = mblnMarks;
    result.restartDue = RestartLeftDue(marked, result);
    // Also clears ResetRequired.
    ResetFlags();
    for (const Setting setting : result.NotApplied()) {
        const auto index = static_cast<std::size_t>(setting);
        // Only settings with a mark bit that were marked before the apply get it back.
        // PrinterPort, recorded for the printer step, may lie beyond the bitset. If ComputerName
        // and IPAddress were marked and only IPAddress failed, only IPAddress stays marked.
        if (index < marked.size() && marked.test(index)) {
            mblnMarks.set(index);
        }
    }
    return result;
}

// A marked setting that needs a restart and was written leaves one due, unless the family
// tells that the machine takes nothing of it at its next start. Each setting counts by
// itself: where one step writes the whole membership (2000/XP/2003), the family counts
// that step alone.
bool NetConfigModel::RestartLeftDue(const std::bitset<kMarkedSettingCount>& marked,
                                    const ApplyResult& result) {
    const std::vector<Setting> notApplied = result.NotApplied();
    // Written means neither recorded as failed nor reported as unsupported.
    const auto written = [&](Setting setting) {
        return std::find(notApplied.begin(), notApplied.end(), setting) == notApplied.end() &&
               std::find(result.unsupported.begin(), result.unsupported.end(), setting) ==
                   result.unsupported.end();
    };
    for (int index = 0; index < kMarkedSettingCount; ++index) {
        const auto setting = static_cast<Setting>(index);
        // A setting marked but without setsReset in the family's rules never makes a restart due,
        // however it was written.
        if (marked.test(index) && mRules[index].setsReset && written(setting) &&
            LeftForNextStart(setting)) {
            // The first qualifying setting in index order decides it.
            return true;
        }
    }
    return false;
}

// ---- marks -------------------------------------------------------------------------

void NetConfigModel::ClearMarks() {
    mblnMarks.reset();
    // Marks and ResetRequired always go together.
    mblnResetRequired = false;
}

void NetConfigModel::ResetFlags() {
    ClearMarks();
}

namespace {

struct KeptNetConfig {
    // A sliced copy of the object's NetConfigValues base, including the lists, the chosen adapter
    // and ResetRequired.
    NetConfigValues values;
    std::bitset<kMarkedSettingCount> marks;
};

}  // namespace

std::unique_ptr<platform::PartState> NetConfigModel::KeepState() const {
    return std::make_unique<platform::PartStateOf<KeptNetConfig>>(
        KeptNetConfig{static_cast<const NetConfigValues&>(*this), mblnMarks});
}

void NetConfigModel::RestoreState(const platform::PartState& state) {
    // A state kept by another kind of object fails the cast and is ignored without error.
    if (const auto* kept = dynamic_cast<const platform::PartStateOf<KeptNetConfig>*>(&state)) {
        // Only the base part is assigned, so the rules, traits, log name and registry wrapper are
        // kept.
        static_cast<NetConfigValues&>(*this) = kept->values.values;
        mblnMarks = kept->values.marks;
    }
}

void NetConfigModel::RestoreMarks(const platform::PartState& state) {
    if (const auto* kept = dynamic_cast<const platform::PartStateOf<KeptNetConfig>*>(&state)) {
        // Unlike RestoreState, the values keep what they hold now; only the marks and
        // ResetRequired go back.
        mblnMarks = kept->values.marks;
        mblnResetRequired = kept->values.values.mblnResetRequired;
    }
}

}  // namespace netconfig
