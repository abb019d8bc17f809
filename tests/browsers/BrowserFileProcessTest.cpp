// The browsers' files written by two programs at once, and a rewrite killed half-way:
// Netscape's prefs.js and Opera's opera6.ini.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/NavigatorPrefsLib.h"
#include "browsers/OperaLib.h"
#include "tests/browsers/OperaLibTestSupport.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestMachine.h"
#include "winsys/Ini.h"

namespace {

using browsers::NavigatorPrefsLib;
using browsers::OperaLib;
using opera_test::kAppDataIni;
using testing_support::ReadFile;

// Path of prefs.js as the test machine sees it; m_.HostPath maps it to the host file that the test
// writes and reads directly.
constexpr const char* kPrefs = "C:\\Netscape\\Users\\john\\prefs.js";

// One rewrite of prefs.js through the store: open for saving, one setting, close.
bool SavePref(const std::string& name, const std::string& value) {
    // A fresh store on each call, so every save reopens and rereads prefs.js rather than reusing
    // what an earlier call read.
    NavigatorPrefsLib prefs;
    prefs.OpenPrefsFile(kPrefs, true);
    prefs.SaveSettingStr(name, value);
    prefs.ClosePrefsFile();
    // Success means the store counted no failure in any of the open, save or close steps.
    return prefs.Failures() == 0;
}

class PrefsProcessTest : public ::testing::Test {
protected:
    // Seeds prefs.js with one setting, browser.startup.page = 1, which the first test expects to
    // survive every rewrite the two children make.
    void SetUp() override {
        testing_support::WriteFile(m_.HostPath(kPrefs),
                                   "// Mozilla User Preferences\r\n"
                                   "user_pref(\"browser.startup.page\", 1);\r\n");
    }
    testing_support::TestMachine m_{"xp"};
    testing_support::ScriptedMessageBox boxes_;
};

TEST_F(PrefsProcessTest, SettingsSavedByTwoProgramsAtOnceAllArrive) {
    // Each child does 60 separate open-save-close rounds, so the two children's rewrites
    // interleave many times; any setting lost to another process's rewrite shows up as a missing
    // key below.
    constexpr int kSettings = 60;
    // Builds one child body per prefix; the body stops and returns false at the first save that
    // reports a failure.
    const auto writer = [](const std::string& prefix) {
        return [prefix] {
            for (int i = 0; i < kSettings; ++i) {
                if (!SavePref(prefix + std::to_string(i), "v" + std::to_string(i))) {
                    return false;
                }
            }
            return true;
        };
    };

    // Each closure runs as its own program, so both children rewrite the same prefs.js at once.
    testing_support::RunInChildren({writer("first."), writer("second.")});

    NavigatorPrefsLib prefs;
    // Opened with false, only to read back what both children left.
    prefs.OpenPrefsFile(kPrefs, false);
    EXPECT_EQ(prefs.GetSetting("browser.startup.page"), "1");
    for (const char* prefix : {"first.", "second."}) {
        for (int i = 0; i < kSettings; ++i) {
            EXPECT_EQ(prefs.GetSetting(prefix + std::to_string(i)), "v" + std::to_string(i))
                << prefix << i;
        }
    }
}

TEST_F(PrefsProcessTest, ARewriteKilledHalfWayLeavesTheOldOrTheNewFile) {
    // The seed is made large (3u << 20 is 3,145,728, the size passed to LargeLines), so a kill can
    // land while the file is still being written.
    testing_support::WriteFile(
        m_.HostPath(kPrefs),
        "// Mozilla User Preferences\r\n" +
            testing_support::LargeLines("user_pref(\"large.", "\", \"", "\");", 3u << 20));
    // Odd i writes "old", even i writes "new"; the result is dropped because a killed run cannot
    // report one anyway.
    const auto rewrite = [](int i) { (void)SavePref("wendaro.flip", i % 2 ? "old" : "new"); };
    // Runs each rewrite once to completion, so the two whole file texts a killed rewrite may leave
    // are known exactly.
    rewrite(1);
    const std::string oldText = ReadFile(m_.HostPath(kPrefs));
    rewrite(0);
    const std::string newText = ReadFile(m_.HostPath(kPrefs));
    // Without two different texts the check below could not tell the old file from the new one.
    ASSERT_NE(oldText, newText);

    // Expects the file, after each killed rewrite, to equal one of the two recorded texts and
    // never a mix of both.
    testing_support::ExpectKilledRewritesLeaveOldOrNew(m_.HostPath(kPrefs), rewrite,
                                                       {oldText, newText});
}

// Opera's own lines around the keys the program writes, and keys another program writes.
class OperaProcessTest : public opera_test::OperaFixture {
protected:
    void SetUp() override {
        // Seeds Opera's file with a home page and an HTTP proxy on port 81; the test below expects
        // the port and the home page to outlast every apply.
        WriteIni(kAppDataIni,
                 "Opera Preferences version 2.0\n[User Prefs]\nHome URL=http://home.example/\n"
                 "[Proxy]\nHTTP Server=h.example:81\nUse HTTP=1\n");
    }
    // Marks the object and applies it with this HTTP proxy address.
    static bool ApplyAddress(OperaLib& opera, const std::string& address) {
        opera.HTTPAddress(address);
        return opera.ApplyConfiguration().Succeeded();
    }
};

TEST_F(OperaProcessTest, KeysOfAnotherProgramWrittenDuringAnApplyAllArrive) {
    // Number of keys the second child writes; the test expects each of them to arrive.
    constexpr int kKeys = 120;
    // The same file as a plain host path, for the direct profile-string writes of the second
    // child.
    const std::string file = Host(kAppDataIni).string();
    OperaLib opera;
    // Loaded once, before the children start; the first child reaches this object through its [&]
    // capture.
    opera.LoadConfiguration();

    testing_support::RunInChildren({
        [&] {
            // Fifteen applies, proxy0 through proxy14, so the last address written is
            // proxy14.example.
            for (int i = 0; i < 15; ++i) {
                if (!ApplyAddress(opera, "proxy" + std::to_string(i) + ".example")) {
                    return false;
                }
            }
            return true;
        },
        [&] {
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = "Key" + std::to_string(i);
                // Writes each key with a value equal to its name into a section Opera's own code
                // does not use, as another program would.
                if (!winsys::WritePrivateProfileStringA("Other Program", key.c_str(), key.c_str(),
                                                        file.c_str())) {
                    return false;
                }
            }
            return true;
        },
    });

    // The address comes from the last apply, while the port 81 is still the one from the seed.
    EXPECT_EQ(IniValue(kAppDataIni, "Proxy", "HTTP Server"), "proxy14.example:81");
    EXPECT_EQ(IniValue(kAppDataIni, "User Prefs", "Home URL"), "http://home.example/");
    // Exactly 120 keys: none lost, none duplicated by the concurrent rewrites.
    EXPECT_EQ(winsys::ini::Keys(file, "Other Program").size(), static_cast<std::size_t>(kKeys));
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = "Key" + std::to_string(i);
        EXPECT_EQ(IniValue(kAppDataIni, "Other Program", key.c_str()), key);
    }
}

TEST_F(OperaProcessTest, AnApplyKilledHalfWayLeavesTheOldOrTheNewFile) {
    // A large [Large] section (2u << 20 is 2,097,152, the size passed to LargeLines) comes before
    // [Proxy], so a kill can land in the middle of the rewrite.
    WriteIni(kAppDataIni, "[Large]\n" + testing_support::LargeLines("Key", "=", "", 2u << 20) +
                              "[Proxy]\nHTTP Server=h.example:81\n");
    OperaLib opera;
    opera.LoadConfiguration();
    // Same scheme as for prefs.js: odd i applies "old.example", even i "new.example", on the one
    // loaded object.
    const auto rewrite = [&](int i) {
        (void)ApplyAddress(opera, i % 2 ? "old.example" : "new.example");
    };
    rewrite(1);
    const std::string oldText = FileText(kAppDataIni);
    rewrite(0);
    const std::string newText = FileText(kAppDataIni);
    ASSERT_NE(oldText, newText);

    testing_support::ExpectKilledRewritesLeaveOldOrNew(Host(kAppDataIni), rewrite,
                                                       {oldText, newText});
}

}  // namespace
