/*
 * Tests modAPI calls that reach the simulated system: capturing printer ports to network shares
 * and releasing them, the system, special and current folders, and the dial-up phone book. Each
 * case builds a fresh TestMachine from a template. It then checks what the call changed beyond its
 * return value by reading the machine's own tables, such as the live and remembered connections or
 * the journal of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Folders.h"
#include "winsys/Journal.h"
#include "winsys/Ras.h"
#include "winsys/WNet.h"

using namespace platform::modAPI;
using testing_support::TestMachine;

namespace {

// Turns connections into device=remote rows in their order, so a whole table compares as one
// vector.
std::vector<std::string> Table(const std::vector<winsys::NetConnection>& connections) {
    std::vector<std::string> rows;
    for (const auto& connection : connections) {
        rows.push_back(connection.device + "=" + connection.remote);
    }
    return rows;
}

}  // namespace

// The templates' network offers \\OFFICE-SRV\LaserJet and \\OFFICE-SRV\ColorJet (printers)
// and \\OFFICE-SRV\Public (files).
TEST(PrinterPortCapture, CaptureAndReleaseAgainstTheConnectionTables) {
    const std::string laser = "\\\\OFFICE-SRV\\LaserJet";
    const std::string color = "\\\\OFFICE-SRV\\ColorJet";
    // One call in a case. Connect passes flag as persistent and expects result; Disconnect passes
    // flag as force and ignores result.
    struct Step {
        enum Kind { Connect, Disconnect } kind;
        std::string device;
        std::string remote;
        bool flag;            // persistent, or force
        std::int32_t result;  // Connect only
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> live;
        std::vector<std::string> remembered;
    };
    // live lists the connections after all steps; remembered lists only what persists beyond the
    // session, so a capture for this session shows in live alone.
    const std::vector<Case> cases = {
        {"persistent capture",
         {{Step::Connect, "LPT1", laser, true, 0}},
         {"LPT1=" + laser},
         {"LPT1=" + laser}},
        {"capture for this session",
         {{Step::Connect, "LPT1", laser, false, 0}},
         {"LPT1=" + laser},
         {}},
        {"release forgets the remembered capture",
         {{Step::Connect, "LPT1", laser, true, 0}, {Step::Disconnect, "LPT1", "", false, 0}},
         {},
         {}},
        {"a captured port is not captured again",
         {{Step::Connect, "LPT1", laser, true, 0},
          {Step::Connect, "LPT1", color, true, winsys::ERROR_ALREADY_ASSIGNED}},
         {"LPT1=" + laser},
         {"LPT1=" + laser}},
        {"release and capture elsewhere",
         {{Step::Connect, "LPT1", laser, true, 0},
          {Step::Disconnect, "LPT1", "", false, 0},
          {Step::Connect, "LPT1", color, false, 0}},
         {"LPT1=" + color},
         {}},
        {"unknown share",
         {{Step::Connect, "LPT1", "\\\\OFFICE-SRV\\Gone", true, winsys::ERROR_BAD_NET_NAME}},
         {},
         {}},
        {"releasing a free port changes nothing",
         {{Step::Disconnect, "LPT2", "", true, 0}},
         {},
         {}},
    };
    for (const auto& c : cases) {
        // A new machine per case keeps one case's connections out of the next.
        TestMachine m("xp");
        for (const auto& step : c.steps) {
            if (step.kind == Step::Connect) {
                EXPECT_EQ(ConnectNetworkDevice(step.device, step.remote, step.flag), step.result)
                    << c.name;
            } else {
                DisconnectNetworkDevice(step.device, step.flag);
            }
        }
        EXPECT_EQ(Table(winsys::LiveConnections()), c.live) << c.name;
        EXPECT_EQ(Table(winsys::RememberedConnections()), c.remembered) << c.name;
    }
}

// A port with open print jobs is released only with force. The journal holds three calls: the
// capture, the refused release and the forced release.
TEST(PrinterPortCapture, OpenPrintJobsNeedForce) {
    TestMachine m("nt4");
    ASSERT_EQ(ConnectNetworkDevice("LPT1", "\\\\OFFICE-SRV\\LaserJet", true), 0);
    ASSERT_TRUE(winsys::SetOpenFiles("LPT1", 3));
    DisconnectNetworkDevice("LPT1", false);
    EXPECT_EQ(winsys::LiveConnections().size(), 1u);
    DisconnectNetworkDevice("LPT1", true);
    EXPECT_TRUE(winsys::LiveConnections().empty());
    EXPECT_TRUE(winsys::RememberedConnections().empty());

    // Entry 1 is the unforced release, which failed with ERROR_OPEN_FILES; entry 2 has force set.
    const auto journal = winsys::ReadJournal(m.Get());
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[1].Get("result"), std::to_string(winsys::ERROR_OPEN_FILES));
    EXPECT_EQ(journal[1].Get("flags"), "1");
    EXPECT_EQ(journal[2].Get("force"), "1");
}

TEST(ModApiFolders, SystemFolderEndsInExactlyOneBackslash) {
    struct Case {
        const char* machine;
        const char* identityValue;  // null: the template's
        const char* expected;
    };
    const Case cases[] = {
        {"95", nullptr, "C:\\WINDOWS\\SYSTEM\\"},
        {"nt4", nullptr, "C:\\WINNT\\system32\\"},
        {"xp", nullptr, "C:\\WINDOWS\\system32\\"},
        {"xp", "C:\\WINDOWS\\system32\\", "C:\\WINDOWS\\system32\\"},
        {"98", "C:\\", "C:\\"},
    };
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        if (c.identityValue != nullptr) {
            m->SetIdentityValue("Folders", "System", c.identityValue);
        }
        EXPECT_EQ(GetSystemDir(), c.expected) << c.machine;
    }
}

// Paths differ by template family; xp has no folder for the last id, so the result is empty.
TEST(ModApiFolders, SpecialFoldersPerFamily) {
    struct Case {
        const char* machine;
        std::int32_t csidl;
        const char* expected;
    };
    const Case cases[] = {
        {"xp", winsys::CSIDL_PERSONAL, "C:\\Documents and Settings\\jsmith\\My Documents"},
        {"2000", winsys::CSIDL_APPDATA, "C:\\Documents and Settings\\jsmith\\Application Data"},
        {"nt4", winsys::CSIDL_PERSONAL, "C:\\WINNT\\Profiles\\jsmith\\Personal"},
        {"95", winsys::CSIDL_PERSONAL, "C:\\My Documents"},
        {"me", winsys::CSIDL_PROGRAM_FILES, "C:\\Program Files"},
        {"xp", 0x3F, ""},
    };
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        EXPECT_EQ(GetSpecialFolderPath(c.csidl), c.expected) << c.machine << " " << c.csidl;
    }
}

TEST(ModApiFolders, CurrentDirectoryIsReadWholeEvenWhenLong) {
    TestMachine m("xp");
    const std::string previous = GetCurrentDir();
    std::string folder = "C:\\Data";
    // The folder does not yet exist on the host, so the change must fail; HostPath gives the host
    // path for the machine path.
    ASSERT_TRUE(winsys::SetCurrentDirectoryA(folder.c_str()) == winsys::FALSE);
    std::filesystem::create_directories(m.HostPath(folder));
    ASSERT_TRUE(winsys::SetCurrentDirectoryA(folder.c_str()));
    EXPECT_EQ(GetCurrentDir(), folder);

    // A path longer than the 260 characters of the first buffer.
    std::string deep = folder;
    // Appends one numbered level at a time until the path passes 300 characters. From C:\Data (7
    // characters), adding \Subfolder7 reaches 18, then \Subfolder18 reaches 30, and so on.
    while (deep.size() <= 300) {
        deep += "\\Subfolder" + std::to_string(deep.size());
    }
    std::filesystem::create_directories(m.HostPath(deep));
    ASSERT_TRUE(winsys::SetCurrentDirectoryA(deep.c_str()));
    EXPECT_EQ(GetCurrentDir(), deep);
    // The current directory belongs to the process: leave it as it was for other tests.
    if (!winsys::SetCurrentDirectoryA(previous.c_str())) {
        (void)winsys::SetCurrentDirectoryA("C:\\");
    }
}

// Count and names must agree for an empty book, for the template's own entries, and for a book
// larger than the first buffer.
TEST(DialUpEntries, CountAndNamesAgree) {
    struct Case {
        const char* machine;
        int added;  // entries added to the template's phone book
        std::vector<std::string> first;
        std::int32_t expectedCount;
    };
    // xp starts with two entries, so adding 298 gives 300; 98 starts with one, so adding one gives
    // two.
    const std::vector<Case> cases = {
        {"2003", 0, {}, 0},
        {"xp", 0, {"Office VPN", "Home ISP"}, 2},
        {"98", 1, {"Home ISP", "Extra 0"}, 2},
        // More than the 256 records of the first buffer.
        {"xp", 298, {"Office VPN", "Home ISP", "Extra 0"}, 300},
    };
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        for (int i = 0; i < c.added; ++i) {
            winsys::AddPhoneBookEntry("Extra " + std::to_string(i));
        }
        EXPECT_EQ(GetDialUpEntryCount(), c.expectedCount) << c.machine;
        const std::vector<std::string> names = GetDialUpEntryNames();
        ASSERT_EQ(names.size(), static_cast<std::size_t>(c.expectedCount)) << c.machine;
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(names[i], c.first[i]) << c.machine << " entry " << i;
        }
        // Added entries come after the template's, so the last name is the last one added.
        if (c.added > 0) {
            EXPECT_EQ(names.back(), "Extra " + std::to_string(c.added - 1));
        }
    }
}

// Both calls raise error 48 with the description Error in loading DLL when dial-up networking is
// absent, whether the template lacks it, as 95 does, or it has been removed.
TEST(DialUpEntries, WithoutDialUpNetworkingTheLibraryCannotBeLoaded) {
    struct Case {
        const char* machine;
        bool removeDialUp;
    };
    const Case cases[] = {{"95", false}, {"xp", true}};
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        if (c.removeDialUp) {
            winsys::SetDialUpNetworkingInstalled(false);
        }
        for (int call = 0; call < 2; ++call) {
            try {
                if (call == 0) {
                    (void)GetDialUpEntryCount();
                } else {
                    (void)GetDialUpEntryNames();
                }
                // Reached only when the call returned normally.
                ADD_FAILURE() << c.machine << ": no error raised";
            } catch (const platform::RaisedError& error) {
                EXPECT_EQ(error.Number(), 48);
                EXPECT_EQ(error.Description(), "Error in loading DLL");
            }
        }
    }
}
