/*
 * These tests check how ResetPC carries out a restart mode. The mode is taken from the argument,
 * or from the stored Options\Restart setting when the argument is empty. ResetPC then sends
 * ExitWindowsEx or SetSystemPowerState to the test machine, and the machine's journal records each
 * request. PowerRequests turns that journal into comparable text lines. The parameterized cases
 * cover each family, stored modes and rejected modes. The remaining tests cover a refused
 * privilege, the privilege itself and an unexpected error, which is logged and shown in a message
 * box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"
#include "winsys/Power.h"

using testing_support::ScriptedMessageBox;
using testing_support::TestMachine;

namespace {

// The power requests the machine received: "ExitWindowsEx flags=N result=R" or
// "SetSystemPowerState suspend=S force=F result=R".
std::vector<std::string> PowerRequests(winsys::Machine& machine) {
    // Other journal events are skipped, and requests keep the order in which they were made.
    std::vector<std::string> requests;
    for (const auto& entry : winsys::ReadJournal(machine)) {
        if (entry.event == "ExitWindowsEx") {
            requests.push_back("ExitWindowsEx flags=" + entry.Get("flags") +
                               " result=" + entry.Get("result"));
        } else if (entry.event == "SetSystemPowerState") {
            requests.push_back("SetSystemPowerState suspend=" + entry.Get("suspend") +
                               " force=" + entry.Get("force") + " result=" + entry.Get("result"));
        }
    }
    return requests;
}

struct ResetCase {
    const char* machine;
    const char* mode;
    const char* storedMode;  // Options\Restart, or null for none
    bool accepted;
    const char* modeAfter;
    std::vector<std::string> requests;
};

// gtest calls this to name a failing parameter. A null stored mode prints "(none)".
void PrintTo(const ResetCase& c, std::ostream* out) {
    *out << c.machine << " mode \"" << c.mode << "\" stored "
         << (c.storedMode != nullptr ? c.storedMode : "(none)");
}

class ResetPCTest : public testing::TestWithParam<ResetCase> {};

}  // namespace

// On the NT family each ExitWindowsEx mode adds 16, as in the EWX_REBOOT | EWX_FORCEIFHUNG call
// below. For example, reboot 2 becomes 18, power-off 8 becomes 24 and log-off 0 becomes 16. Mode 3
// suspends through SetSystemPowerState on every family.
TEST_P(ResetPCTest, CarriesOutTheModeWithTheFamilysForceFlag) {
    const ResetCase& c = GetParam();
    TestMachine m(c.machine);
    ScriptedMessageBox boxes;
    if (c.storedMode != nullptr) {
        ASSERT_TRUE(
            platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", c.storedMode));
    }
    std::string mode = c.mode;
    const std::int32_t result = platform::modUtilities::ResetPC(mode);
    EXPECT_EQ(result != 0, c.accepted);
    // mode is passed by reference and comes back as the mode used. An empty mode with stored "2"
    // becomes "2". An empty mode with nothing stored becomes "0" and is refused.
    EXPECT_EQ(mode, c.modeAfter);
    EXPECT_EQ(PowerRequests(m.Get()), c.requests);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    // The privilege is enabled on the NT family whatever the mode, "0" included.
    EXPECT_EQ(winsys::ShutdownPrivilegeEnabled(), m->IsNtFamily());
}

// A mode is refused with no request when it has a leading blank, is outside 1 to 4, or is a
// non-numeric stored value such as "reboot". A mode given in the argument wins over the stored
// one.
INSTANTIATE_TEST_SUITE_P(
    Modes, ResetPCTest,
    testing::Values(
        ResetCase{"95", "1", nullptr, true, "1", {"ExitWindowsEx flags=2 result=0"}},
        ResetCase{"98", "1", nullptr, true, "1", {"ExitWindowsEx flags=2 result=0"}},
        ResetCase{"98", "2", nullptr, true, "2", {"ExitWindowsEx flags=8 result=0"}},
        ResetCase{
            "95", "3", nullptr, true, "3", {"SetSystemPowerState suspend=1 force=0 result=0"}},
        ResetCase{"me", "4", nullptr, true, "4", {"ExitWindowsEx flags=0 result=0"}},
        ResetCase{"nt4", "1", nullptr, true, "1", {"ExitWindowsEx flags=18 result=0"}},
        ResetCase{"xp", "1", nullptr, true, "1", {"ExitWindowsEx flags=18 result=0"}},
        ResetCase{"xp", "2", nullptr, true, "2", {"ExitWindowsEx flags=24 result=0"}},
        ResetCase{
            "xp", "3", nullptr, true, "3", {"SetSystemPowerState suspend=1 force=0 result=0"}},
        ResetCase{"2003", "4", nullptr, true, "4", {"ExitWindowsEx flags=16 result=0"}},
        ResetCase{"xp", "0", nullptr, false, "0", {}}, ResetCase{"xp", "", nullptr, false, "0", {}},
        ResetCase{"95", "", "2", true, "2", {"ExitWindowsEx flags=8 result=0"}},
        ResetCase{"xp", "", "1", true, "1", {"ExitWindowsEx flags=18 result=0"}},
        ResetCase{"xp", "3", "1", true, "3", {"SetSystemPowerState suspend=1 force=0 result=0"}},
        ResetCase{"xp", " 1", nullptr, false, " 1", {}},
        ResetCase{"98", "5", nullptr, false, "5", {}},
        ResetCase{"xp", "", "reboot", false, "reboot", {}}));

// On this server a standard user cannot get the shutdown privilege, so each request fails with
// 1314, ERROR_PRIVILEGE_NOT_HELD. ResetPC returns 0 without a box. Log-off, flags 16, needs no
// privilege and succeeds.
TEST(ResetPC, ARefusedRequestGivesZeroWithoutAMessage) {
    // Users of a server may not shut it down: the privilege cannot be enabled.
    TestMachine m("2003");
    m->SetStandardUser(true);
    ScriptedMessageBox boxes;
    struct Case {
        const char* mode;
        std::string request;
    };
    const Case cases[] = {
        {"1", "ExitWindowsEx flags=18 result=1314"},
        {"2", "ExitWindowsEx flags=24 result=1314"},
        {"3", "SetSystemPowerState suspend=1 force=0 result=1314"},
    };
    for (const auto& c : cases) {
        std::string mode = c.mode;
        EXPECT_EQ(platform::modUtilities::ResetPC(mode), 0) << c.mode;
        // back() is the request this call made, since the journal keeps every earlier request.
        EXPECT_EQ(PowerRequests(m.Get()).back(), c.request);
    }
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    // Logging off needs no privilege.
    std::string logOff = "4";
    EXPECT_NE(platform::modUtilities::ResetPC(logOff), 0);
}

TEST(ResetPC, WithoutThePrivilegeTheNtFamilyRefuses) {
    TestMachine m("xp");
    // What ResetPC guards against: the same call without enabling the privilege first.
    EXPECT_FALSE(winsys::ExitWindowsEx(winsys::EWX_REBOOT | winsys::EWX_FORCEIFHUNG, 0));
    EXPECT_EQ(winsys::GetLastError(), static_cast<winsys::DWORD>(winsys::ERROR_PRIVILEGE_NOT_HELD));
    platform::modUtilities::EnableShutdownPrivilege();
    EXPECT_TRUE(winsys::ShutdownPrivilegeEnabled());
    EXPECT_TRUE(winsys::ExitWindowsEx(winsys::EWX_REBOOT | winsys::EWX_FORCEIFHUNG, 0));
}

// The hook throws during the restart. ResetPC must catch the exception, return 0, show one
// exclamation box titled "Wendaro" and log the exception text under ERROR.
TEST(ResetPC, AnUnexpectedErrorIsLoggedAndShown) {
    TestMachine m("xp");
    ScriptedMessageBox boxes;
    const int hook =
        winsys::AddRestartHook([](winsys::Machine&) { throw std::runtime_error("disk gone"); });
    std::string mode = "1";
    const std::int32_t result = platform::modUtilities::ResetPC(mode);
    // The hook is removed right after the call, before the ASSERT_EQ below can end the test early.
    winsys::RemoveRestartHook(hook);

    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt, "Error occurred while attempting to reset PC.");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbExclamation);
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
    EXPECT_NE(std::ranges::count(testing_support::LogTexts(m, "ERROR"),
                                 std::string("modAPI:ResetPC - disk gone")),
              0);
}
