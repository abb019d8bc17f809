/*
 * Tests the emulated spooler's printer handles against the registry printer keys and the WIN.INI
 * entries that mirror them. Printer wraps OpenPrinterA and ClosePrinter, and its Read performs the
 * two-call size probe of GetPrinterA into an aligned Buffer; tests then edit the returned record
 * in place, point its strings at their own storage and hand it back to SetPrinterA. Effects are
 * read back through Sz for the registry, WinIni or the WIN.INI file itself for profile entries,
 * and net_test::JournalOf for SetPrinter entries. PrintersTest gives each test a fresh xp machine,
 * while PrinterPortWinIniTest repeats one check over several templates.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "tests/winsys/NetTestHelpers.h"
#include "winsys/Ini.h"
#include "winsys/Printers.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

const char* const kPrinters = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
const char* const kLocal = "Front Desk Printer";
const char* const kNetwork = "Office Laser";

// A buffer aligned for the records, of `size` bytes.
class Buffer {
public:
    // size / 8 + 1 words always give at least `size` bytes on an 8-byte boundary: size 0 gives one
    // word (8 bytes), size 17 gives three words (24 bytes).
    explicit Buffer(std::size_t size) : words_(size / 8 + 1) {}
    BYTE* get() { return reinterpret_cast<BYTE*>(words_.data()); }

private:
    std::vector<std::uint64_t> words_;
};

// An open printer handle, closed at the end of the scope.
class Printer {
public:
    // error_ holds the last error only when the open failed and is 0 otherwise, so tests can
    // compare it with an expected 0.
    Printer(const char* name, DWORD access) {
        PRINTER_DEFAULTSA defaults;
        defaults.DesiredAccess = access;
        ok_ = OpenPrinterA(name, &handle_, &defaults);
        error_ = ok_ ? 0 : GetLastError();
    }
    ~Printer() {
        // Only a handle that opened is closed; handle_ stays 0 otherwise.
        if (ok_) {
            ClosePrinter(handle_);
        }
    }
    // Copying is deleted so each handle is closed once.
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    bool ok() const { return ok_; }
    DWORD error() const { return error_; }
    HANDLE get() const { return handle_; }

    // Reads a level into `buffer` after the size probe; returns the needed size.
    DWORD Read(DWORD level, Buffer& buffer) {
        DWORD needed = 0;
        // The probe passes no buffer and must fail with ERROR_INSUFFICIENT_BUFFER while filling
        // `needed`.
        EXPECT_FALSE(GetPrinterA(handle_, level, nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        // Assigning a new Buffer frees the old storage, so pointers into a record from an earlier
        // Read into the same buffer are no longer usable.
        buffer = Buffer(needed);
        EXPECT_TRUE(GetPrinterA(handle_, level, buffer.get(), needed, &needed));
        return needed;
    }

private:
    HANDLE handle_ = 0;
    BOOL ok_ = FALSE;
    DWORD error_ = 0;
};

// Reads the value from the key named after `printer`, so it only works where the key name and
// printer name agree (the last test has a key that does not).
std::string Sz(const char* printer, const char* value) {
    return testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE,
                                         kPrinters + std::string(printer), value);
}

// "<missing>" marks an absent entry; values longer than the 1024-byte buffer come back cut short,
// which is why the long-entry test reads the file directly.
std::string WinIni(const char* section, const char* key) {
    char buffer[1024];
    GetProfileStringA(section, key, "<missing>", buffer, sizeof buffer);
    return buffer;
}

class PrintersTest : public ::testing::Test {
protected:
    TestMachine m{"xp"};
};

TEST_F(PrintersTest, SizeProbeFailsWith122AndNamesTheSize) {
    Printer printer(kNetwork, PRINTER_ACCESS_USE);
    ASSERT_TRUE(printer.ok());
    // Both readable levels follow the same probe rules.
    for (DWORD level : {2u, 5u}) {
        DWORD needed = 0;
        ASSERT_FALSE(GetPrinterA(printer.get(), level, nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        const DWORD size = needed;
        // More than the record itself, because the strings are stored in the same buffer after it.
        EXPECT_GT(size, level == 2 ? sizeof(PRINTER_INFO_2A) : sizeof(PRINTER_INFO_5A));
        // Any buffer that is too small, whether 1 byte or one byte short, reports the same needed
        // size.
        for (DWORD offered : {1u, size - 1}) {
            Buffer buffer(offered);
            needed = 0;
            EXPECT_FALSE(GetPrinterA(printer.get(), level, buffer.get(), offered, &needed))
                << level << "/" << offered;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
            EXPECT_EQ(needed, size);
        }
        Buffer exact(size);
        // A buffer of exactly the reported size is enough.
        EXPECT_TRUE(GetPrinterA(printer.get(), level, exact.get(), size, &needed));
    }
}

TEST_F(PrintersTest, RecordsAgreeWithTheRegistry) {
    for (const char* name : {kLocal, kNetwork}) {
        Printer printer(name, PRINTER_ACCESS_USE);
        ASSERT_TRUE(printer.ok()) << name;
        Buffer level2(0);
        const DWORD size = printer.Read(2, level2);
        const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(level2.get());
        // Every text lies inside the caller's buffer.
        const auto* begin = reinterpret_cast<const char*>(level2.get());
        // The port pointer lies in [begin, begin + size), not in storage owned by the spooler.
        EXPECT_TRUE(info->pPortName >= begin && info->pPortName < begin + size);
        EXPECT_EQ(info->pServerName, nullptr);
        EXPECT_EQ(std::string(info->pPrinterName), Sz(name, "Name"));
        EXPECT_EQ(std::string(info->pPortName), Sz(name, "Port"));
        EXPECT_EQ(std::string(info->pDriverName), Sz(name, "Printer Driver"));
        EXPECT_EQ(std::string(info->pComment), Sz(name, "Description"));
        EXPECT_EQ(std::string(info->pLocation), Sz(name, "Location"));
        EXPECT_EQ(std::string(info->pPrintProcessor), Sz(name, "Print Processor"));

        Buffer level5(0);
        printer.Read(5, level5);
        const auto* info5 = reinterpret_cast<const PRINTER_INFO_5A*>(level5.get());
        // Level 5 gives back the name the printer was opened with.
        EXPECT_EQ(std::string(info5->pPrinterName), name);
        EXPECT_EQ(std::string(info5->pPortName), Sz(name, "Port"));
        EXPECT_EQ(info5->Attributes, info->Attributes);
    }
    Printer local(kLocal, PRINTER_ACCESS_USE);
    Buffer level2(0);
    local.Read(2, level2);
    // The local printer sits on LPT1:, which the later tests take as the starting port.
    EXPECT_EQ(std::string(reinterpret_cast<PRINTER_INFO_2A*>(level2.get())->pPortName), "LPT1:");
}

TEST_F(PrintersTest, OpenRefusals) {
    struct Case {
        const char* label;
        const char* name;
        DWORD access;
        bool standardUser;
        DWORD error;  // 0: opens
    } cases[] = {
        {"unknown printer", "Basement Plotter", PRINTER_ACCESS_USE, false,
         ERROR_INVALID_PRINTER_NAME},
        {"null name", nullptr, PRINTER_ACCESS_USE, false, ERROR_INVALID_PRINTER_NAME},
        {"any case", "office LASER", PRINTER_ALL_ACCESS, false, 0},
        {"administrator", kNetwork, PRINTER_ALL_ACCESS, false, 0},
        {"standard user, all access", kNetwork, PRINTER_ALL_ACCESS, true, ERROR_ACCESS_DENIED},
        {"standard user, use", kNetwork, PRINTER_ACCESS_USE, true, 0},
    };
    for (const Case& c : cases) {
        // The fixture's machine serves every case, so the user kind is set on each pass rather
        // than left from the case before.
        m->SetStandardUser(c.standardUser);
        Printer printer(c.name, c.access);
        EXPECT_EQ(printer.ok(), c.error == 0) << c.label;
        EXPECT_EQ(printer.error(), c.error) << c.label;
    }
}

TEST_F(PrintersTest, PortChangeReachesRegistryCallsAndWinIni) {
    // Setting needs all access; a use-only handle is refused (see the refusals test).
    Printer printer(kLocal, PRINTER_ALL_ACCESS);
    ASSERT_TRUE(printer.ok());
    Buffer buffer(0);
    printer.Read(2, buffer);
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.get());
    std::string port = "LPT2:";
    // The port now points outside the buffer; SetPrinterA reads it through the record's pointer.
    info->pPortName = port.data();
    // Command 0 stores the record; a nonzero command is refused further down.
    ASSERT_TRUE(SetPrinterA(printer.get(), 2, buffer.get(), 0));

    EXPECT_EQ(Sz(kLocal, "Port"), "LPT2:");
    EXPECT_EQ(Sz(kLocal, "Printer Driver"), "Generic / Text Only");
    Buffer again(0);
    printer.Read(5, again);
    EXPECT_EQ(std::string(reinterpret_cast<PRINTER_INFO_5A*>(again.get())->pPortName), "LPT2:");
    // Both WIN.INI entries for the printer now name the new port; PrinterPorts keeps its fields
    // after the port.
    EXPECT_EQ(WinIni("PrinterPorts", kLocal), "winspool,LPT2:,15,45");
    EXPECT_EQ(WinIni("Devices", kLocal), "winspool,LPT2:");
    // The other printer's entry is untouched.
    EXPECT_EQ(WinIni("PrinterPorts", kNetwork), "winspool,\\\\PRINTSRV\\OfficeLaser,15,45");

    // One store leaves one journal entry naming the printer and its new port.
    auto sets = net_test::JournalOf("SetPrinter");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Get("printer"), kLocal);
    EXPECT_EQ(sets[0].Get("port"), "LPT2:");
}

// The entry with its port (second field) replaced.
std::string WithPort(const std::string& entry, const std::string& port) {
    // Example: "winspool,LPT1:,15,45" with "LPT2:" finds commas at 8 and 14 and gives "winspool,"
    // + "LPT2:" + ",15,45"; without a second comma only the port follows the first field, and
    // without any comma the result is the port alone.
    const std::size_t first = entry.find(',');
    const std::size_t second = entry.find(',', first + 1);
    return entry.substr(0, first + 1) + port +
           (second == std::string::npos ? std::string() : entry.substr(second));
}

// An entry longer than any buffer a caller would offer keeps its tail when its port changes.
TEST_F(PrintersTest, ALongEntryKeepsItsTail) {
    // A tail of 3001 characters, well past WinIni's 1024-byte buffer.
    const std::string tail = "," + std::string(3000, 't');
    ASSERT_TRUE(WriteProfileStringA("PrinterPorts", kNetwork,
                                    ("winspool,\\\\PRINTSRV\\OfficeLaser,15,45" + tail).c_str()));
    Printer printer(kNetwork, PRINTER_ALL_ACCESS);
    ASSERT_TRUE(printer.ok());
    Buffer buffer(0);
    printer.Read(2, buffer);
    std::string port = "LPT2:";
    reinterpret_cast<PRINTER_INFO_2A*>(buffer.get())->pPortName = port.data();

    ASSERT_TRUE(SetPrinterA(printer.get(), 2, buffer.get(), 0));

    // Read from the file itself, so the whole entry, tail included, is compared.
    EXPECT_EQ(ini::Read(m.HostPath("C:\\WINDOWS\\WIN.INI"), "PrinterPorts", kNetwork),
              "winspool,LPT2:,15,45" + tail);
    // The Devices entry ends at the port, so it becomes just the spooler field and the new port.
    EXPECT_EQ(WinIni("Devices", kNetwork), "winspool,LPT2:");
}

class PrinterPortWinIniTest : public ::testing::TestWithParam<const char*> {};

// A program may write the printer key's "Port" itself before it stores the record (the
// spooler never sees such a write): the record's port still reaches both WIN.INI entries.
TEST_P(PrinterPortWinIniTest, APortTheKeyAlreadyHoldsStillReachesWinIni) {
    // Each parameter builds its own machine instead of using a fixture.
    TestMachine m(GetParam());
    // Snapshots of the entries before the change; the other printer's entry and the default device
    // must survive it.
    const std::string ports = WinIni("PrinterPorts", kNetwork);
    const std::string devices = WinIni("Devices", kNetwork);
    const std::string other = WinIni("PrinterPorts", kLocal);
    const std::string device = WinIni("windows", "device");
    ASSERT_NE(ports, "<missing>");
    ASSERT_NE(devices, "<missing>");
    // Writes the key directly, so the key already holds LPT2: before SetPrinterA sees the record.
    ASSERT_TRUE(net_test::ImportReg("[HKEY_LOCAL_MACHINE\\" + std::string(kPrinters) + kNetwork +
                                    "]\r\n\"Port\"=\"LPT2:\"\r\n"));
    Printer printer(kNetwork, PRINTER_ALL_ACCESS);
    ASSERT_TRUE(printer.ok());
    Buffer buffer(0);
    printer.Read(2, buffer);
    // The record picks up the port from the key, so record and key agree before the store.
    ASSERT_EQ(std::string(reinterpret_cast<PRINTER_INFO_2A*>(buffer.get())->pPortName), "LPT2:");

    ASSERT_TRUE(SetPrinterA(printer.get(), 2, buffer.get(), 0));

    // Only the port field changes, so the expected entry is the snapshot with WithPort applied.
    EXPECT_EQ(WinIni("PrinterPorts", kNetwork), WithPort(ports, "LPT2:"));
    EXPECT_EQ(WinIni("Devices", kNetwork), WithPort(devices, "LPT2:"));
    EXPECT_EQ(WinIni("PrinterPorts", kLocal), other);
    EXPECT_EQ(WinIni("windows", "device"), device);
}

// Parameter names become T95, T98 and so on.
INSTANTIATE_TEST_SUITE_P(Families, PrinterPortWinIniTest,
                         ::testing::Values("95", "98", "me", "nt4", "2000", "xp"),
                         [](const auto& info) { return std::string("T") + info.param; });

TEST_F(PrintersTest, LevelFiveChangesPortAttributesAndTimeouts) {
    Printer printer(kNetwork, PRINTER_ALL_ACCESS);
    ASSERT_TRUE(printer.ok());
    Buffer buffer(0);
    printer.Read(5, buffer);
    auto* info = reinterpret_cast<PRINTER_INFO_5A*>(buffer.get());
    std::string port = "\\\\PRINTSRV2\\OfficeLaser";
    info->pPortName = port.data();
    // These attributes are what the registry check below reads back.
    info->Attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED;
    info->TransmissionRetryTimeout = 90000;
    ASSERT_TRUE(SetPrinterA(printer.get(), 5, buffer.get(), 0));
    EXPECT_EQ(Sz(kNetwork, "Port"), port);
    auto attributes = testing_support::ReadStored(winsys::HKEY_LOCAL_MACHINE,
                                                  kPrinters + std::string(kNetwork), "Attributes");
    ASSERT_TRUE(attributes.has_value());
    EXPECT_EQ(attributes->type, REG_DWORD);
    // A REG_DWORD holds the attributes written above as four bytes, least significant first.
    EXPECT_EQ(attributes->bytes, std::string("\x48\0\0\0", 4));
    Buffer again(0);
    printer.Read(5, again);
    // The new timeout is read back through level 5.
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_5A*>(again.get())->TransmissionRetryTimeout, 90000u);
}

TEST_F(PrintersTest, SamePortIsAcceptedAndChangesNothing) {
    Printer printer(kLocal, PRINTER_ALL_ACCESS);
    Buffer buffer(0);
    printer.Read(2, buffer);
    const std::string iniBefore = testing_support::ReadFile(m.HostPath("C:\\WINDOWS\\WIN.INI"));
    // Handing the unchanged record back succeeds; unlike the parameterized test, WIN.INI already
    // names this port, and the file stays byte for byte the same.
    EXPECT_TRUE(SetPrinterA(printer.get(), 2, buffer.get(), 0));
    EXPECT_EQ(Sz(kLocal, "Port"), "LPT1:");
    EXPECT_EQ(testing_support::ReadFile(m.HostPath("C:\\WINDOWS\\WIN.INI")), iniBefore);
}

TEST_F(PrintersTest, SetRefusalsLeaveThePrinterAlone) {
    // Opened as a standard user with use access only, then the machine returns to an administrator
    // for the all-access handle.
    m->SetStandardUser(true);
    Printer user(kLocal, PRINTER_ACCESS_USE);
    ASSERT_TRUE(user.ok());
    m->SetStandardUser(false);
    Printer admin(kLocal, PRINTER_ALL_ACCESS);
    ASSERT_TRUE(admin.ok());

    Buffer buffer(0);
    admin.Read(2, buffer);
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.get());
    std::string port = "COM1:";
    std::string otherName = kNetwork;
    std::string empty;
    // A port change that none of the refusals below may apply.
    info->pPortName = port.data();

    // A use-only handle cannot set.
    EXPECT_FALSE(SetPrinterA(user.get(), 2, buffer.get(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Level 3 is not accepted by SetPrinterA.
    EXPECT_FALSE(SetPrinterA(admin.get(), 3, buffer.get(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
    // A nonzero command is refused.
    EXPECT_FALSE(SetPrinterA(admin.get(), 2, buffer.get(), 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // One byte past Buffer's 8-byte boundary, so the record is misaligned.
    EXPECT_FALSE(SetPrinterA(admin.get(), 2, buffer.get() + 1, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));

    // The real name is kept so it can be restored before the next check.
    char* name = info->pPrinterName;
    info->pPrinterName = otherName.data();
    // A record naming a printer other than the one the handle opened.
    EXPECT_FALSE(SetPrinterA(admin.get(), 2, buffer.get(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    info->pPrinterName = name;

    // An empty port is refused.
    info->pPortName = empty.data();
    EXPECT_FALSE(SetPrinterA(admin.get(), 2, buffer.get(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // None of the six refusals reached the registry, WIN.INI or the journal.
    EXPECT_EQ(Sz(kLocal, "Port"), "LPT1:");
    EXPECT_EQ(WinIni("Devices", kLocal), "winspool,LPT1:");
    EXPECT_TRUE(net_test::JournalOf("SetPrinter").empty());
}

TEST_F(PrintersTest, HandlesAndLevels) {
    HANDLE handle = 0;
    // Opened without defaults, which gives use access only.
    ASSERT_TRUE(OpenPrinterA(kLocal, &handle, nullptr));
    DWORD needed = 0;
    // Level 1 is refused by GetPrinterA, before any size probe.
    EXPECT_FALSE(GetPrinterA(handle, 1, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
    // Opened without defaults: use only.
    Buffer buffer(0);
    ASSERT_FALSE(GetPrinterA(handle, 2, nullptr, 0, &needed));
    buffer = Buffer(needed);
    ASSERT_TRUE(GetPrinterA(handle, 2, buffer.get(), needed, &needed));
    EXPECT_FALSE(SetPrinterA(handle, 2, buffer.get(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(ClosePrinter(handle));
    // Once closed, the handle is invalid, for a second close and for later reads alike.
    EXPECT_FALSE(ClosePrinter(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GetPrinterA(handle, 2, buffer.get(), needed, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(PrintersTest, FoundByNameValueWhenTheKeyIsNamedOtherwise) {
    // A key named NetPrn7 whose Name value is different; the printer is found by that value.
    net_test::ImportReg("[HKEY_LOCAL_MACHINE\\" + std::string(kPrinters) +
                        "NetPrn7]\r\n\"Name\"=\"Shared Plotter\"\r\n\"Port\"=\"IP_10.0.0.40\"\r\n"
                        "\"Printer Driver\"=\"Plotter\"\r\n");
    // Opened by the Name value, not the key name.
    Printer printer("Shared Plotter", PRINTER_ACCESS_USE);
    ASSERT_TRUE(printer.ok());
    Buffer buffer(0);
    printer.Read(2, buffer);
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.get());
    EXPECT_EQ(std::string(info->pPrinterName), "Shared Plotter");
    EXPECT_EQ(std::string(info->pPortName), "IP_10.0.0.40");
    EXPECT_EQ(info->Priority, 1u);  // the spooler's default for a missing value
}

}  // namespace
