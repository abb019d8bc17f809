/*
 * Tests the simulated WNet calls that map a local device (LPTn, COMn or a drive letter) to a share
 * on the template's servers and cancel that mapping. They also check the split between live
 * connections and connections remembered in the profile. Connect fills a NETRESOURCEA and always
 * passes the password "secret". LiveConnections and RememberedConnections are read after each
 * call, and Devices flattens them to "device=remote" strings for comparison. Most cases build
 * their own TestMachine, so no state carries from one row to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"
#include "winsys/Power.h"
#include "winsys/WNet.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

// type defaults to 0, RESOURCETYPE_ANY, so the row's device name alone must fit the share's kind.
DWORD Connect(const char* device, const char* remote, DWORD flags, DWORD type = 0) {
    NETRESOURCEA resource;
    resource.dwScope = RESOURCE_GLOBALNET;
    resource.dwType = type;
    resource.lpLocalName = device;
    resource.lpRemoteName = remote;
    resource.lpProvider = "";
    // The user name is null; only the fixed password is supplied.
    return WNetAddConnection2A(&resource, "secret", nullptr, flags);
}

std::vector<std::string> Devices(const std::vector<NetConnection>& connections) {
    std::vector<std::string> devices;
    for (const auto& connection : connections) {
        devices.push_back(connection.device + "=" + connection.remote);
    }
    return devices;
}

}  // namespace

// The machine's template lists \\OFFICE-SRV with the printer shares LaserJet and ColorJet and
// the disk share Public.
TEST(NetConnections, AddConnectionResults) {
    struct Case {
        const char* device;
        const char* remote;
        DWORD type;
        LONG expected;
    };
    // Rows show that device and share names ignore case and accept a trailing colon or backslash.
    // A COM port can take a printer share, but an LPT port on a disk share, a drive on a printer
    // share or a mismatched explicit type gives ERROR_BAD_DEV_TYPE. An unknown server and an
    // unknown share on a known server are reported differently.
    const Case cases[] = {
        {"LPT1", "\\\\OFFICE-SRV\\LaserJet", 0, ERROR_SUCCESS},
        {"lpt1:", "\\\\office-srv\\laserjet\\", 0, ERROR_SUCCESS},
        {"COM2", "\\\\OFFICE-SRV\\ColorJet", RESOURCETYPE_PRINT, ERROR_SUCCESS},
        {"X:", "\\\\OFFICE-SRV\\Public", RESOURCETYPE_DISK, ERROR_SUCCESS},
        {"LPT1", "\\\\OFFICE-SRV\\NoSuchShare", 0, ERROR_BAD_NET_NAME},
        {"LPT1", "\\\\NOSERVER\\LaserJet", 0, ERROR_BAD_NETPATH},
        {"LPT1", "not a share", 0, ERROR_BAD_NETPATH},
        {"LPT1", "\\\\OFFICE-SRV\\Public", 0, ERROR_BAD_DEV_TYPE},
        {"X:", "\\\\OFFICE-SRV\\LaserJet", 0, ERROR_BAD_DEV_TYPE},
        {"LPT1", "\\\\OFFICE-SRV\\LaserJet", RESOURCETYPE_DISK, ERROR_BAD_DEV_TYPE},
        {"PRN", "\\\\OFFICE-SRV\\LaserJet", 0, ERROR_BAD_DEVICE},
        {"LPT1", "", 0, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        TestMachine m("xp");
        EXPECT_EQ(Connect(c.device, c.remote, 0, c.type), static_cast<DWORD>(c.expected))
            << c.device << " -> " << c.remote;
        // Exactly one live connection on success and none on failure. Flags 0 keep anything from
        // being remembered either way.
        EXPECT_EQ(LiveConnections().size(), c.expected == 0 ? 1u : 0u) << c.device;
        EXPECT_TRUE(RememberedConnections().empty());
    }
}

TEST(NetConnections, ADeviceTakesOneConnectionAtATime) {
    TestMachine m("xp");
    ASSERT_EQ(Connect("LPT1", "\\\\OFFICE-SRV\\LaserJet", CONNECT_UPDATE_PROFILE), 0u);
    // "LPT1:" names the same device as "LPT1", so the second connection is refused and the first
    // stays live and remembered.
    EXPECT_EQ(Connect("LPT1:", "\\\\OFFICE-SRV\\ColorJet", 0),
              static_cast<DWORD>(ERROR_ALREADY_ASSIGNED));
    EXPECT_EQ(Devices(LiveConnections()),
              (std::vector<std::string>{"LPT1=\\\\OFFICE-SRV\\LaserJet"}));
    EXPECT_EQ(Devices(RememberedConnections()),
              (std::vector<std::string>{"LPT1=\\\\OFFICE-SRV\\LaserJet"}));
}

TEST(NetConnections, PersistenceDecidesWhatIsRemembered) {
    struct Case {
        DWORD addFlags;
        DWORD cancelFlags;
        std::size_t rememberedAfterAdd;
        std::size_t rememberedAfterCancel;
    };
    // A connection is remembered only when added with CONNECT_UPDATE_PROFILE. Cancelling with the
    // flag forgets it, while cancelling without it keeps the remembered entry after the live one
    // is gone.
    const Case cases[] = {
        {CONNECT_UPDATE_PROFILE, CONNECT_UPDATE_PROFILE, 1, 0},
        {CONNECT_UPDATE_PROFILE, 0, 1, 1},
        {0, CONNECT_UPDATE_PROFILE, 0, 0},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TestMachine m("2000");
        ASSERT_EQ(Connect("LPT1", "\\\\OFFICE-SRV\\LaserJet", c.addFlags), 0u);
        EXPECT_EQ(RememberedConnections().size(), c.rememberedAfterAdd);
        EXPECT_EQ(WNetCancelConnection2A("LPT1", c.cancelFlags, FALSE), 0u);
        EXPECT_TRUE(LiveConnections().empty());
        EXPECT_EQ(RememberedConnections().size(), c.rememberedAfterCancel)
            << "add " << c.addFlags << " cancel " << c.cancelFlags;
    }
}

TEST(NetConnections, CancelResults) {
    TestMachine m("xp");
    EXPECT_EQ(WNetCancelConnection2A("LPT1", CONNECT_UPDATE_PROFILE, FALSE),
              static_cast<DWORD>(ERROR_NOT_CONNECTED));
    EXPECT_EQ(WNetCancelConnection2A("nonsense", 0, TRUE), static_cast<DWORD>(ERROR_NOT_CONNECTED));

    ASSERT_EQ(Connect("LPT1", "\\\\OFFICE-SRV\\LaserJet", CONNECT_UPDATE_PROFILE), 0u);
    // The device is found under the lower-case name as well. Its two open files make a non-forced
    // cancel fail with ERROR_OPEN_FILES.
    ASSERT_TRUE(SetOpenFiles("lpt1", 2));
    EXPECT_EQ(WNetCancelConnection2A("LPT1", CONNECT_UPDATE_PROFILE, FALSE),
              static_cast<DWORD>(ERROR_OPEN_FILES));
    // Refused: nothing changed.
    EXPECT_EQ(LiveConnections().size(), 1u);
    EXPECT_EQ(LiveConnections()[0].openFiles, 2);
    EXPECT_EQ(RememberedConnections().size(), 1u);

    // Forcing overrides the open files and, with the profile flag, drops the remembered entry too.
    // Afterwards SetOpenFiles fails because the device has no connection.
    EXPECT_EQ(WNetCancelConnection2A("LPT1:", CONNECT_UPDATE_PROFILE, TRUE), 0u);
    EXPECT_TRUE(LiveConnections().empty());
    EXPECT_TRUE(RememberedConnections().empty());
    EXPECT_FALSE(SetOpenFiles("LPT1", 1));
}

TEST(NetConnections, ARememberedConnectionComesBackAtRestartAndCanBeForgotten) {
    TestMachine m("98");
    ASSERT_EQ(Connect("LPT1", "\\\\OFFICE-SRV\\LaserJet", CONNECT_UPDATE_PROFILE), 0u);
    ASSERT_EQ(Connect("LPT2", "\\\\OFFICE-SRV\\ColorJet", 0), 0u);
    // Released for this session only: still remembered.
    ASSERT_EQ(WNetCancelConnection2A("LPT1", 0, FALSE), 0u);
    // LPT1 is no longer live, but re-adding it with the profile flag fails because the profile
    // still remembers it.
    EXPECT_EQ(Connect("LPT1", "\\\\OFFICE-SRV\\LaserJet", CONNECT_UPDATE_PROFILE),
              static_cast<DWORD>(ERROR_DEVICE_ALREADY_REMEMBERED));

    // Only the remembered LPT1 is restored by the reboot. LPT2 was added without the profile flag,
    // so it is gone.
    ASSERT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(Devices(LiveConnections()),
              (std::vector<std::string>{"LPT1=\\\\OFFICE-SRV\\LaserJet"}));

    ASSERT_EQ(WNetCancelConnection2A("LPT1", 0, FALSE), 0u);
    // Not live, but remembered: forgetting it succeeds.
    EXPECT_EQ(WNetCancelConnection2A("LPT1", CONNECT_UPDATE_PROFILE, FALSE), 0u);
    EXPECT_TRUE(RememberedConnections().empty());
    // Once neither live nor remembered, the device reports ERROR_NOT_CONNECTED.
    EXPECT_EQ(WNetCancelConnection2A("LPT1", CONNECT_UPDATE_PROFILE, FALSE),
              static_cast<DWORD>(ERROR_NOT_CONNECTED));
}

TEST(NetConnections, SharesCanBeAddedAndThePasswordIsNeverJournaled) {
    TestMachine m("xp");
    // Unknown server until AddNetworkShare registers it. After that, another share on LAB fails as
    // an unknown share rather than an unknown path.
    EXPECT_EQ(Connect("LPT3", "\\\\LAB\\Plotter", 0), static_cast<DWORD>(ERROR_BAD_NETPATH));
    AddNetworkShare("\\\\LAB\\Plotter", ShareType::Printer);
    EXPECT_EQ(Connect("LPT3", "\\\\LAB\\Plotter", 0), 0u);
    EXPECT_EQ(Connect("LPT4", "\\\\LAB\\Other", 0), static_cast<DWORD>(ERROR_BAD_NET_NAME));

    const auto journal = ReadJournal(m.Get());
    // One entry per Connect call, failed ones included; the middle entry is the successful mapping
    // with result "0".
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[1].event, "WNetAddConnection2");
    EXPECT_EQ(journal[1].Get("device"), "LPT3");
    EXPECT_EQ(journal[1].Get("result"), "0");
    for (const auto& entry : journal) {
        for (const auto& [key, value] : entry.details) {
            // No detail of any entry may contain the password that Connect passes.
            EXPECT_EQ(value.find("secret"), std::string::npos) << key;
        }
    }
}
