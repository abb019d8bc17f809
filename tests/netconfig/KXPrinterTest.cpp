/*
 * Checks that KXPrinter::SetPort changes only the port of the named printer on a fresh emulated
 * machine. Each test reads the printer's registry key, the PrinterPorts entry in WIN.INI and the
 * journal's SetPrinter events before and after the call. A separate test checks the buffer
 * arithmetic against every record size up to 5000 bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netconfig/KXPrinter.h"
#include "tests/common/TestMachine.h"
#include "tests/winsys/NetTestHelpers.h"
#include "winsys/Ini.h"

using netconfig::KXPrinter;
using testing_support::TestMachine;

namespace {

// The trailing backslash lets a printer name be appended to make its key path.
const char* const kPrinters = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";

std::string Port(const char* printer) {
    return testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE,
                                         kPrinters + std::string(printer), "Port");
}

std::string WinIniPorts(const char* printer) {
    char buffer[1024];
    // The default "<missing>" separates an absent entry from an empty one.
    winsys::GetProfileStringA("PrinterPorts", printer, "<missing>", buffer, sizeof buffer);
    return buffer;
}

// The buffer told to the printer call must hold the whole record for every size of it.
TEST(KXPrinterBufferTest, TheBufferHoldsEveryRecordSize) {
    // Read as 4-byte words, the last word must reach past the last byte. For 5 needed bytes the
    // result must be at least 2, because 4*2 = 8 covers all 5 bytes.
    for (winsys::DWORD needed = 0; needed < 5000; ++needed) {
        ASSERT_GE(4 * KXPrinter::LastBufferWord(needed), static_cast<long>(needed)) << needed;
    }
}

class KXPrinterTest : public ::testing::Test {
protected:
    // Each test gets a new machine made from the "xp" template.
    TestMachine m{"xp"};
};

// Every value of a printer's key but its port, as stored: type and data.
std::vector<std::string> AllButPort(const char* printer) {
    std::vector<std::string> values;
    for (const char* name :
         {"Name", "Share Name", "Printer Driver", "Description", "Location", "Separator File",
          "Print Processor", "Datatype", "Parameters", "Attributes", "Priority", "Default Priority",
          "StartTime", "UntilTime", "Status", "dnsTimeout", "txTimeout"}) {
        // A value that is missing fails the expectation but is still recorded as "<missing>", so
        // the two lists can still be compared.
        const auto value = testing_support::ReadStored(winsys::HKEY_LOCAL_MACHINE,
                                                       kPrinters + std::string(printer), name);
        EXPECT_TRUE(value.has_value()) << name;
        values.push_back(value ? std::to_string(value->type) + ":" + value->bytes : "<missing>");
    }
    return values;
}

TEST_F(KXPrinterTest, NewPortReachesThePrinter) {
    const auto others = AllButPort("Office Laser");
    EXPECT_NE(KXPrinter().SetPort("Office Laser", "LPT2:"), 0);
    EXPECT_EQ(Port("Office Laser"), "LPT2:");
    // Only the port changed: every other field went back as it was read.
    EXPECT_EQ(AllButPort("Office Laser"), others);
    // The WIN.INI entry is rewritten with the new port while its other fields stay the same.
    EXPECT_EQ(WinIniPorts("Office Laser"), "winspool,LPT2:,15,45");
    // The other printer keeps its port.
    EXPECT_EQ(Port("Front Desk Printer"), "LPT1:");
    // Exactly one SetPrinter call reaches the machine.
    ASSERT_EQ(net_test::JournalOf("SetPrinter").size(), 1u);
}

// Records of every size modulo the word, short and long: the printer's settings are read
// whole and the port arrives.
TEST_F(KXPrinterTest, ThePortArrivesWhateverTheSizeOfThePrintersRecord) {
    // Lengths 0 to 7 cover each remainder modulo 4 twice. 3001 to 3004 cover each remainder once
    // more with a long record.
    for (const std::size_t length : {0, 1, 2, 3, 4, 5, 6, 7, 3001, 3002, 3003, 3004}) {
        SCOPED_TRACE(length);
        const std::string description(length, 'd');
        // Each round overwrites the Description on the same machine, so the rounds build on one
        // another.
        net_test::ImportReg("[HKEY_LOCAL_MACHINE\\" + std::string(kPrinters) +
                            "Office Laser]\r\n\"Description\"=\"" + description + "\"\r\n");
        // The port follows length % 3 + 1, so neighbouring rounds differ. For example 3001 gives
        // "LPT2:" and 3002 gives "LPT3:".
        const std::string port = "LPT" + std::to_string(length % 3 + 1) + ":";

        EXPECT_NE(KXPrinter().SetPort("Office Laser", port), 0);

        EXPECT_EQ(Port("Office Laser"), port);
        EXPECT_EQ(
            testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE,
                                          kPrinters + std::string("Office Laser"), "Description"),
            description);
    }
}

TEST_F(KXPrinterTest, SamePortSucceedsAndLeavesThePrinterAsItWas) {
    // WIN.INI is read byte for byte before the call, to show that setting the same port leaves it
    // untouched.
    const std::string winIni = testing_support::ReadFile(m.HostPath("C:\\WINDOWS\\WIN.INI"));
    auto before = testing_support::ReadStored(
        winsys::HKEY_LOCAL_MACHINE, kPrinters + std::string("Front Desk Printer"), "Port");
    EXPECT_NE(KXPrinter().SetPort("Front Desk Printer", "LPT1:"), 0);
    auto after = testing_support::ReadStored(winsys::HKEY_LOCAL_MACHINE,
                                             kPrinters + std::string("Front Desk Printer"), "Port");
    ASSERT_TRUE(before && after);
    // Comparing the raw bytes also shows that the stored port kept its type and size.
    EXPECT_EQ(after->bytes, before->bytes);
    EXPECT_EQ(testing_support::ReadFile(m.HostPath("C:\\WINDOWS\\WIN.INI")), winIni);
}

TEST_F(KXPrinterTest, FailuresGiveZeroAndChangeNothing) {
    struct Case {
        const char* label;
        const char* printer;
        const char* port;
        bool standardUser;
    } cases[] = {
        {"not installed", "Basement Plotter", "LPT2:", false},
        {"may not administer", "Office Laser", "LPT2:", true},
        {"empty port", "Office Laser", "", false},
    };
    for (const Case& c : cases) {
        // The flag is set in every round, so the third case runs as an administrator again.
        m->SetStandardUser(c.standardUser);
        EXPECT_EQ(KXPrinter().SetPort(c.printer, c.port), 0) << c.label;
    }
    // After all three refusals, the printer still has the network port from the template.
    EXPECT_EQ(Port("Office Laser"), "\\\\PRINTSRV\\OfficeLaser");
    EXPECT_TRUE(net_test::JournalOf("SetPrinter").empty());
}

}  // namespace
