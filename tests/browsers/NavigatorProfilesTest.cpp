// Finding the Netscape user profiles: the machine-wide 4.x user, the Windows user's 4.x
// users, the Mozilla profile registry, the warning and the fall-back, and a search that an
// error ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browsers/NavigatorLib.h"
#include "platform/MessageBox.h"
#include "platform/modUtilities.h"
#include "tests/browsers/NavigatorTestSupport.h"
#include "tests/common/TestMachine.h"

namespace {

using browsers::NavigatorLib;
using ns_test::Items;
using testing_support::RegDatEntry;
using testing_support::RegDatKey;
using Names = std::vector<std::string>;

// A prefs.js whose home page names the profile, so that a test sees which file was read.
std::string HomePrefs(const std::string& name) {
    return ns_test::PrefsText({"// prefs of " + name,
                               "user_pref(\"browser.startup.homepage\", \"http://" + name + "/\");",
                               "// end"});
}

// Selects a profile by name, then reads its home page, which shows which prefs.js the selection
// loaded. When the selection reads no file, the page of the profile loaded before is returned, as
// the B case below relies on.
std::string HomePageOf(NavigatorLib& lib, const std::string& profile) {
    lib.CurrentProfile(profile);
    return lib.DefaultHomePage();
}

// Each test gets a fresh machine named "xphome". boxes gives the message boxes shown through
// ShownBoxes. warning counts the warnings raised by every NavigatorLib it is handed to.
class NavigatorProfiles : public ::testing::Test {
protected:
    testing_support::TestMachine m{"xphome"};
    testing_support::ScriptedMessageBox boxes;
    ns_test::ScriptedWarning warning;
};

// The machine-wide user alice has a prefs.js, so she is the only profile. The biff user bob and
// the Mozilla profile "default" both have readable files, yet neither is listed, no debug search
// line is logged, and no warning or message box appears.
TEST_F(NavigatorProfiles, MachineWideUserWithPrefsIsTheOnlyProfile) {
    ns_test::SetMachineUser("alice", "C:\\NS\\alice");
    ns_test::WriteMachineFile("C:\\NS\\alice\\prefs.js", HomePrefs("alice"));
    // Sources that are searched only while nothing has been found.
    ns_test::SetBiffCurrentUser("bob");
    ns_test::AddBiffUser("bob", "C:\\B\\mail\\popstate.dat");
    ns_test::WriteMachineFile("C:\\B\\prefs.js", HomePrefs("bob"));
    ns_test::WriteMozillaRegistry({{"default", {}, {}}});
    ns_test::AddSaltedProfile("default", HomePrefs("default"));

    NavigatorLib lib(&warning);
    // A list holding only alice shows that the later sources were never consulted.
    EXPECT_EQ(Items(lib.ProfileList()), Names{"alice"});
    EXPECT_EQ(lib.CurrentProfile(), "alice");
    EXPECT_EQ(warning.Count(), 0);
    // Building the object and finding profiles do not mark the configuration as modified.
    EXPECT_FALSE(lib.IsModified());
    EXPECT_TRUE(ns_test::LogTexts(m, "Debug", "NavigatorLib - Searching for Prefs").empty());
    EXPECT_EQ(HomePageOf(lib, "alice"), "http://alice/");
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// Without C:\NS\alice\prefs.js, alice is not listed and the biff user bob is found instead. The
// machine-wide user ends the search only when its prefs file exists.
TEST_F(NavigatorProfiles, MachineWideUserWithoutPrefsLetsTheSearchGoOn) {
    ns_test::SetMachineUser("alice", "C:\\NS\\alice");
    ns_test::SetBiffCurrentUser("bob");
    ns_test::AddBiffUser("bob", "C:\\B\\mail\\popstate.dat");
    ns_test::WriteMachineFile("C:\\B\\prefs.js", HomePrefs("bob"));

    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), Names{"bob"});
    EXPECT_EQ(lib.CurrentProfile(), "bob");
    EXPECT_EQ(warning.Count(), 0);
    EXPECT_EQ(HomePageOf(lib, "bob"), "http://bob/");
}

// Where the profile folder of the biff user "John Smith" is looked for.
struct BiffCase {
    // Suffix that the instantiation's name generator gives to each test.
    const char* name;
    const char* popstatePath;  // "" for none
    const char* installDir;    // "" for none
    const char* prefsFile;     // the file created ("" for none)
    // True expects John Smith listed and prefsFile read. False expects an empty list and exactly
    // one warning.
    bool found;
};

// Parameterised form of the fixture, so each BiffCase runs on its own fresh machine.
class NavigatorBiffUser : public NavigatorProfiles,
                          public ::testing::WithParamInterface<BiffCase> {};

// Makes John Smith the current biff user with the case's popstate path. The install directory and
// the prefs file are set up only when their texts are non-empty. The outcome is then checked
// against found.
TEST_P(NavigatorBiffUser, FindsThePrefsFileWhereTheKeysPoint) {
    const BiffCase& c = GetParam();
    ns_test::SetBiffCurrentUser("John Smith");
    ns_test::AddBiffUser("John Smith", c.popstatePath);
    // An empty installDir leaves the install directory unset rather than set to "".
    if (*c.installDir != '\0') {
        ns_test::SetInstallDirectory(c.installDir);
    }
    if (*c.prefsFile != '\0') {
        ns_test::WriteMachineFile(c.prefsFile, HomePrefs("john"));
    }

    NavigatorLib lib(&warning);
    // CurrentProfile is John Smith whether or not his file was found. Only the list and the
    // warning count differ.
    EXPECT_EQ(lib.CurrentProfile(), "John Smith");
    if (c.found) {
        EXPECT_EQ(Items(lib.ProfileList()), Names{"John Smith"});
        EXPECT_EQ(warning.Count(), 0);
        EXPECT_EQ(HomePageOf(lib, "John Smith"), "http://john/");
    } else {
        EXPECT_EQ(Items(lib.ProfileList()), Names{});
        EXPECT_EQ(warning.Count(), 1);
    }
}

// With popstate "C:\Mail Store\John\Mail\Popstate.dat", the prefs.js is found in "C:\mail
// store\john", the folder above Mail, despite the different letter case. Failing that, it is found
// at "Netscape\Users\john_smith" on the install directory's drive, or under Program Files. In
// these paths the name is lowercased and its blank becomes an underscore.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorBiffUser,
    ::testing::Values(
        BiffCase{"PopstatePath", "C:\\Mail Store\\John\\Mail\\Popstate.dat", "",
                 "C:\\mail store\\john\\prefs.js", true},
        BiffCase{"InstallDirectoryDrive", "C:\\Nowhere\\mail\\popstate.dat",
                 "C:\\Apps\\Communicator", "C:\\Netscape\\Users\\john_smith\\prefs.js", true},
        BiffCase{"ProgramFilesOfTheWindowsDrive", "C:\\Nowhere\\mail\\popstate.dat",
                 "C:\\Apps\\Communicator",
                 "C:\\Program Files\\Netscape\\Users\\john_smith\\prefs.js", true},
        BiffCase{"NoFileAnywhere", "C:\\Nowhere\\mail\\popstate.dat", "C:\\Apps", "", false},
        // Paths without a folder part must not pick up a prefs.js from the current folder.
        BiffCase{"PopstateWithoutMailFolder", "C:\\Elsewhere\\popstate.dat", "", "C:\\prefs.js",
                 false},
        BiffCase{"InstallDirectoryWithoutDrive", "", "Communicator",
                 "C:\\Netscape\\Users\\john_smith\\prefs.js", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only A's prefs.js exists. A is current and found, so the Mozilla profile is not searched and B
// is not listed. Selecting B then reads no file, rather than reading A's path under B's name.
TEST_F(NavigatorProfiles, BiffUserWithoutAFileIsNotGivenAnotherUsersPath) {
    ns_test::SetBiffCurrentUser("A");
    ns_test::AddBiffUser("A", "C:\\A\\mail\\popstate.dat");
    ns_test::AddBiffUser("B", "C:\\B\\mail\\popstate.dat");
    ns_test::WriteMachineFile("C:\\A\\prefs.js", HomePrefs("a"));
    // The current user was found, so the Mozilla profiles are not searched.
    ns_test::WriteMozillaRegistry({{"moz", {}, {}}});
    ns_test::AddSaltedProfile("moz", HomePrefs("moz"));

    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), (Names{"A"}));
    EXPECT_EQ(lib.CurrentProfile(), "A");
    EXPECT_EQ(warning.Count(), 0);
    EXPECT_EQ(HomePageOf(lib, "A"), "http://a/");
    // B has no path: selecting it reads nothing, so the settings stay as they were.
    EXPECT_EQ(HomePageOf(lib, "B"), "http://a/");
}

// The imported key gives B a biff entry with no values. B's prefs.js under Program Files is
// therefore not used, and B stays out of the list.
TEST_F(NavigatorProfiles, BiffUserWithoutDefaultServerIsPassedOver) {
    ns_test::SetBiffCurrentUser("A");
    ns_test::AddBiffUser("A", "C:\\A\\mail\\popstate.dat");
    ns_test::WriteMachineFile("C:\\A\\prefs.js", HomePrefs("a"));
    // B has a profile folder in Program Files but no default server to start from.
    ns_test::ImportReg(
        "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\biff\\users\\B]\n");
    ns_test::WriteMachineFile("C:\\Program Files\\Netscape\\Users\\b\\prefs.js", HomePrefs("b"));

    NavigatorLib lib(&warning);
    // B's entry adds nothing to the list: A alone is listed.
    EXPECT_EQ(Items(lib.ProfileList()), Names{"A"});
    // The last user whose server could be read was found: the search ends here.
    EXPECT_TRUE(ns_test::LogTexts(m, "Debug", "NavigatorLib - Searching for Prefs").empty());
    EXPECT_EQ(warning.Count(), 0);
}

// B, the last biff user, has a popstate path but no prefs.js. Because A is current and found, no
// further search line is logged and no warning is raised.
TEST_F(NavigatorProfiles, CurrentBiffUserFoundNeedsNoWarningWhenTheLastUserWasNot) {
    ns_test::SetBiffCurrentUser("A");
    ns_test::AddBiffUser("A", "C:\\A\\mail\\popstate.dat");
    ns_test::AddBiffUser("B", "C:\\B\\mail\\popstate.dat");
    ns_test::WriteMachineFile("C:\\A\\prefs.js", HomePrefs("a"));

    NavigatorLib lib(&warning);
    // A found current user settles the search, whatever became of the last user.
    EXPECT_TRUE(ns_test::LogTexts(m, "Debug", "NavigatorLib - Searching for Prefs: ").empty());
    EXPECT_EQ(warning.Count(), 0);
    EXPECT_EQ(lib.CurrentProfile(), "A");
    EXPECT_EQ(HomePageOf(lib, "A"), "http://a/");
}

// The current biff user is not found but another one is: no file was settled on.
struct FallBackCase {
    const char* setting;  // Options\NavigatorWarning; null: absent
    // Warnings expected: one when the setting is absent or "0", none when it is "1".
    int warnings;
};

class NavigatorFallBack : public NavigatorProfiles,
                          public ::testing::WithParamInterface<FallBackCase> {};

// Carl, the current user, has no prefs.js, while Zed has one. Zed becomes the only and the current
// profile. The warning appears unless Options\NavigatorWarning holds "1".
TEST_P(NavigatorFallBack, WarnsUnlessSwitchedOffThenTakesTheFirstProfile) {
    if (GetParam().setting != nullptr) {
        // The setting must be saved before the constructor runs, because the warning is raised
        // while the object is being built.
        ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "NavigatorWarning",
                                                           GetParam().setting));
    }
    ns_test::SetBiffCurrentUser("Carl");
    ns_test::AddBiffUser("Carl", "C:\\Carl\\mail\\popstate.dat");
    ns_test::AddBiffUser("Zed", "C:\\Zed\\mail\\popstate.dat");
    ns_test::WriteMachineFile("C:\\Zed\\prefs.js", HomePrefs("zed"));

    NavigatorLib lib(&warning);
    EXPECT_EQ(warning.Count(), GetParam().warnings);
    EXPECT_EQ(Items(lib.ProfileList()), Names{"Zed"});
    EXPECT_EQ(lib.CurrentProfile(), "Zed");
    EXPECT_EQ(lib.DefaultHomePage(), "");  // nothing is read before LoadConfiguration
    // Only LoadConfiguration reads Zed's prefs.js, so the home page appears after this call.
    lib.LoadConfiguration();
    EXPECT_EQ(lib.DefaultHomePage(), "http://zed/");
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigatorFallBack,
                         ::testing::Values(FallBackCase{nullptr, 1}, FallBackCase{"0", 1},
                                           FallBackCase{"1", 0}));

// The current user's name differs from the biff key only in letter case. John Smith is found,
// listed and made current, but not as the current user, so one warning is still raised.
TEST_F(NavigatorProfiles, BiffCurrentUserIsComparedWithExactCase) {
    ns_test::SetBiffCurrentUser("john smith");
    ns_test::AddBiffUser("John Smith", "C:\\J\\mail\\popstate.dat");
    ns_test::WriteMachineFile("C:\\J\\prefs.js", HomePrefs("john"));

    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), Names{"John Smith"});
    // The user was found, but not as the current one: no file was settled on.
    EXPECT_EQ(warning.Count(), 1);
    EXPECT_EQ(lib.CurrentProfile(), "John Smith");
}

// The current user has no biff entry and there is no other source. The name stays as
// CurrentProfile, the list is empty, and one warning is raised.
TEST_F(NavigatorProfiles, BiffUserThatIsNeverFoundStaysCurrent) {
    ns_test::SetBiffCurrentUser("Ghost");
    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), Names{});
    EXPECT_EQ(lib.CurrentProfile(), "Ghost");
    EXPECT_EQ(warning.Count(), 1);
}

// The current biff user is empty. A is not listed although A's prefs.js exists, and the Mozilla
// profile "default" is listed and made current without a warning.
TEST_F(NavigatorProfiles, EmptyBiffUserLeavesTheChoiceToTheMozillaProfiles) {
    ns_test::SetBiffCurrentUser("");
    ns_test::AddBiffUser("A", "C:\\A\\mail\\popstate.dat");
    ns_test::WriteMachineFile("C:\\A\\prefs.js", HomePrefs("a"));
    ns_test::WriteMozillaRegistry({{"default", {}, {}}});
    ns_test::AddSaltedProfile("default", HomePrefs("default"));

    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), Names{"default"});
    EXPECT_EQ(lib.CurrentProfile(), "default");
    EXPECT_EQ(warning.Count(), 0);
}

// With no source at all, both values are empty and the debug log holds "Prefs file not found". The
// warning goes through the warning object, not through a message box.
TEST_F(NavigatorProfiles, NothingFoundAnywhereWarnsWithEmptyLists) {
    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), Names{});
    EXPECT_EQ(lib.CurrentProfile(), "");
    EXPECT_EQ(warning.Count(), 1);
    EXPECT_NE(std::ranges::count(ns_test::LogTexts(m, "Debug"),
                                 std::string("NavigatorLib - Prefs file not found")),
              0);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// The first object's warning is answered with the ticking ScriptedWarning, which stores the
// NavigatorWarning setting. The second object therefore raises no warning. After the setting is
// deleted, the third object warns again.
TEST_F(NavigatorProfiles, TickedWarningStaysAwayUntilTheSettingIsCleared) {
    ns_test::ScriptedWarning ticking(true, true);
    { NavigatorLib first(&ticking); }
    EXPECT_EQ(ticking.Count(), 1);
    { NavigatorLib second(&warning); }
    EXPECT_EQ(warning.Count(), 0);
    platform::modUtilities::DeleteRegSetting("Wendaro", "Options", "NavigatorWarning");
    { NavigatorLib third(&warning); }
    EXPECT_EQ(warning.Count(), 1);
}

// "work" has a salted folder holding only a readme, so its name is logged but it is not listed.
// "default" has a prefs.js and becomes the only and the current profile.
TEST_F(NavigatorProfiles, MozillaProfileNeedsASaltedFolderWithPrefs) {
    ns_test::WriteMozillaRegistry({{"default", {}, {}}, {"work", {}, {}}});
    ns_test::AddSaltedProfile("default", HomePrefs("default"));
    ns_test::WriteMachineFile(ns_test::AppData() + "\\Mozilla\\Profiles\\work\\w.slt\\readme.txt",
                              "no prefs here");

    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), Names{"default"});
    EXPECT_EQ(lib.CurrentProfile(), "default");
    EXPECT_EQ(warning.Count(), 0);
    EXPECT_NE(std::ranges::count(ns_test::LogTexts(m, "Debug"),
                                 std::string("NavigatorLib - Profile Name: work")),
              0);
    EXPECT_EQ(HomePageOf(lib, "default"), "http://default/");
}

// Only a1.slt, the first salted folder, is tried. It has no prefs.js, so the profile is left out
// even though b2.slt holds one.
TEST_F(NavigatorProfiles, OnlyTheFirstSaltedFolderIsTried) {
    ns_test::WriteMozillaRegistry({{"default", {}, {}}});
    const std::string folder = ns_test::AppData() + "\\Mozilla\\Profiles\\default\\";
    ns_test::WriteMachineFile(folder + "a1.slt\\readme.txt", "no prefs here");
    ns_test::WriteMachineFile(folder + "b2.slt\\prefs.js", HomePrefs("second"));

    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), Names{});
    EXPECT_EQ(lib.CurrentProfile(), "");
    EXPECT_EQ(warning.Count(), 0);  // the registry file counts as the file settled on
}

// A registry whose only profile has no folder still ends the search quietly: empty list, empty
// current profile, no warning.
TEST_F(NavigatorProfiles, RegistryFileWithoutUsableProfilesCountsAsFound) {
    ns_test::WriteMozillaRegistry({{"default", {}, {}}});
    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), Names{});
    EXPECT_EQ(lib.CurrentProfile(), "");
    EXPECT_EQ(warning.Count(), 0);
}

// A directory entry is taken as the profile folder without being checked. P1's C:\P1 has no
// prefs.js, yet P1 is listed and made current. nodir has neither a directory entry nor a salted
// folder, so it is dropped. withdir reads C:\W\prefs.js.
TEST_F(NavigatorProfiles, DirectoryEntryGivesTheFolderWithoutTestingIt) {
    ns_test::WriteMozillaRegistry({{"P1", {{"directory", "C:\\P1"}}, {}},
                                   {"nodir", {{"migrated", "yes"}}, {}},
                                   {"withdir", {{"directory", "C:\\W"}}, {}}});
    ns_test::WriteMachineFile("C:\\W\\prefs.js", HomePrefs("w"));

    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), (Names{"P1", "withdir"}));
    EXPECT_EQ(lib.CurrentProfile(), "P1");
    EXPECT_NE(std::ranges::count(ns_test::LogTexts(m, "Debug"),
                                 std::string("NavigatorLib - Profile Folder: C:\\P1\\prefs.js")),
              0);
    EXPECT_NE(std::ranges::count(ns_test::LogTexts(m, "Debug"),
                                 std::string("NavigatorLib - Profile Folder: C:\\W\\prefs.js")),
              0);
    EXPECT_EQ(HomePageOf(lib, "withdir"), "http://w/");
}

// The second argument adds a plain value, CurrentProfile, to the Profiles key. It is logged under
// a profile name line but never becomes a profile.
TEST_F(NavigatorProfiles, PlainEntryOfTheProfilesKeyIsNoProfile) {
    ns_test::WriteMozillaRegistry({{"default", {}, {}}}, {{"CurrentProfile", "default"}});
    ns_test::AddSaltedProfile("default", HomePrefs("default"));

    NavigatorLib lib(&warning);
    EXPECT_NE(std::ranges::count(ns_test::LogTexts(m, "Debug"),
                                 std::string("NavigatorLib - Profile Name: CurrentProfile")),
              0);
    EXPECT_EQ(Items(lib.ProfileList()), Names{"default"});
    EXPECT_EQ(lib.CurrentProfile(), "default");
}

// "..\Outside" and ".." would leave the Profiles folder. Salted folders with prefs.js are written
// where each would lead, yet neither name is listed. No warning is raised, since the registry file
// itself was found.
TEST_F(NavigatorProfiles, NameThatLeavesTheProfilesFolderIsNotSearched) {
    ns_test::WriteMozillaRegistry({{"..\\Outside", {}, {}}, {"..", {}, {}}});
    // Both would lead to salted folders with a prefs.js if they were taken as folder names.
    ns_test::WriteMachineFile(ns_test::AppData() + "\\Mozilla\\Outside\\o.slt\\prefs.js",
                              HomePrefs("outside"));
    ns_test::WriteMachineFile(ns_test::AppData() + "\\Mozilla\\up.slt\\prefs.js", HomePrefs("up"));

    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), Names{});
    EXPECT_EQ(warning.Count(), 0);
}

// Writes 250 profiles, each with a directory entry, and builds the expected names in the same
// order. All of them must come back, with profile0 current and no box shown.
TEST_F(NavigatorProfiles, LongRegistryRenderingStillListsEveryProfile) {
    std::vector<RegDatKey> profiles;
    Names expected;
    // Far more than 32,767 characters of rendering.
    const std::string folder = ns_test::AppData() + "\\Mozilla\\Profiles\\";
    for (int i = 0; i < 250; ++i) {
        const std::string name = "profile" + std::to_string(i);
        // The long directory path repeated 250 times makes the registry's rendering far longer
        // than 32,767 characters.
        profiles.push_back({name, {{"directory", folder + name + "\\0123456789abcdef.slt"}}, {}});
        expected.push_back(name);
    }
    ns_test::WriteMozillaRegistry(profiles);

    NavigatorLib lib(&warning);
    EXPECT_EQ(Items(lib.ProfileList()), expected);
    EXPECT_EQ(lib.CurrentProfile(), "profile0");
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// Traces the debug log of a successful Mozilla search from construction to destruction.
TEST_F(NavigatorProfiles, TracesTheMozillaSearchStepByStep) {
    ns_test::WriteMozillaRegistry({{"default", {}, {}}});
    const std::string prefs = ns_test::AddSaltedProfile("default", HomePrefs("default"));
    const std::string registry = ns_test::AppData() + "\\Mozilla\\registry.dat";
    { NavigatorLib lib(&warning); }

    std::vector<std::string> ours;
    for (const auto& text : ns_test::LogTexts(m, "Debug")) {
        // rfind with position 0 is a starts-with test, so only the library's own lines are kept.
        if (text.rfind("NavigatorLib - ", 0) == 0) {
            // When a line has no '<', find returns npos and substr keeps the whole line.
            ours.push_back(text.substr(0, text.find('<')));  // the XML spans several lines
        }
    }
    // The exact sequence is: the registry is searched and found, loaded, converted to XML, and the
    // profile data and name are logged. No line mentions the profile's own prefs.js.
    const Names expected = {"NavigatorLib - Class_Initialize",
                            "NavigatorLib - Searching for Prefs: " + registry,
                            "NavigatorLib - Prefs file found: " + registry,
                            "NavigatorLib - Load Prefs file",
                            "NavigatorLib - Convert Prefs file to XML...",
                            "NavigatorLib - Prefs XML: ",
                            "NavigatorLib - Profile Data: ",
                            "NavigatorLib - Profile Name: default",
                            "NavigatorLib - Class_Terminate"};
    EXPECT_EQ(ours, expected);
}

// Errors end the search: logged, shown, and the object stays usable.
struct ErrorCase {
    // Suffix that the name generator gives to each test.
    const char* name;
    // Sets up the machine before the library is built.
    void (*arrange)();
    // Text expected after "NavigatorLib:Initialize - " in the ERROR log and after "Error: " in the
    // box.
    const char* description;
    // Profiles still listed once the error has ended the search.
    Names profiles;
};

class NavigatorSearchError : public NavigatorProfiles,
                             public ::testing::WithParamInterface<ErrorCase> {};

// An error during construction is logged once as ERROR and shown once in an exclamation box titled
// Wendaro. It skips the warning, yet the object still answers ProfileList, IsModified and
// LoadConfiguration.
TEST_P(NavigatorSearchError, EndsTheSearchWithAMessage) {
    GetParam().arrange();
    NavigatorLib lib(&warning);

    const std::string description = GetParam().description;
    const auto errors = ns_test::LogTexts(m, "ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "NavigatorLib:Initialize - " + description);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt, "Error: " + description);
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbExclamation);
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
    EXPECT_EQ(warning.Count(), 0);  // the warning is one of the steps skipped
    EXPECT_EQ(Items(lib.ProfileList()), GetParam().profiles);
    EXPECT_FALSE(lib.IsModified());
    lib.LoadConfiguration();  // the preference-file store exists
    // LoadConfiguration after the failed search adds no second ERROR line.
    EXPECT_EQ(ns_test::LogTexts(m, "ERROR").size(), 1u);
}

// The first case writes a registry.dat that is not a profile registry; its description carries the
// test machine's AppData path. The second case gives the machine user a path with < and >, which
// fails with "Bad file name or number".
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorSearchError,
    ::testing::Values(
        ErrorCase{"NotAProfileRegistry",
                  [] {
                      ns_test::WriteMachineFile(ns_test::AppData() + "\\Mozilla\\registry.dat",
                                                "not a registry");
                  },
                  "The Mozilla profile registry C:\\Documents and Settings\\jsmith\\Application "
                  "Data\\Mozilla\\registry.dat cannot be read: Not a profile registry (wrong "
                  "magic number)",
                  Names{}},
        ErrorCase{"PathWithForbiddenCharacters",
                  [] { ns_test::SetMachineUser("alice", "C:\\NS\\<alice>"); },
                  "Bad file name or number", Names{}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
