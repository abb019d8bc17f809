// The profile document: its parts by operating system and browser versions, and applying
// it with the question about open browser windows and the add-ins' answers.

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "app/IAddIn.h"
#include "app/clsWdoConfig.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/clsNetConfig2K.h"
#include "netconfig/clsNetConfig9x.h"
#include "netconfig/clsNetConfigNT.h"
#include "platform/MessageBox.h"
#include "platform/modUtilities.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/WinUser.h"

namespace {

using app::clsWdoConfig;
using app::SystemFacts;
using app_testing::FakeAddIn;

// --- Construction ---------------------------------------------------------------------

struct TagCase {
    // Name handed to TestMachine to build the simulated machine. The tag below is set apart from
    // it, so a case can pair an XP machine with a tag that is refused.
    const char* templateName;
    // Copied into SystemFacts::osTag, which alone chooses the network part. The cases show the
    // match is exact: "XP" is taken, while "xp" and " XP" are refused.
    const char* tag;
    const char* expected;  // the network class, or nullptr: unsupported
};

class DocumentTagTest : public ::testing::TestWithParam<TagCase> {};

// Builds a document from facts that hold only the tag. A supported tag picks a network part,
// checked by its dynamic type. Any other tag makes the constructor throw after showing one
// information box.
TEST_P(DocumentTagTest, ChoosesTheNetworkPartByTag) {
    const TagCase& tagCase = GetParam();
    testing_support::TestMachine machine(tagCase.templateName);
    testing_support::ScriptedMessageBox boxes;
    SystemFacts facts;
    facts.osTag = tagCase.tag;
    if (tagCase.expected == nullptr) {
        // The document is declared inside EXPECT_THROW so the throwing constructor runs there. The
        // box is shown before the throw, which is why it can be counted afterwards.
        EXPECT_THROW(clsWdoConfig document(facts), app::UnsupportedSystem);
        ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
        EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
                  "Only Windows 95, 98, ME, NT, 2000, XP, and 2003 Server are supported at this "
                  "time.");
        EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbInformation);
        EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
        return;
    }
    // XP and 2003 share the 2K class and NT4 has its own; the last branch covers the single 9x
    // case.
    clsWdoConfig document(facts);
    netconfig::INetConfig* part = document.GetNetConfig().get();
    const std::string expected = tagCase.expected;
    if (expected == "2K") {
        EXPECT_NE(dynamic_cast<netconfig::clsNetConfig2K*>(part), nullptr);
    } else if (expected == "NT") {
        EXPECT_NE(dynamic_cast<netconfig::clsNetConfigNT*>(part), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<netconfig::clsNetConfig9x*>(part), nullptr);
    }
    // A supported system shows no box, and a document built without a file has an empty ConfFile.
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_TRUE(document.ConfFile().empty());
}

// The last three cases are the refused tags: empty, lower case and a leading blank. The naming
// lambda yields case0 to case7, because gtest needs identifier-like names and the struct has no
// name field.
INSTANTIATE_TEST_SUITE_P(Tags, DocumentTagTest,
                         ::testing::Values(TagCase{"2000", "2K", "2K"}, TagCase{"xp", "XP", "2K"},
                                           TagCase{"2003", "2003", "2K"},
                                           TagCase{"nt4", "NT", "NT"}, TagCase{"98", "9x", "9x"},
                                           TagCase{"xp", "", nullptr}, TagCase{"xp", "xp", nullptr},
                                           TagCase{"xp", " XP", nullptr}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Installed version of each browser as a float, and whether the document must count that browser
// as installed.
struct VersionCase {
    float ie, nn, opera;
    bool ieInstalled, nnInstalled, operaInstalled;
};

class DocumentVersionTest : public ::testing::TestWithParam<VersionCase> {};

// From the cases, each browser counts only when its version is strictly above 3.0, 4.0 and 7.0 for
// IE, NN and Opera respectively. Exactly those values give false, 3.01, 4.08 and 7.1 give true,
// and 0.0 gives false.
TEST_P(DocumentVersionTest, ABrowserCountsOnlyAboveItsFirstVersion) {
    const VersionCase& versions = GetParam();
    testing_support::TestMachine machine("xp");
    testing_support::ScriptedMessageBox boxes;
    // Braced in the order osTag, IE, NN, Opera, as this test fills SystemFacts.
    SystemFacts facts{"XP", versions.ie, versions.nn, versions.opera};
    clsWdoConfig document(facts);
    EXPECT_EQ(document.IEInstalled(), versions.ieInstalled);
    EXPECT_EQ(document.NNInstalled(), versions.nnInstalled);
    EXPECT_EQ(document.OperaInstalled(), versions.operaInstalled);
    // A browser's part exists only when that browser counts as installed, so every caller of these
    // getters must handle nullptr.
    EXPECT_EQ(document.GetIEConfig() != nullptr, versions.ieInstalled);
    EXPECT_EQ(document.GetNNConfig() != nullptr, versions.nnInstalled);
    EXPECT_EQ(document.GetOperaConfig() != nullptr, versions.operaInstalled);
    // The four apply flags start true whatever is installed; they are not tied to the parts.
    EXPECT_TRUE(document.ApplyGeneral() && document.ApplyIE() && document.ApplyNN() &&
                document.ApplyOpera());
}

INSTANTIATE_TEST_SUITE_P(Versions, DocumentVersionTest,
                         ::testing::Values(VersionCase{3.0F, 4.0F, 7.0F, false, false, false},
                                           VersionCase{3.01F, 4.08F, 7.1F, true, true, true},
                                           VersionCase{6.0F, 0.0F, 7.5F, true, false, true},
                                           VersionCase{0.0F, 7.0F, 0.0F, false, true, false}));

TEST(ProfileDocument, CommentsLoseTheirOuterBlanks) {
    testing_support::TestMachine machine("xp");
    clsWdoConfig document;
    // The setter trims the outer blanks only; the inner space survives.
    document.Comments("  office network  ");
    EXPECT_EQ(document.Comments(), "office network");
}

// --- Applying -------------------------------------------------------------------------

// A document on XP with all three browsers, whose close wait gives up at once.
class DocumentApplyTest : public ::testing::Test {
protected:
    // Saves the process-wide close wait, then shortens it to a 50 ms limit polled every 1 ms, so a
    // window that never closes fails fast. The document is made after this and after machine_, the
    // first member, so it sees the XP machine.
    DocumentApplyTest() {
        saved_ = platform::modUtilities::GetWindowCloseWait();
        platform::modUtilities::WindowCloseWait quick = saved_;
        quick.limit = std::chrono::milliseconds(50);
        quick.pause = std::chrono::milliseconds(1);
        platform::modUtilities::SetWindowCloseWait(quick);
        document_ = std::make_unique<clsWdoConfig>();
    }
    // Restores the saved wait, because it is global and would otherwise carry the short limit into
    // later tests.
    ~DocumentApplyTest() override { platform::modUtilities::SetWindowCloseWait(saved_); }

    static bool IsOpen(const char* windowClass) {
        return platform::modUtilities::IsWindowClassOpen(windowClass);
    }

    testing_support::TestMachine machine_{"xp"};
    testing_support::ScriptedMessageBox boxes_;
    platform::modUtilities::WindowCloseWait saved_;
    std::unique_ptr<clsWdoConfig> document_;
    app::AddInCollection noAddIns_;
};

// The exact prompt for an open IEFrame window; each doubled \r\n makes a blank line in the box.
constexpr const char* kIEQuestion =
    "Internet Explorer is currently running.  Any changes applied while Internet Explorer is "
    "open may not be retained when you close your browser.\r\n\r\nWould you like Wendaro to "
    "close your browser before applying the changes?";

// The test names show that the last field of PlaceWindow is how many close requests the window
// takes before it closes. It is 1 here, 3 in the slow case, and 0 for a window that never closes.
TEST_F(DocumentApplyTest, AnOpenBrowserIsClosedOnYesAndItsPartApplied) {
    (void)winsys::PlaceWindow({"IEFrame", "Start - Microsoft Internet Explorer", true, false, 1});
    document_->GetIEConfig()->DefaultHomePage("http://intranet/");
    boxes_.Answer(platform::vbYes);
    // ApplyConfiguration returns whether a restart was asked for, as the add-in tests show. False
    // here means no restart, not a failed apply.
    EXPECT_FALSE(document_->ApplyConfiguration(noAddIns_));
    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt, kIEQuestion);
    EXPECT_EQ(boxes_.ShownBoxes()[0].title, "Apply Configuration");
    // Button and icon flags are added together, as the message box takes them summed.
    EXPECT_EQ(boxes_.ShownBoxes()[0].buttons, platform::vbYesNo + platform::vbQuestion);
    EXPECT_FALSE(IsOpen("IEFrame"));
    // Applying a part clears its modified flag, which is how these tests see that the part was
    // applied.
    EXPECT_FALSE(document_->GetIEConfig()->IsModified());
}

TEST_F(DocumentApplyTest, AWindowThatClosesAfterSomeRequestsIsWaitedFor) {
    // This window needs three requests, so the fixture's 50 ms limit is widened to 5 s. The
    // fixture's destructor still restores the value it saved before its own change.
    platform::modUtilities::WindowCloseWait patient = platform::modUtilities::GetWindowCloseWait();
    patient.limit = std::chrono::milliseconds(5000);
    platform::modUtilities::SetWindowCloseWait(patient);
    (void)winsys::PlaceWindow({"IEFrame", "Slow - Microsoft Internet Explorer", true, false, 3});
    // Any change marks the part modified. Only a modified, enabled part leads to the question.
    document_->GetIEConfig()->ProxyEnabled(false);
    boxes_.Answer(platform::vbYes);
    EXPECT_FALSE(document_->ApplyConfiguration(noAddIns_));
    EXPECT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_FALSE(IsOpen("IEFrame"));
    EXPECT_FALSE(document_->GetIEConfig()->IsModified());
}

// On No the window is left open, yet the part is applied all the same. This browser's prompt adds
// a note about Quick Launch.
TEST_F(DocumentApplyTest, NoLeavesTheBrowserOpenAndStillApplies) {
    (void)winsys::PlaceWindow({"MozillaWindowClass", "Netscape", true, false, 1});
    document_->GetNNConfig()->DefaultHomePage("http://intranet/");
    boxes_.Answer(platform::vbNo);
    EXPECT_FALSE(document_->ApplyConfiguration(noAddIns_));
    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt,
              "Netscape is currently running.  Any changes applied while Netscape is open may "
              "not be retained when you close your browser.\r\n\r\nNote: If Quick Launch is "
              "running, it must be closed before applying any changes.\r\n\r\nWould you like "
              "Wendaro to close your browser before applying the changes?");
    EXPECT_TRUE(IsOpen("MozillaWindowClass"));
    EXPECT_FALSE(document_->GetNNConfig()->IsModified());
}

// With 0 the window never closes. After the 50 ms limit a second box reports it, and the part is
// still applied while the window stays open.
TEST_F(DocumentApplyTest, AWindowThatNeverClosesIsReportedAndThePartStillApplied) {
    (void)winsys::PlaceWindow({"OpWindow", "Opera", true, false, 0});
    document_->GetOperaConfig()->DefaultHomePage("http://intranet/");
    boxes_.Answer(platform::vbYes);
    EXPECT_FALSE(document_->ApplyConfiguration(noAddIns_));
    ASSERT_EQ(boxes_.ShownBoxes().size(), 2u);
    // Only the first 27 characters, the sentence naming the browser, are compared.
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt.substr(0, 27), "Opera is currently running.");
    EXPECT_EQ(boxes_.ShownBoxes()[1].prompt,
              "Opera could not be closed.  The changes are applied while it is open.");
    EXPECT_TRUE(IsOpen("OpWindow"));
    EXPECT_FALSE(document_->GetOperaConfig()->IsModified());
}

// Two reasons to skip a part are combined here. The IE part is unchanged, and the Opera part is
// changed but its apply flag is off. Neither is asked about, the IE window is not closed, and the
// Opera part stays modified.
TEST_F(DocumentApplyTest, AnUnchangedOrDisabledBrowserIsNeitherAskedAboutNorApplied) {
    (void)winsys::PlaceWindow({"IEFrame", "Internet Explorer", true, false, 1});
    (void)winsys::PlaceWindow({"OpWindow", "Opera", true, false, 1});
    document_->GetOperaConfig()->DefaultHomePage("http://intranet/");
    document_->ApplyOpera(false);
    EXPECT_FALSE(document_->ApplyConfiguration(noAddIns_));
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
    EXPECT_TRUE(IsOpen("IEFrame"));
    EXPECT_TRUE(document_->GetOperaConfig()->IsModified());
}

// Add-ins run in the order they were added, each through Initialize, ApplySettings and Restart.
// The result is true when any of them answers yes to Restart, here only the first.
TEST_F(DocumentApplyTest, AddInsAreCalledInOrderAndAnyRestartAnswerCounts) {
    std::vector<std::string> calls;
    auto first = std::make_shared<FakeAddIn>("First", &calls);
    auto second = std::make_shared<FakeAddIn>("Second", &calls);
    first->answerRestart = true;
    app::AddInCollection addIns;
    ASSERT_TRUE(addIns.Add(first));
    ASSERT_TRUE(addIns.Add(second));
    document_->ApplyGeneral(false);
    EXPECT_TRUE(document_->ApplyConfiguration(addIns));
    EXPECT_EQ(calls, (std::vector<std::string>{"First:Initialize(IgnoreMapErrors)",
                                               "First:ApplySettings()", "First:Restart()",
                                               "Second:Initialize(IgnoreMapErrors)",
                                               "Second:ApplySettings()", "Second:Restart()"}));
    // A later run without add-ins returns false, so a restart answer is not carried over between
    // calls.
    EXPECT_FALSE(document_->ApplyConfiguration(noAddIns_));
}

// An add-in that fails is named in the report and the ones after it are still applied;
// only an add-in that applied its settings may ask for a restart.
TEST_F(DocumentApplyTest, AnAddInErrorIsReportedAndTheOthersStillApply) {
    std::vector<std::string> calls;
    auto first = std::make_shared<FakeAddIn>("First", &calls);
    auto failing = std::make_shared<FakeAddIn>("Failing", &calls);
    auto last = std::make_shared<FakeAddIn>("Last", &calls);
    failing->answerRestart = true;
    failing->failApply = true;
    app::AddInCollection addIns;
    ASSERT_TRUE(addIns.Add(first) && addIns.Add(failing) && addIns.Add(last));
    // Add refuses a name that differs only by case from one already added.
    EXPECT_FALSE(addIns.Add(std::make_shared<FakeAddIn>("LAST")));
    app::ApplyReport report;
    // A failing ApplySettings skips that add-in's Restart, so its yes is never asked for, and the
    // next add-in still runs. The report lists the failing names.
    EXPECT_FALSE(document_->ApplyConfiguration(addIns, &report));
    EXPECT_FALSE(report.Succeeded());
    EXPECT_EQ(report.addIns, std::vector<std::string>{"Failing"});
    EXPECT_EQ(calls,
              (std::vector<std::string>{
                  "First:Initialize(IgnoreMapErrors)", "First:ApplySettings()", "First:Restart()",
                  "Failing:Initialize(IgnoreMapErrors)", "Failing:ApplySettings()",
                  "Last:Initialize(IgnoreMapErrors)", "Last:ApplySettings()", "Last:Restart()"}));
    last->answerRestart = true;
    // Now the last add-in asks for a restart. The reused report holds Failing only once, so each
    // call replaces its list rather than appending to it.
    EXPECT_TRUE(document_->ApplyConfiguration(addIns, &report));
    EXPECT_EQ(report.addIns, std::vector<std::string>{"Failing"});
    // The failure is also logged as an ERROR that names the method.
    EXPECT_FALSE(testing_support::LogTexts(machine_, "ERROR",
                                           "add-in could not apply (5) : "
                                           "clsWdoConfig:ApplyConfiguration")
                     .empty());
}

}  // namespace
