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

const char* const kPrinters = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";

std::string Port(const char* printer) {
    return net_test::ReadSz(kPrinters + std::string(printer), "Port").value_or("<missing>");
}

std::string WinIniPorts(const char* printer) {
    char buffer[1024];
    winsys::GetProfileStringA("PrinterPorts", printer, "<missing>", buffer, sizeof buffer);
    return buffer;
}

TEST(KXPrinterBufferTest, WordsForTheNeededSize) {
    struct Case {
        winsys::DWORD needed;
        long lastWord;
    } cases[] = {
        {1001, 253},  // 253.25
        {1000, 253},  // 253
        {1002, 254},  // 253.5: to the even neighbour
        {1006, 254},  // 254.5: to the even neighbour
        {1003, 254},  // 253.75
        {0, 3},
    };
    for (const Case& c : cases) {
        const long last = KXPrinter::LastBufferWord(c.needed);
        EXPECT_EQ(last, c.lastWord) << c.needed;
        EXPECT_GT(4 * last, static_cast<long>(c.needed)) << c.needed;
    }
    EXPECT_EQ(4 * KXPrinter::LastBufferWord(1001), 1012);
}

class KXPrinterTest : public ::testing::Test {
protected:
    TestMachine m{"xp"};
};

// Every value of a printer's key but its port, as stored: type and data.
std::vector<std::string> AllButPort(const char* printer) {
    std::vector<std::string> values;
    for (const char* name :
         {"Name", "Share Name", "Printer Driver", "Description", "Location", "Separator File",
          "Print Processor", "Datatype", "Parameters", "Attributes", "Priority", "Default Priority",
          "StartTime", "UntilTime", "Status", "dnsTimeout", "txTimeout"}) {
        const auto value = net_test::ReadStored(kPrinters + std::string(printer), name);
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
    EXPECT_EQ(WinIniPorts("Office Laser"), "winspool,LPT2:,15,45");
    EXPECT_EQ(Port("Front Desk Printer"), "LPT1:");
    ASSERT_EQ(net_test::JournalOf("SetPrinter").size(), 1u);
}

TEST_F(KXPrinterTest, SamePortSucceedsAndLeavesThePrinterAsItWas) {
    const std::string winIni = testing_support::ReadFile(m.HostPath("C:\\WINDOWS\\WIN.INI"));
    auto before = net_test::ReadStored(kPrinters + std::string("Front Desk Printer"), "Port");
    EXPECT_NE(KXPrinter().SetPort("Front Desk Printer", "LPT1:"), 0);
    auto after = net_test::ReadStored(kPrinters + std::string("Front Desk Printer"), "Port");
    ASSERT_TRUE(before && after);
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
        m->SetStandardUser(c.standardUser);
        EXPECT_EQ(KXPrinter().SetPort(c.printer, c.port), 0) << c.label;
    }
    EXPECT_EQ(Port("Office Laser"), "\\\\PRINTSRV\\OfficeLaser");
    EXPECT_TRUE(net_test::JournalOf("SetPrinter").empty());
}

}  // namespace
