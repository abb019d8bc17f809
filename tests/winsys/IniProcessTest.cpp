// Private-profile writes by two programs at once, and a write killed half-way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/ChildProcess.h"
#include "tests/common/TestMachine.h"
#include "winsys/Ini.h"

namespace {

using testing_support::TempDir;

TEST(IniProcessTest, KeysWrittenByTwoProgramsAtOnceAllArrive) {
    testing_support::TestMachine m("xp");
    TempDir dir;
    const std::string file = (dir.Path() / "shared.wdo").string();
    // Each writer adds 150 distinct keys, so both together must leave 2 × 150 = 300 keys.
    constexpr int kKeys = 150;
    const auto writer = [&](const std::string& prefix) {
        // The closure copies file and prefix, so it owns its strings when RunInChildren runs it.
        return [file, prefix] {
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = prefix + std::to_string(i);
                if (!winsys::WritePrivateProfileStringA("Shared", key.c_str(), key.c_str(),
                                                        file.c_str())) {
                    // The first failed write stops this writer and reports false.
                    return false;
                }
            }
            return true;
        };
    };

    testing_support::RunInChildren({writer("first"), writer("second")});

    const auto keys = winsys::ini::Keys(file, "Shared");
    EXPECT_EQ(keys.size(), 2u * kKeys);
    for (const char* prefix : {"first", "second"}) {
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = prefix + std::to_string(i);
            // Each value equals its key (for example "second42"), so a value landing under the
            // other writer's key also fails.
            EXPECT_EQ(winsys::ini::Read(file, "Shared", key), key);
        }
    }
}

TEST(IniProcessTest, AWriteKilledHalfWayLeavesTheOldOrTheNewFile) {
    testing_support::TestMachine m("xp");
    TempDir dir;
    const auto file = dir.Path() / "large.ini";
    // 6u << 20 asks for 6,291,456 bytes of key lines, with [Flip] after them.
    const std::string body =
        "[Large]\r\n" + testing_support::LargeLines("key", "=", "", 6u << 20) + "[Flip]\r\n";
    // A killed rewrite may leave only one of these two whole files, with nothing truncated or
    // mixed.
    const std::vector<std::string> valid = {body + "value=old\r\n", body + "value=new\r\n"};
    testing_support::WriteFile(file, valid[0]);

    testing_support::ExpectKilledRewritesLeaveOldOrNew(
        file,
        [&](int i) {
            (void)winsys::WritePrivateProfileStringA("Flip", "value", i % 2 ? "old" : "new",
                                                     file.c_str());
        },
        valid);
}

}  // namespace
