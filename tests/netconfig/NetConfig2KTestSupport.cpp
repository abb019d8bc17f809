/*
 * Seeds and inspects the current test machine for the network-settings tests: registry values go
 * in as REGEDIT4 text and come back as raw bytes and type, log lines are filtered by level and
 * prefix, and journal entries by event. LogTextsStartingWith reuses LogTexts at the "Debug" level,
 * so both rely on the same "] - LEVEL - " line layout. Snapshot and AdapterIndex read only through
 * the INetConfig interface, so any implementation can be compared.
 */
#include "tests/netconfig/NetConfig2KTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/modUtilities.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"
#include "winsys/ServiceRegistry.h"

namespace netconfig_test {

// The header and blank line are added here, so callers pass only sections and values; each parse
// error is a non-fatal failure and the test keeps running.
void ImportReg(const std::string& body) {
    const auto result =
        winsys::ImportRegText(winsys::CurrentMachine().Reg(), "REGEDIT4\n\n" + body + "\n");
    for (const auto& error : result.errors) {
        ADD_FAILURE() << "registry text not understood: " << error;
    }
}

// Each byte becomes two lowercase hex digits joined by commas, so "a\0" gives "hex(7):61,00"; the
// caller must include every terminator.
std::string MultiSz(const std::string& bytes) {
    std::string text = "hex(7):";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        // The unsigned char cast keeps bytes above 0x7f from sign-extending into more than two
        // digits.
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        if (i != 0) {
            text += ',';
        }
        text += hex;
    }
    return text;
}

std::string RawValue(const std::string& keyPath, const std::string& name) {
    auto value = winsys::service::ReadRaw(keyPath, name);
    return value ? value->bytes : std::string("<missing>");
}

// A missing value and a value stored as REG_NONE give the same result here.
std::uint32_t RawType(const std::string& keyPath, const std::string& name) {
    auto value = winsys::service::ReadRaw(keyPath, name);
    return value ? value->type : winsys::REG_NONE;
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test continues after
// a failed save.
void PreferAdapter(const std::string& displayName) {
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "LastNICApplied",
                                                       displayName));
}

std::vector<std::string> LogTexts(const testing_support::TestMachine& machine,
                                  const std::string& level) {
    std::vector<std::string> texts;
    // For level "ERROR" a line "[..] - ERROR - text" yields "text"; the level match is
    // case-sensitive and the first head found is used.
    const std::string head = "] - " + level + " - ";
    for (const auto& line : machine.LogLines()) {
        const auto at = line.find(head);
        if (at != std::string::npos) {
            texts.push_back(line.substr(at + head.size()));
        }
    }
    return texts;
}

std::vector<std::string> LogTextsStartingWith(const testing_support::TestMachine& machine,
                                              const std::string& prefix) {
    std::vector<std::string> texts;
    for (const auto& text : LogTexts(machine, "Debug")) {
        // rfind from position 0 tests only the start, so an empty prefix keeps every Debug text.
        if (text.rfind(prefix, 0) == 0) {
            texts.push_back(text);
        }
    }
    return texts;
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

int AdapterIndex(const netconfig::INetConfig& config, const std::string& displayName) {
    const auto list = config.AdapterList();
    // No list at all and no matching name both give -1; with duplicate names the first index wins.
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

std::vector<std::string> Snapshot(const netconfig::INetConfig& c) {
    // The fixed order lets two snapshots be compared entry by entry, so a difference points at one
    // named setting.
    auto flag = [](bool value) { return std::string(value ? "1" : "0"); };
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
        "DNSEnabled=" + flag(c.DNSEnabled()),
        "ComputerName=" + c.ComputerName(),
        "ComputerDescription=" + c.ComputerDescription(),
        "Workgroup=" + c.Workgroup(),
        "NTLogonEnabled=" + flag(c.NTLogonEnabled()),
        "NTDomain=" + c.NTDomain(),
        "DHCPEnabled=" + flag(c.DHCPEnabled()),
        "WINSEnabled=" + flag(c.WINSEnabled()),
        "DefaultPrinter=" + c.DefaultPrinter(),
        "EnableAdvPrinterSettings=" + flag(c.EnableAdvPrinterSettings()),
        "PrinterPort=" + c.PrinterPort(),
        "PrinterCaptureDev=" + c.PrinterCaptureDev(),
        "PrinterCapturePath=" + c.PrinterCapturePath(),
        "PrinterCaptureReconnect=" + flag(c.PrinterCaptureReconnect()),
        "EnableDefaultPrinter=" + flag(c.EnableDefaultPrinter()),
    };
}

std::string ReadText(const std::string& hostPath) {
    // Binary mode keeps the file's line endings; a missing file gives an empty string.
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace netconfig_test
