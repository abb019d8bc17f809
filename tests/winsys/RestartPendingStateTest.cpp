// A program that restarts the machine without ever calling the computer-name or DHCP
// services itself (a tray program, a tool) must still make the pending names active and
// drop the live adapter state. This test program therefore sets that state up through the
// registry and the machine folder only: a direct call of those services here would link
// them in and hide the fault the test is for.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/common/TestMachine.h"
#include "tests/winsys/NetTestHelpers.h"
#include "winsys/WinReg.h"

using testing_support::TestMachine;

namespace {

const char* const kPending = "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName";
const char* const kActive = "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ActiveComputerName";
const char* const kTcpip = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";

TEST(RestartPendingStateTest, RestartAppliesPendingNamesAndDropsLiveAddresses) {
    TestMachine m("xp");
    net_test::ImportReg(
        std::string("[HKEY_LOCAL_MACHINE\\") + kPending +
        "]\r\n\"ComputerName\"=\"SALES7\"\r\n[HKEY_LOCAL_MACHINE\\" + kTcpip +
        "]\r\n\"NV Hostname\"=\"sales7\"\r\n\"NV Domain\"=\"sales.example.com\"\r\n");
    const std::filesystem::path live = m->StatePath("adapters-live.ini");
    testing_support::WriteFile(live,
                               "[{6E3F2C11-1111-4A11-9111-000000000001}]\r\n"
                               "IPAddress=172.16.0.9\r\nSubnetMask=255.255.0.0\r\n");
    ASSERT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kActive, "ComputerName"),
              std::string("WORKSTATION1"));

    net_test::Restart();

    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kActive, "ComputerName"),
              std::string("SALES7"));
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kTcpip, "Hostname"),
              std::string("sales7"));
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kTcpip, "Domain"),
              std::string("sales.example.com"));
    EXPECT_FALSE(std::filesystem::exists(live));
}

}  // namespace
