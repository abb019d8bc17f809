#include "tests/netconfig/NetConfigTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/modUtilities.h"
#include "winsys/Ini.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"
#include "winsys/ServiceRegistry.h"

namespace netconfig_test {

using netconfig::INetConfig;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// ---- registry, WIN.INI and the journal ----------------------------------------------------

std::string MultiSz(const std::string& bytes) {
    std::string text = "hex(7):";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        if (i != 0) {
            text += ',';
        }
        text += hex;
    }
    return text;
}

std::string RawValue(const std::string& keyPath, const std::string& name) {
    auto value = testing_support::ReadStored(keyPath, name);
    return value ? value->bytes : std::string("<missing>");
}

std::uint32_t RawType(const std::string& keyPath, const std::string& name) {
    auto value = testing_support::ReadStored(keyPath, name);
    return value ? value->type : winsys::REG_NONE;
}

std::optional<std::string> Text(const std::string& keyPath, const std::string& name) {
    return winsys::service::ReadText(keyPath, name);
}

std::optional<std::uint32_t> Dword(const std::string& keyPath, const std::string& name) {
    return winsys::service::ReadDword(keyPath, name);
}

std::string RegistryText(const std::string& root) {
    return winsys::ExportRegText(winsys::CurrentMachine().Reg(), root);
}

std::string WinIni(const char* section, const char* key) {
    char buffer[1024] = {};
    winsys::GetProfileStringA(section, key, "", buffer, sizeof buffer);
    return buffer;
}

void PreferAdapter(const std::string& displayName) {
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "LastNICApplied",
                                                       displayName));
}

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

std::vector<std::string> JournalEvents(testing_support::TestMachine& machine, std::size_t from) {
    std::vector<std::string> events;
    const auto all = winsys::ReadJournal(machine.Get());
    for (std::size_t i = from; i < all.size(); ++i) {
        events.push_back(all[i].event);
    }
    return events;
}

// ---- DEBUG.LOG ---------------------------------------------------------------------------

std::vector<std::string> LogTextsStartingWith(const testing_support::TestMachine& machine,
                                              const std::string& prefix) {
    std::vector<std::string> texts;
    for (const auto& text : LogTexts(machine, "Debug")) {
        if (text.rfind(prefix, 0) == 0) {
            texts.push_back(text);
        }
    }
    return texts;
}

std::vector<std::string> LinesAfter(const testing_support::TestMachine& machine,
                                    const std::string& prefix, const std::string& start) {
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
    snapshot.push_back("DisablePWDCache=" + Flag(c.DisablePWDCache()));
    snapshot.push_back("QuickLogon=" + Flag(c.QuickLogon()));
    return snapshot;
}

void ExpectAllIn(const std::vector<std::string>& snapshot,
                 const std::vector<std::string>& expected) {
    for (const auto& line : expected) {
        EXPECT_NE(std::find(snapshot.begin(), snapshot.end(), line), snapshot.end())
            << "expected " << line;
    }
}

// ---- table rows ----------------------------------------------------------------------------

SetterCase TextCase(const char* name, void (INetConfig::*set)(const std::string&),
                    std::string (INetConfig::*get)() const, const std::string& given,
                    const std::string& stored, std::vector<netconfig::Setting> marks, bool reset) {
    return {name,
            [set, given](INetConfig& c) { (c.*set)(given); },
            [get](const INetConfig& c) { return (c.*get)(); },
            stored,
            std::move(marks),
            reset};
}

SetterCase FlagCase(const char* name, void (INetConfig::*set)(bool),
                    bool (INetConfig::*get)() const, bool given,
                    std::vector<netconfig::Setting> marks, bool reset) {
    return {name,
            [set, given](INetConfig& c) { (c.*set)(given); },
            [get](const INetConfig& c) { return Flag((c.*get)()); },
            Flag(given),
            std::move(marks),
            reset};
}

SetterCase DroppedFlagCase(const char* name, void (INetConfig::*set)(bool),
                           bool (INetConfig::*get)() const, bool given) {
    return {name,
            [set, given](INetConfig& c) { (c.*set)(given); },
            [get](const INetConfig& c) { return Flag((c.*get)()); },
            Flag(false),
            {},
            false};
}

void ExpectSetter(netconfig::NetConfigModel& config, const SetterCase& c) {
    ASSERT_TRUE(netconfig::NetConfigModelTestAccess::Marks(config).empty());

    c.set(config);

    EXPECT_EQ(c.get(config), c.stored);
    EXPECT_EQ(netconfig::NetConfigModelTestAccess::Marks(config), c.marks);
    EXPECT_EQ(config.ResetRequired(), c.resetRequired);
}

const std::vector<AdvancedPrinterCase>& AdvancedPrinterCases() {
    using netconfig::Setting;
    static const std::vector<AdvancedPrinterCase> cases = {
        {"Disabled",
         [](INetConfig& c) {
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
        {"EmptyPortIsNotApplied",
         [](INetConfig& c) {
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

void ExpectAdvancedPrinterCase(testing_support::TestMachine& machine, INetConfig& config,
                               const AdvancedPrinterCase& c) {
    testing_support::ScriptedMessageBox boxes;
    c.edit(config);

    const netconfig::ApplyResult result = config.ApplyConfiguration();

    EXPECT_EQ(Text(std::string(kPrinters) + "\\Front Desk Printer", "Port"), c.port);
    EXPECT_EQ(Text(kPrinters, "Port"), std::optional<std::string>());
    EXPECT_EQ(JournalOf(machine, "WNetAddConnection2").size(), c.captures);
    EXPECT_EQ(result.NotApplied(), c.notApplied);
    std::vector<std::string> prompts;
    for (const auto& box : boxes.ShownBoxes()) {
        prompts.push_back(box.prompt);
        EXPECT_EQ(box.buttons, 48);
        EXPECT_EQ(box.title, "Wendaro");
    }
    EXPECT_EQ(prompts, c.prompts);
}

// ---- profile files ---------------------------------------------------------------------------

std::string ProfileFolder::File(const char* name) const {
    return (dir_.Path() / name).string();
}

void ProfileFolder::Write(const std::string& text, const char* name) const {
    testing_support::WriteFile(dir_.Path() / name, text);
}

std::string ProfileFolder::Value(const char* section, const char* key) const {
    char buffer[1024] = {};
    winsys::GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer,
                                     File().c_str());
    return buffer;
}

std::vector<std::string> ProfileFolder::Keys(const char* section) const {
    return winsys::ini::Keys(File(), section);
}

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
         {"PrinterPort=held"}},
        // A blank name or one with a "\" would lead to the printers key itself as well.
        {"PrinterPortNotFromThePrintersKeyForABlankName",
         "[{PRINTERS}]\n\"Port\"=\"STRAY:\"",
         [](INetConfig& c) {
             c.DefaultPrinter("   ");
             c.PrinterPort("held");
         },
         [](INetConfig& c) { c.GetAdvPrinterSettings(); },
         {"PrinterPort=held"}},
        {"PrinterPortNotFromThePrintersKeyForABackslash",
         "[{PRINTERS}]\n\"Port\"=\"STRAY:\"",
         [](INetConfig& c) {
             c.DefaultPrinter("\\");
             c.PrinterPort("held");
         },
         [](INetConfig& c) { c.GetAdvPrinterSettings(); },
         {"PrinterPort=held"}},
    };
    cases.insert(cases.end(), guards.begin(), guards.end());
    return cases;
}

}  // namespace netconfig_test
