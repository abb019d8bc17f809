// The default printer of Windows 95/98/ME as a printer attribute: a stored record with
// PRINTER_ATTRIBUTE_DEFAULT makes the printer the default one in WIN.INI and takes the
// attribute from the others; the NT family ignores the attribute.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/FileWriteWatch.h"
#include "tests/common/TestMachine.h"
#include "tests/winsys/NetTestHelpers.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Printers.h"
#include "winsys/ServiceRegistry.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

const std::string kPrinters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";

std::string Device() {
    char buffer[512] = {};
    GetProfileStringA("windows", "Device", "", buffer, sizeof buffer);
    return buffer;
}

DWORD Attributes(const std::string& printer) {
    return service::ReadDword(kPrinters + printer, "Attributes").value_or(0xFFFFFFFF);
}

// Reads the printer's record at `level`, lets `change` alter it and stores it again; the
// SetPrinterA result.
template <typename Change>
BOOL Store(const char* printer, DWORD level, Change change) {
    PRINTER_DEFAULTSA defaults;
    defaults.DesiredAccess = PRINTER_ALL_ACCESS;
    HANDLE handle = 0;
    EXPECT_TRUE(OpenPrinterA(printer, &handle, &defaults));
    DWORD needed = 0;
    GetPrinterA(handle, level, nullptr, 0, &needed);
    std::vector<std::uint64_t> words(needed / 8 + 1);
    auto* buffer = reinterpret_cast<BYTE*>(words.data());
    EXPECT_TRUE(GetPrinterA(handle, level, buffer, static_cast<DWORD>(words.size() * 8), &needed));
    change(buffer);
    const BOOL result = SetPrinterA(handle, level, buffer, 0);
    ClosePrinter(handle);
    return result;
}

// Stores the printer's level-5 record with the attributes changed, and the port when given.
BOOL StoreAttributes(const char* printer, DWORD attributes, const char* port = nullptr) {
    std::string newPort = port != nullptr ? port : "";
    return Store(printer, 5, [&](BYTE* buffer) {
        auto* info = reinterpret_cast<PRINTER_INFO_5A*>(buffer);
        info->Attributes = attributes;
        if (port != nullptr) {
            info->pPortName = newPort.data();
        }
    });
}

// Stores the printer's level-2 record as read with another port, as a program that changes
// only the port does.
BOOL StorePort(const char* printer, const char* port) {
    std::string newPort = port;
    return Store(printer, 2, [&](BYTE* buffer) {
        reinterpret_cast<PRINTER_INFO_2A*>(buffer)->pPortName = newPort.data();
    });
}

struct Case {
    const char* os;
    const char* printer;
    DWORD attributes;
    const char* port;
    std::string device;         // [windows] Device afterwards
    DWORD frontDeskAttributes;  // Front Desk Printer's afterwards
    int winIniWrites;           // the port and the default printer take one rewrite
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.os << " " << c.printer;
}

class DefaultAttributeTest : public ::testing::TestWithParam<Case> {};

TEST_P(DefaultAttributeTest, TheAttributeMovesTheDefaultOnlyOn9x) {
    TestMachine m(GetParam().os);
    const std::string before = Device();
    testing_support::FileWriteWatch winIni(ResolvePath(m->Identity().windowsDir + "\\WIN.INI"));

    ASSERT_TRUE(StoreAttributes(GetParam().printer, GetParam().attributes, GetParam().port));

    EXPECT_EQ(winIni.Count(), GetParam().winIniWrites);
    EXPECT_EQ(Device(), GetParam().device.empty() ? before : GetParam().device);
    EXPECT_EQ(Attributes(GetParam().printer), GetParam().attributes);
    if (std::string(GetParam().printer) != "Front Desk Printer") {
        EXPECT_EQ(Attributes("Front Desk Printer"), GetParam().frontDeskAttributes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultAttributeTest,
    ::testing::Values(
        // The other printer becomes the default and the first loses the attribute.
        Case{"98", "Office Laser", 0x244, nullptr,
             "Office Laser,Generic Laser PCL,\\\\PRINTSRV\\OfficeLaser", 0x40, 1},
        // Without the attribute nothing moves.
        Case{"98", "Office Laser", 0x250, nullptr, "", 0x44, 0},
        // The default printer's new port reaches WIN.INI.
        Case{"me", "Front Desk Printer", 0x44,
             "LPT2:", "Front Desk Printer,Generic / Text Only,LPT2:", 0, 1},
        // The NT family chooses its default printer through WIN.INI alone.
        Case{"xp", "Office Laser", 0x244, nullptr, "", 0x40, 0}),
    [](const auto& info) {
        return std::string("T") + info.param.os + "_" + std::to_string(info.index);
    });

std::string Port(const std::string& printer) {
    return service::ReadText(kPrinters + printer, "Port").value_or("<missing>");
}

struct FailureCase {
    const char* name;
    const char* port;  // the port the failing record also carries; null: its own
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultAttributeFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Windows' default printer is the one WIN.INI names: when that cannot be written the call
// fails with the write's error and leaves both printers as they were, so that a later call
// that stores the printer's record without asking for the default cannot make it the
// default one.
TEST_P(DefaultAttributeFailureTest, AWinIniThatCannotBeWrittenFailsTheCall) {
    TestMachine m("98");
    ASSERT_TRUE(SetFileAttributesA("C:\\WINDOWS\\WIN.INI", FILE_ATTRIBUTE_READONLY));
    const std::string before = Device();
    const std::string winIni =
        testing_support::ReadFile(ResolvePath(m->Identity().windowsDir + "\\WIN.INI"));
    ASSERT_EQ(Attributes("Office Laser"), 0x240u);
    const std::string port = Port("Office Laser");

    EXPECT_FALSE(StoreAttributes("Office Laser", 0x244, GetParam().port));

    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Device(), before);
    EXPECT_EQ(Attributes("Front Desk Printer"), 0x44u);
    EXPECT_EQ(Attributes("Office Laser"), 0x240u);
    EXPECT_EQ(Port("Office Laser"), port);

    // WIN.INI writable again: a port change alone keeps the default where it was.
    ASSERT_TRUE(SetFileAttributesA("C:\\WINDOWS\\WIN.INI", FILE_ATTRIBUTE_NORMAL));
    ASSERT_EQ(testing_support::ReadFile(ResolvePath(m->Identity().windowsDir + "\\WIN.INI")),
              winIni);
    EXPECT_TRUE(StorePort("Office Laser", "LPT2:"));
    EXPECT_EQ(Device(), before);
    EXPECT_EQ(Attributes("Office Laser"), 0x240u);
    EXPECT_EQ(Attributes("Front Desk Printer"), 0x44u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultAttributeFailureTest,
                         ::testing::Values(FailureCase{"AttributesOnly", nullptr},
                                           FailureCase{"WithAPort", "LPT3:"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
