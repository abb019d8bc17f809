#pragma once
// Helpers shared by the tests of the network settings of the three Windows families: the
// change marks, registry text and raw values, what an apply brought to the machine, log
// lines and the journal, snapshots of the settings, the families themselves, the table rows
// of the setter and reading tests, a folder for profile files, and the registry places of
// each family's machine templates.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "netconfig/INetConfig.h"
#include "netconfig/NetConfigModel.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"

namespace netconfig {

// The model keeps its change marks to itself; the tests read them here.
class NetConfigModelTestAccess {
public:
    static std::vector<Setting> Marks(const NetConfigModel& model) {
        std::vector<Setting> marks;
        for (int i = 0; i < kMarkedSettingCount; ++i) {
            if (model.IsMarked(static_cast<Setting>(i))) {
                marks.push_back(static_cast<Setting>(i));
            }
        }
        return marks;
    }
};

}  // namespace netconfig

namespace netconfig_test {

// ---- text ------------------------------------------------------------------------------

// A text with NULs in it.
inline std::string S(const char* text, std::size_t size) {
    return std::string(text, size);
}

// "1" or "0", as the snapshots and the profile files show a switch.
inline std::string Flag(bool value) {
    return value ? "1" : "0";
}

// The text with every `from` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// ---- registry, WIN.INI and the journal ----------------------------------------------------

using testing_support::ImportReg;
using testing_support::MultiSz;

// The stored bytes of a value, or "<missing>".
std::string RawValue(const std::string& keyPath, const std::string& name);
std::uint32_t RawType(const std::string& keyPath, const std::string& name);
// A 32-bit number value; nullopt when it is missing.
std::optional<std::uint32_t> Dword(const std::string& keyPath, const std::string& name);
// The registry below `root` ("" for all of it) as REGEDIT4 text, to compare before and after.
std::string RegistryExport(const std::string& root);

// An entry of WIN.INI ("" when it is missing).
std::string WinIni(const char* section, const char* key);

// Makes the adapter with this display name the one a fresh object starts with.
void PreferAdapter(const std::string& displayName);

// The journal's events of one kind, in order.
std::vector<winsys::JournalEntry> JournalOf(testing_support::TestMachine& machine,
                                            const std::string& event);
// The names of the journal's events from the `from`th on, in order.
std::vector<std::string> JournalEvents(testing_support::TestMachine& machine, std::size_t from = 0);

// What reaches the machine from the moment the object is made on: each registry value added,
// changed or removed, as "<key>\\<name>=<data>" in REGEDIT4 form ("=-" when removed), then
// each journal event as "journal:<event>", then each WIN.INI line added or removed as
// "WIN.INI+<line>" or "WIN.INI-<line>". Key paths are shortened by the placeholders given
// ({"{TCPIP}", kTcpipParameters}, ...).
class MachineChanges {
public:
    using Placeholders = std::vector<std::pair<std::string, std::string>>;
    MachineChanges(testing_support::TestMachine& machine, Placeholders placeholders);
    std::vector<std::string> Now() const;

private:
    testing_support::TestMachine& machine_;
    Placeholders placeholders_;
    std::map<std::string, std::string> registry_;
    std::size_t journal_ = 0;
    std::vector<std::string> winIni_;
};

// ---- DEBUG.LOG ---------------------------------------------------------------------------

using testing_support::LogTexts;
// The Debug texts that begin with `prefix` (a class's "<name> - "), without it, after the
// last one that reads `start`; all of them when there is no such line.
std::vector<std::string> LinesAfter(const testing_support::TestMachine& machine,
                                    const std::string& prefix, const std::string& start);

// ---- the settings ------------------------------------------------------------------------

// The index of the adapter with this display name; -1 when there is none.
int AdapterIndex(const netconfig::INetConfig& config, const std::string& displayName);

// The settings as text ("Setting=value"), so that two objects can be compared setting by
// setting.
std::vector<std::string> Snapshot(const netconfig::INetConfig& config);
// The same with the 95/98/ME logon options.
std::vector<std::string> Snapshot9x(const netconfig::INetConfig& config);

// Every line of `expected` is one of the snapshot's.
void ExpectAllIn(const std::vector<std::string>& snapshot,
                 const std::vector<std::string>& expected);

// ---- the families ----------------------------------------------------------------------

// One Windows family: its machine template and its class, for the tests that run alike for
// all three.
struct Family {
    const char* name;       // in the test names: "Win9x", "NT4", "Win2K"
    const char* machine;    // the template
    const char* className;  // the class as DEBUG.LOG names it
    std::function<std::unique_ptr<netconfig::NetConfigModel>()> make;
    std::string computerName;  // the template's
    const char* otherWindows;  // a profile condition for another Windows ("iswindowsnt")
};

inline void PrintTo(const Family& f, std::ostream* os) {
    *os << f.name;
}

const std::vector<Family>& Families();

// ---- table rows ----------------------------------------------------------------------------

// One setter: what it stores, whether it asks for a restart, exactly what an apply then
// brings to the machine (MachineChanges) and what that apply reports as not applied or as
// a setting the family cannot write.
struct SetterCase {
    const char* name;
    std::function<void(netconfig::INetConfig&)> set;
    std::function<std::string(const netconfig::INetConfig&)> get;
    std::string stored;
    std::vector<std::string> changes;
    bool resetRequired;
    std::vector<netconfig::Setting> notApplied;
};

inline void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

// A text setter given `given`, or a switch setter given `given` (which it stores as it is).
SetterCase TextCase(const char* name, void (netconfig::INetConfig::*set)(const std::string&),
                    std::string (netconfig::INetConfig::*get)() const, const std::string& given,
                    const std::string& stored, std::vector<std::string> changes, bool reset,
                    std::vector<netconfig::Setting> notApplied = {});
SetterCase FlagCase(const char* name, void (netconfig::INetConfig::*set)(bool),
                    bool (netconfig::INetConfig::*get)() const, bool given,
                    std::vector<std::string> changes, bool reset,
                    std::vector<netconfig::Setting> notApplied = {});

// A switch setter whose value the family drops: the getter keeps returning False, no
// restart is asked for and nothing reaches the machine.
SetterCase DroppedFlagCase(const char* name, void (netconfig::INetConfig::*set)(bool),
                           bool (netconfig::INetConfig::*get)() const, bool given);

// On an object that has read the running system of `machine`: the setter stores and asks
// for a restart as the row says, and the apply that follows brings exactly the row's
// changes to the machine.
// `afterSet` looks at the object between the setter and the apply.
void ExpectSetter(testing_support::TestMachine& machine, netconfig::INetConfig& config,
                  const SetterCase& c, const MachineChanges::Placeholders& placeholders,
                  const std::function<void()>& afterSet = {});

// The running system read on a machine whose registry also holds `reg` (with the test's
// placeholders for key names): the snapshot shows every line of `expected`.
struct ReadCase {
    const char* name;
    std::string reg;
    std::vector<std::string> expected;
};

inline void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// A value that cannot be read after the running system was: the member is set through its
// setter (`hold`), read again (`read`), and then kept or falls back as `expected` says.
struct UnreadableCase {
    const char* name;
    std::string reg;
    std::function<void(netconfig::INetConfig&)> hold;
    std::function<void(netconfig::INetConfig&)> read;
    std::vector<std::string> expected;
};

inline void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

// `cases` followed by the rows every family shares: without a usable default-printer name
// (empty, blank, or one with a "\") no Port is read from the printers key itself, and the
// port held (another printer's) is not kept either.
std::vector<UnreadableCase> WithPrintersKeyGuards(std::vector<UnreadableCase> cases);

// A setting applied alone: the registry value it writes holds exactly these bytes.
struct ImageCase {
    const char* name;
    std::function<void(netconfig::INetConfig&)> set;
    std::string key;
    const char* value;
    std::string bytes;
};

inline void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

// The advanced printer settings of one apply: the Port value of the template's default
// printer afterwards (nullopt: missing), the captures made, what was not applied and the
// messages shown.
struct AdvancedPrinterCase {
    const char* name;
    std::function<void(netconfig::INetConfig&)> edit;
    std::string port;
    std::size_t captures;
    std::vector<netconfig::Setting> notApplied;
    std::vector<std::string> prompts;
};

inline void PrintTo(const AdvancedPrinterCase& c, std::ostream* os) {
    *os << c.name;
}

// The rows that every family's advanced printer settings pass alike: disabled, a port
// without a capture (also with an empty or blank device), an empty port, a refused capture,
// and printer names that would lead to the printers key itself.
const std::vector<AdvancedPrinterCase>& AdvancedPrinterCases();

// Applies the row's edit on an object that has read the running system of `machine`, and
// checks the outcome.
void ExpectAdvancedPrinterCase(testing_support::TestMachine& machine, netconfig::INetConfig& config,
                               const AdvancedPrinterCase& c);

// ---- profile files ---------------------------------------------------------------------------

// A temporary folder for the profile files of a test.
class ProfileFolder {
protected:
    std::string File(const char* name = "profile.wdo") const;
    void Write(const std::string& text, const char* name = "profile.wdo") const;
    // A key of profile.wdo; "<missing>" when it is not there.
    std::string Value(const char* section, const char* key) const;
    // The keys of a section of profile.wdo in the order the file holds them.
    std::vector<std::string> Keys(const char* section) const;

    testing_support::TempDir dir_;
};

// ---- the templates ---------------------------------------------------------------------------

inline constexpr const char* kPrinters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr const char* kComputerName =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName";
inline constexpr const char* kServices =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";
inline constexpr const char* kTcpipParameters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
inline constexpr const char* kNetBTParameters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters";
inline constexpr const char* kServerParameters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters";
// Where the 95/98/ME network client keeps its values (NT 4.0 reads some of them too).
inline constexpr const char* kMstcp =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP";
inline constexpr const char* kVnetsup =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\VNETSUP";
inline constexpr const char* kMsnp32 =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\MSNP32\\NetworkProvider";
inline constexpr const char* kLogon = "HKEY_LOCAL_MACHINE\\Network\\Logon";

// Windows 2000/XP/Server 2003: the three adapters of every template.
inline constexpr const char* kGuidA = "{6E3F2C11-1111-4A11-9111-000000000001}";
inline constexpr const char* kGuidB = "{6E3F2C11-2222-4A22-9222-000000000002}";
inline constexpr const char* kGuidC = "{6E3F2C11-3333-4A33-9333-000000000003}";
inline constexpr const char* kNameA = "Local Area Connection";
inline constexpr const char* kNameB = "Wireless Network Connection";
inline constexpr const char* kInterfaces =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";
inline constexpr const char* kNetBTInterfaces =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters\\Interfaces\\"
    "Tcpip_";

// The registry keys of the 2000/XP/2003 templates under the names the tables use.
MachineChanges::Placeholders Places2K();

}  // namespace netconfig_test

namespace netconfig_nt_test {

// Windows NT 4.0: the two cards the adapter list shows (the template's third card is hidden).
inline constexpr const char* kCardA = "[1] Intel(R) PRO/100 VE Network Connection";
inline constexpr const char* kServiceA = "E100B1";
inline constexpr const char* kCardB = "[2] 3Com EtherLink XL 10/100 PCI";
inline constexpr const char* kServiceB = "El90x2";
inline constexpr const char* kNetworkCards =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

// The adapter's TCP/IP parameters and its NetBIOS key.
inline std::string TcpipOf(const std::string& service) {
    return std::string(netconfig_test::kServices) + service + "\\Parameters\\Tcpip";
}
inline std::string NetBTOf(const std::string& service) {
    return std::string(netconfig_test::kServices) + "NetBT\\Adapters\\" + service;
}

// The registry keys of the NT 4.0 template under the names the tables use.
netconfig_test::MachineChanges::Placeholders PlacesNT();

}  // namespace netconfig_nt_test

namespace netconfig9x_test {

// Windows 95/98/ME: the two adapters of every template, in the order the enumeration finds
// them.
inline constexpr const char* kDialUpName = "Dial-Up Adapter";
inline constexpr const char* kCardName = "Intel(R) PRO/100 VE Network Connection";
inline constexpr const char* kCardKey =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0000";
inline constexpr const char* kDialUpKey =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0001";
inline constexpr const char* kPolicies =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies";
inline constexpr const char* kPoliciesNetwork =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network";

// The Debug texts of clsNetConfig9x after the last line equal to `start` (without the class
// prefix); all of them when there is no such line.
inline std::vector<std::string> LinesAfter(const testing_support::TestMachine& m,
                                           const std::string& start) {
    return netconfig_test::LinesAfter(m, "clsNetConfig9x - ", start);
}

// Every line of `expected` is one of the object's settings, logon options included.
inline void ExpectInSnapshot(const netconfig::INetConfig& config,
                             const std::vector<std::string>& expected) {
    netconfig_test::ExpectAllIn(netconfig_test::Snapshot9x(config), expected);
}

// The registry keys of the 95/98/ME templates under the names the tables use.
netconfig_test::MachineChanges::Placeholders Places9x();

}  // namespace netconfig9x_test
