/*
 * Test helpers for the network settings of three Windows families: they read raw registry values,
 * WIN.INI entries, journal events and DEBUG.LOG lines of a test machine, and check what a setter
 * or an apply does to that machine. MachineChanges takes a baseline of the whole registry export,
 * the journal length and the WIN.INI lines when it is built, and Now() reports the difference from
 * that baseline. ExpectSetter and ExpectAdvancedPrinterCase build that baseline (or read the
 * journal), run a table row's edit and ApplyConfiguration, then compare stored values, changes,
 * not-applied settings and message boxes against the row. Families and the Places functions give
 * each family's factory, machine template and key placeholders.
 */
#include "tests/netconfig/NetConfigTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "netconfig/clsNetConfig2K.h"
#include "netconfig/clsNetConfig9x.h"
#include "netconfig/clsNetConfigNT.h"
#include "platform/modUtilities.h"
#include "winsys/FileSystem.h"
#include "winsys/Folders.h"
#include "winsys/Ini.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"
#include "winsys/ServiceRegistry.h"

namespace netconfig_test {

using netconfig::INetConfig;

// The search resumes just past the inserted text, so a `to` that contains `from` is not replaced
// again: ReplaceAll("aa", "a", "ab") finds 0 → "aba", resumes at 2 → "abab", resumes at 4 → done.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// ---- registry, WIN.INI and the journal ----------------------------------------------------

std::string RawValue(const std::string& keyPath, const std::string& name) {
    // A value that is absent reads as kMissing, so it cannot be told apart from a value whose
    // bytes equal that text.
    auto value = testing_support::ReadStored(keyPath, name);
    return value ? value->bytes : std::string(testing_support::kMissing);
}

// A missing value reports REG_NONE, the same as a value stored with that type.
std::uint32_t RawType(const std::string& keyPath, const std::string& name) {
    auto value = testing_support::ReadStored(keyPath, name);
    return value ? value->type : winsys::REG_NONE;
}

std::optional<std::uint32_t> Dword(const std::string& keyPath, const std::string& name) {
    return winsys::service::ReadDword(keyPath, name);
}

std::string RegistryExport(const std::string& root) {
    return winsys::ExportRegText(winsys::CurrentMachine().Reg(), root);
}

// The default is "", so an entry that is missing and an entry that is empty both read as "".
std::string WinIni(const char* section, const char* key) {
    char buffer[1024] = {};
    winsys::GetProfileStringA(section, key, "", buffer, sizeof buffer);
    return buffer;
}

// Stored under "Wendaro", "Options", "LastNICApplied"; ASSERT_TRUE ends the calling test if the
// save fails.
void PreferAdapter(const std::string& displayName) {
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "LastNICApplied",
                                                       displayName));
}

// Reads the whole journal on each call and keeps the entries whose event name matches exactly, in
// journal order.
std::vector<winsys::JournalEntry> JournalOf(testing_support::TestMachine& machine,
                                            const std::string& event) {
    std::vector<winsys::JournalEntry> entries;
    for (const auto& entry : winsys::ReadJournal(machine.Get())) {
        if (entry.event == event) {
            entries.push_back(entry);
        }
    }
    return entries;
}

// A `from` at or past the end yields an empty list; MachineChanges passes the journal length it
// saw when built.
std::vector<std::string> JournalEvents(testing_support::TestMachine& machine, std::size_t from) {
    std::vector<std::string> events;
    const auto all = winsys::ReadJournal(machine.Get());
    for (std::size_t i = from; i < all.size(); ++i) {
        events.push_back(all[i].event);
    }
    return events;
}

namespace {

// Every value of the registry as "<key>\\<name>" with its REGEDIT4 data.
std::map<std::string, std::string> RegistryValues() {
    // Each value is keyed by the current "[key]" line plus the name as exported, quotes included,
    // e.g. kPrinters + "\\\"Port\"" → "\"LPT1:\"".
    std::map<std::string, std::string> values;
    std::istringstream text(winsys::ExportRegText(winsys::CurrentMachine().Reg(), ""));
    std::string key;
    std::string line;
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A long binary value goes on over lines that end in a backslash.
        while (!line.empty() && line.back() == '\\' && line.front() != '[') {
            std::string next;
            // If the text ends inside a continuation, the trailing backslash is kept and the line
            // is stored as it is.
            if (!std::getline(text, next)) {
                break;
            }
            if (!next.empty() && next.back() == '\r') {
                next.pop_back();
            }
            line.pop_back();
            // The indent of the continuation is dropped, so "hex:01,02,\" followed by "  03"
            // becomes "hex:01,02,03".
            line += next.substr(next.find_first_not_of(' '));
        }
        // The key is everything between the first and the last character of the header line.
        if (line.size() > 1 && line.front() == '[') {
            key = line.substr(1, line.size() - 2);
        } else if (!line.empty() && line != "REGEDIT4") {
            const bool quoted = line.front() == '"';
            std::size_t end = 1;
            // Scans for the closing quote of the name and steps over each escaped character. For
            // "\"Port\"=\"LPT1:\"" the scan stops at index 5, so the name is "\"Port\"" and the
            // data starts after the '=' at 6. An unquoted name such as "@" is split at its first
            // '='.
            while (quoted && end < line.size() && line[end] != '"') {
                end += line[end] == '\\' ? 2 : 1;
            }
            const std::size_t equals = quoted ? end + 1 : line.find('=');
            values[key + "\\" + line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

std::vector<std::string> WinIniLines() {
    // WIN.INI is read as a file from the Windows folder, resolved to a real path, rather than
    // through the profile API, so every line can be compared, including comments and section
    // headers.
    char folder[260] = {};
    winsys::GetWindowsDirectoryA(folder, sizeof folder);
    std::istringstream text(
        testing_support::ReadFile(winsys::ResolvePath(std::string(folder) + "\\WIN.INI")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// All three baselines are taken here, so only what happens after construction is reported; the
// machine is held by reference and must outlive this object.
MachineChanges::MachineChanges(testing_support::TestMachine& machine, Placeholders placeholders)
    : machine_(machine),
      placeholders_(std::move(placeholders)),
      registry_(RegistryValues()),
      journal_(winsys::ReadJournal(machine.Get()).size()),
      winIni_(WinIniLines()) {}

// Reports, in this order: registry values added or changed (in sorted name order), values removed,
// new journal events, WIN.INI lines added, and WIN.INI lines removed.
std::vector<std::string> MachineChanges::Now() const {
    std::vector<std::string> changes;
    // The longest key first, so that a key's subkeys are not taken for the key; the case
    // of the exported names may differ from the constants'.
    auto placeholders = placeholders_;
    // Example: with {TCPIP} = Tcpip\Parameters and {A} = Tcpip\Parameters\Interfaces\{guid},
    // trying the longer key first turns an interface value into "{A}\..." rather than
    // "{TCPIP}\Interfaces\...".
    std::sort(placeholders.begin(), placeholders.end(),
              [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    const auto lowerCase = [](std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    // The match ignores case, but the rest of the name keeps its exported case.
    const auto shorten = [&](std::string text) {
        const std::string lower = lowerCase(text);
        for (const auto& [placeholder, key] : placeholders) {
            const std::string prefix = lowerCase(key + "\\");
            // The prefix includes the trailing backslash, so a key such as "...\Parameters2" does
            // not match "...\Parameters".
            if (lower.rfind(prefix, 0) == 0) {
                // The backslash is kept: kPrinters + "\\Front Desk Printer\\\"Port\"" becomes
                // "{PRINTERS}\\Front Desk Printer\\\"Port\"".
                return placeholder + text.substr(prefix.size() - 1);
            }
        }
        return text;
    };
    const auto after = RegistryValues();
    for (const auto& [name, data] : after) {
        const auto before = registry_.find(name);
        // A changed value is reported with its new data only; the old data is not shown.
        if (before == registry_.end() || before->second != data) {
            changes.push_back(shorten(name) + "=" + data);
        }
    }
    for (const auto& [name, data] : registry_) {
        if (after.count(name) == 0) {
            // "=-" marks a value that was present at construction and is gone now.
            changes.push_back(shorten(name) + "=-");
        }
    }
    for (const auto& event : JournalEvents(machine_, journal_)) {
        changes.push_back("journal:" + event);
    }
    const auto winIni = WinIniLines();
    // WIN.INI is compared by line text, not by position, so a line that only moves or appears once
    // more yields nothing.
    for (const auto& line : winIni) {
        if (std::find(winIni_.begin(), winIni_.end(), line) == winIni_.end()) {
            changes.push_back("WIN.INI+" + line);
        }
    }
    for (const auto& line : winIni_) {
        if (std::find(winIni.begin(), winIni.end(), line) == winIni.end()) {
            changes.push_back("WIN.INI-" + line);
        }
    }
    return changes;
}

// ---- DEBUG.LOG ---------------------------------------------------------------------------

std::vector<std::string> LinesAfter(const testing_support::TestMachine& machine,
                                    const std::string& prefix, const std::string& start) {
    // Each line equal to prefix + start empties the list, so only the lines after the last such
    // marker remain, and the marker itself is never kept. Lines without the prefix are skipped.
    std::vector<std::string> lines;
    for (const auto& text : LogTexts(machine, "Debug")) {
        if (text == prefix + start) {
            lines.clear();
            continue;
        }
        if (text.rfind(prefix, 0) == 0) {
            lines.push_back(text.substr(prefix.size()));
        }
    }
    return lines;
}

// ---- the settings ------------------------------------------------------------------------

int AdapterIndex(const INetConfig& config, const std::string& displayName) {
    // Returns -1 when the adapter list is absent; otherwise the first exact, case-sensitive match.
    const auto list = config.AdapterList();
    if (!list) {
        return -1;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i] == displayName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Switches appear as "1"/"0" and CurrentAdapter as a decimal index; ExpectAllIn checks membership,
// so the order of these lines matters only to tests that compare whole snapshots.
std::vector<std::string> Snapshot(const INetConfig& c) {
    return {
        "CurrentAdapter=" + std::to_string(c.CurrentAdapter()),
        "IPAddress=" + c.IPAddress(),
        "IPMask=" + c.IPMask(),
        "DefaultGateway=" + c.DefaultGateway(),
        "DNSServers=" + c.DNSServers(),
        "Host=" + c.Host(),
        "DomainName=" + c.DomainName(),
        "NTDomainUserName=" + c.NTDomainUserName(),
        "NTDomainPassword=" + c.NTDomainPassword(),
        "SearchList=" + c.SearchList(),
        "LMHostFile=" + c.LMHostFile(),
        "WINSServer1=" + c.WINSServer1(),
        "WINSServer2=" + c.WINSServer2(),
        "ScopeID=" + c.ScopeID(),
        "DNSEnabled=" + Flag(c.DNSEnabled()),
        "ComputerName=" + c.ComputerName(),
        "ComputerDescription=" + c.ComputerDescription(),
        "Workgroup=" + c.Workgroup(),
        "NTLogonEnabled=" + Flag(c.NTLogonEnabled()),
        "NTDomain=" + c.NTDomain(),
        "DHCPEnabled=" + Flag(c.DHCPEnabled()),
        "WINSEnabled=" + Flag(c.WINSEnabled()),
        "DefaultPrinter=" + c.DefaultPrinter(),
        "EnableAdvPrinterSettings=" + Flag(c.EnableAdvPrinterSettings()),
        "PrinterPort=" + c.PrinterPort(),
        "PrinterCaptureDev=" + c.PrinterCaptureDev(),
        "PrinterCapturePath=" + c.PrinterCapturePath(),
        "PrinterCaptureReconnect=" + Flag(c.PrinterCaptureReconnect()),
        "EnableDefaultPrinter=" + Flag(c.EnableDefaultPrinter()),
    };
}

std::vector<std::string> Snapshot9x(const INetConfig& c) {
    auto snapshot = Snapshot(c);
    // The two logon options go after the shared lines, so the first lines line up with a Snapshot
    // of the same object.
    snapshot.push_back("DisablePWDCache=" + Flag(c.DisablePWDCache()));
    snapshot.push_back("QuickLogon=" + Flag(c.QuickLogon()));
    return snapshot;
}

void ExpectAllIn(const std::vector<std::string>& snapshot,
                 const std::vector<std::string>& expected) {
    // Extra snapshot lines are allowed, and a line that appears twice in `expected` is satisfied
    // by one snapshot line.
    for (const auto& line : expected) {
        EXPECT_NE(std::find(snapshot.begin(), snapshot.end(), line), snapshot.end())
            << "expected " << line;
    }
}

// ---- the families ----------------------------------------------------------------------

const std::vector<Family>& Families() {
    // Built once, on the first call, and shared by all tests; each `make` returns a new object on
    // each call.
    static const std::vector<Family> families = {
        {"Win9x", "98", "clsNetConfig9x",
         [] { return std::make_unique<netconfig::clsNetConfig9x>(); }, "PC98", "iswindowsnt"},
        {"NT4", "nt4", "clsNetConfigNT",
         [] { return std::make_unique<netconfig::clsNetConfigNT>(); }, "NTWKS4", "iswindowsxp"},
        {"Win2K", "xp", "clsNetConfig2K",
         [] { return std::make_unique<netconfig::clsNetConfig2K>(); }, "WORKSTATION1",
         "iswindowsnt"},
    };
    return families;
}

// ---- table rows ----------------------------------------------------------------------------

SetterCase TextCase(const char* name, void (INetConfig::*set)(const std::string&),
                    std::string (INetConfig::*get)() const, const std::string& given,
                    const std::string& stored, std::vector<std::string> changes, bool reset,
                    std::vector<netconfig::Setting> notApplied) {
    // The member pointers and `given` are captured by value, so the row does not depend on the
    // caller's variables; `stored` may differ from `given` where the setter changes the text.
    return {name,
            [set, given](INetConfig& c) { (c.*set)(given); },
            [get](const INetConfig& c) { return (c.*get)(); },
            stored,
            std::move(changes),
            reset,
            std::move(notApplied)};
}

SetterCase FlagCase(const char* name, void (INetConfig::*set)(bool),
                    bool (INetConfig::*get)() const, bool given, std::vector<std::string> changes,
                    bool reset, std::vector<netconfig::Setting> notApplied) {
    // A switch is expected to store exactly what it was given.
    return {name,
            [set, given](INetConfig& c) { (c.*set)(given); },
            [get](const INetConfig& c) { return Flag((c.*get)()); },
            Flag(given),
            std::move(changes),
            reset,
            std::move(notApplied)};
}

SetterCase DroppedFlagCase(const char* name, void (INetConfig::*set)(bool),
                           bool (INetConfig::*get)() const, bool given) {
    // The getter must read "0" whatever was given, with no changes, no restart and nothing
    // reported.
    return {name,
            [set, given](INetConfig& c) { (c.*set)(given); },
            [get](const INetConfig& c) { return Flag((c.*get)()); },
            Flag(false),
            {},
            false,
            {}};
}

void ExpectSetter(testing_support::TestMachine& machine, INetConfig& config, const SetterCase& c,
                  const MachineChanges::Placeholders& placeholders,
                  const std::function<void()>& afterSet) {
    // The scripted message boxes are in place before the setter runs, and the baseline is taken
    // before it too, so the changes compared later cover the setter and the apply together.
    testing_support::ScriptedMessageBox boxes;
    const MachineChanges changes(machine, placeholders);

    c.set(config);

    // Both checks come before afterSet and the apply, so they see the object just as the setter
    // left it.
    EXPECT_EQ(c.get(config), c.stored);
    EXPECT_EQ(config.ResetRequired(), c.resetRequired);
    if (afterSet) {
        afterSet();
    }
    const netconfig::ApplyResult result = config.ApplyConfiguration();
    EXPECT_EQ(changes.Now(), c.changes);
    // Failed steps and settings the family cannot write, in that order.
    std::vector<netconfig::Setting> notWritten = result.NotApplied();
    notWritten.insert(notWritten.end(), result.unsupported.begin(), result.unsupported.end());
    EXPECT_EQ(notWritten, c.notApplied);
    // Message boxes are checked only when nothing is expected to go unapplied; rows that expect
    // failures may show boxes.
    if (c.notApplied.empty()) {
        EXPECT_TRUE(boxes.ShownBoxes().empty());
    }
}

const std::vector<AdvancedPrinterCase>& AdvancedPrinterCases() {
    using netconfig::Setting;
    // Each row gives: name, edit, the template printer's Port afterwards, the capture count, the
    // settings not applied, and the expected prompts.
    static const std::vector<AdvancedPrinterCase> cases = {
        {"Disabled",
         [](INetConfig& c) {
             // Advanced settings stay disabled here, so the template's "LPT1:" remains and no
             // capture is made.
             c.PrinterPort("LPT2:");
             c.PrinterCaptureDev("LPT2");
             c.PrinterCapturePath("\\\\OFFICE-SRV\\LaserJet");
         },
         "LPT1:",
         0,
         {},
         {}},
        {"PortWithoutCapture",
         [](INetConfig& c) {
             c.EnableAdvPrinterSettings(true);
             c.PrinterPort("LPT2:");
             c.PrinterCaptureDev("(None)");
         },
         "LPT2:",
         0,
         {},
         {}},
        // A device named by nothing is no capture: nothing cancelled, nothing captured.
        {"EmptyCaptureDevice",
         [](INetConfig& c) {
             c.EnableAdvPrinterSettings(true);
             c.PrinterPort("LPT2:");
             c.PrinterCaptureDev("");
             c.PrinterCapturePath("\\\\OFFICE-SRV\\LaserJet");
         },
         "LPT2:",
         0,
         {},
         {}},
        {"BlankCaptureDevice",
         [](INetConfig& c) {
             c.EnableAdvPrinterSettings(true);
             c.PrinterPort("LPT2:");
             c.PrinterCaptureDev("  ");
         },
         "LPT2:",
         0,
         {},
         {}},
        {"EmptyPortIsNotApplied",
         [](INetConfig& c) {
             // The empty port is reported as not applied, but the capture on LPT1 is still made
             // once.
             c.EnableAdvPrinterSettings(true);
             c.PrinterPort("");
             c.PrinterCaptureDev("LPT1");
             c.PrinterCapturePath("\\\\OFFICE-SRV\\ColorJet");
         },
         "LPT1:",
         1,
         {Setting::PrinterPort},
         {}},
        {"CaptureRefused",
         [](INetConfig& c) {
             // The row expects one capture attempt, PrinterCaptureDev reported as not applied, and
             // one prompt naming the device and path.
             c.EnableAdvPrinterSettings(true);
             c.PrinterPort("LPT1:");
             c.PrinterCaptureDev("LPT1");
             c.PrinterCapturePath("\\\\OFFICE-SRV\\NoSuchQueue");
         },
         "LPT1:",
         1,
         {Setting::PrinterCaptureDev},
         {"Could not capture printer [LPT1 - \\\\OFFICE-SRV\\NoSuchQueue]."}},
        // Without a printer name nothing may land on the printers key itself.
        {"NoDefaultPrinter",
         [](INetConfig& c) {
             c.DefaultPrinter("");
             c.EnableAdvPrinterSettings(true);
             c.PrinterPort("LPT3:");
             c.PrinterCaptureDev("(None)");
         },
         "LPT1:",
         0,
         {Setting::PrinterPort},
         {}},
        // Nor with a name that the registry path would turn into the printers key.
        {"BlankPrinterName",
         [](INetConfig& c) {
             c.DefaultPrinter("   ");
             c.EnableAdvPrinterSettings(true);
             c.PrinterPort("LPT3:");
             c.PrinterCaptureDev("(None)");
         },
         "LPT1:",
         0,
         {Setting::PrinterPort},
         {}},
        {"PrinterNameWithBackslash",
         [](INetConfig& c) {
             c.DefaultPrinter("\\");
             c.EnableAdvPrinterSettings(true);
             c.PrinterPort("LPT3:");
             c.PrinterCaptureDev("(None)");
         },
         "LPT1:",
         0,
         {Setting::PrinterPort},
         {}},
    };
    return cases;
}

// Unlike ExpectSetter, no MachineChanges baseline is taken; captures are counted from the whole
// journal.
void ExpectAdvancedPrinterCase(testing_support::TestMachine& machine, INetConfig& config,
                               const AdvancedPrinterCase& c) {
    testing_support::ScriptedMessageBox boxes;
    c.edit(config);

    const netconfig::ApplyResult result = config.ApplyConfiguration();

    EXPECT_EQ(
        testing_support::RegistryText(std::string(kPrinters) + "\\Front Desk Printer", "Port"),
        c.port);
    // The printers key itself must never get a Port value, whichever printer name is set.
    EXPECT_EQ(testing_support::RegistryText(kPrinters, "Port"), testing_support::kMissing);
    EXPECT_EQ(JournalOf(machine, "WNetAddConnection2").size(), c.captures);
    // A capture is cancelled only to be made again.
    EXPECT_EQ(JournalOf(machine, "WNetCancelConnection2").size(), c.captures);
    EXPECT_EQ(result.NotApplied(), c.notApplied);
    std::vector<std::string> prompts;
    for (const auto& box : boxes.ShownBoxes()) {
        prompts.push_back(box.prompt);
        // Every box shown must use the same button value and the "Wendaro" title; only the prompts
        // differ between rows.
        EXPECT_EQ(box.buttons, 48);
        EXPECT_EQ(box.title, "Wendaro");
    }
    EXPECT_EQ(prompts, c.prompts);
}

// ---- profile files ---------------------------------------------------------------------------

std::string ProfileFolder::File(const char* name) const {
    // Every name resolves inside the test's temporary folder; the default name is profile.wdo.
    return (dir_.Path() / name).string();
}

void ProfileFolder::Write(const std::string& text, const char* name) const {
    testing_support::WriteFile(dir_.Path() / name, text);
}

// "<missing>" is the default, so a key that is absent is told apart from a key that is present but
// empty.
std::string ProfileFolder::Value(const char* section, const char* key) const {
    char buffer[1024] = {};
    winsys::GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer,
                                     File().c_str());
    return buffer;
}

std::vector<std::string> ProfileFolder::Keys(const char* section) const {
    return winsys::ini::Keys(File(), section);
}

// The guard rows are appended after the caller's rows. Each puts a stray Port on the printers key
// (named through the {PRINTERS} placeholder), holds port "held", reads the advanced printer
// settings again, and expects PrinterPort to end up empty.
std::vector<UnreadableCase> WithPrintersKeyGuards(std::vector<UnreadableCase> cases) {
    using netconfig::INetConfig;
    const std::vector<UnreadableCase> guards = {
        {"PrinterPortNotFromThePrintersKey",
         "[{PRINTERS}]\n\"Port\"=\"STRAY:\"",
         [](INetConfig& c) {
             c.DefaultPrinter("");
             c.PrinterPort("held");
         },
         [](INetConfig& c) { c.GetAdvPrinterSettings(); },
         {"PrinterPort="}},
        // A blank name or one with a "\" would lead to the printers key itself as well.
        {"PrinterPortNotFromThePrintersKeyForABlankName",
         "[{PRINTERS}]\n\"Port\"=\"STRAY:\"",
         [](INetConfig& c) {
             c.DefaultPrinter("   ");
             c.PrinterPort("held");
         },
         [](INetConfig& c) { c.GetAdvPrinterSettings(); },
         {"PrinterPort="}},
        {"PrinterPortNotFromThePrintersKeyForABackslash",
         "[{PRINTERS}]\n\"Port\"=\"STRAY:\"",
         [](INetConfig& c) {
             c.DefaultPrinter("\\");
             c.PrinterPort("held");
         },
         [](INetConfig& c) { c.GetAdvPrinterSettings(); },
         {"PrinterPort="}},
    };
    cases.insert(cases.end(), guards.begin(), guards.end());
    return cases;
}

}  // namespace netconfig_test

namespace netconfig_test {

// {A} and {NBA} cover adapter A's TCP/IP and NetBIOS keys; the order here does not matter, because
// Now() sorts by key length.
MachineChanges::Placeholders Places2K() {
    return {{"{A}", std::string(kInterfaces) + kGuidA},
            {"{NBA}", std::string(kNetBTInterfaces) + kGuidA},
            {"{TCPIP}", kTcpipParameters},
            {"{NETBT}", kNetBTParameters},
            {"{SERVER}", kServerParameters},
            {"{NAME}", kComputerName},
            {"{PRINTERS}", kPrinters}};
}

}  // namespace netconfig_test

namespace netconfig_nt_test {

using namespace netconfig_test;

MachineChanges::Placeholders PlacesNT() {
    // Only adapter A's service keys get placeholders, so adapter B's values appear with full
    // paths.
    return {{"{TCPIP_A}", TcpipOf(kServiceA)}, {"{NETBT_A}", NetBTOf(kServiceA)},
            {"{TCPIP}", kTcpipParameters},     {"{NETBT}", kNetBTParameters},
            {"{SERVER}", kServerParameters},   {"{NAME}", kComputerName},
            {"{PRINTERS}", kPrinters}};
}

}  // namespace netconfig_nt_test

namespace netconfig9x_test {

using namespace netconfig_test;

// {POLICIES} names the Network subkey, so other values under Policies appear with full paths.
MachineChanges::Placeholders Places9x() {
    return {{"{CARD}", kCardKey},
            {"{DIAL}", kDialUpKey},
            {"{MSTCP}", kMstcp},
            {"{VNETSUP}", kVnetsup},
            {"{MSNP32}", kMsnp32},
            {"{LOGON}", kLogon},
            {"{POLICIES}", kPoliciesNetwork},
            {"{PRINTERS}", kPrinters},
            {"{NAME}", kComputerName}};
}

}  // namespace netconfig9x_test
