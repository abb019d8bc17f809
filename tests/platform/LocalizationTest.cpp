// Captions and messages from language files in the program folder and the built-in table.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/MessageTable.h"
#include "platform/clsLocalization.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "tests/common/SpecialFiles.h"
#include "tests/common/TestMachine.h"

namespace {

namespace loc = platform::modLocalization;

// Stands in for a form control. Name and Index give the control's name and array number, and with
// refuses set, SetCaption throws, as a control without a caption would. This lets the array pass
// be checked for skipping such a member.
class FakeControl : public platform::ILocalizableControl {
public:
    FakeControl(std::string name, int index, std::string caption, bool refuses = false)
        : name_(std::move(name)), index_(index), caption_(std::move(caption)), refuses_(refuses) {}
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override {
        if (refuses_) {
            throw std::runtime_error("no caption property");
        }
        caption_ = caption;
    }
    std::string Name() const override { return name_; }
    int Index() const override { return index_; }

private:
    std::string name_;
    int index_;
    std::string caption_;
    bool refuses_;
};

// tip starts as "design", so a test can tell which buttons received a tooltip.
class FakeButton : public platform::ILocalizableToolbarButton {
public:
    void SetToolTip(const std::string& text) override { tip = text; }
    std::string tip = "design";
};

class LocalizationTest : public ::testing::Test {
protected:
    // Stores the language under Wendaro/UserInfo/Language in the test machine's settings. A failed
    // ASSERT here returns only from this helper, not from the calling test.
    void UseLanguage(const std::string& language) {
        ASSERT_TRUE(
            platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", language));
    }
    // Copies the German fixture into the program folder. Tests that call it rely on its texts,
    // such as message 12 and the captions under Labels and Buttons.
    void InstallFixture() {
        std::filesystem::copy_file(std::filesystem::path(WENDARO_TEST_DATA) / "de-DE.wlf",
                                   m.ProgramDir() / "de-DE.wlf");
    }
    void WriteLanguageFile(const std::string& name, const std::string& contents) {
        testing_support::WriteFile(m.ProgramDir() / name, contents);
    }

    // Each test gets a new machine, so settings and language files never carry over between tests.
    testing_support::TestMachine m{"xp"};
};

// With no language set, the language file is still named as en-US.wlf in the program folder; it
// does not exist, so every text is built in.
TEST_F(LocalizationTest, WithoutALanguageFileEverythingIsBuiltIn) {
    EXPECT_EQ(loc::GetMessageText(12, "C:\\p.wdo"), "The file 'C:\\p.wdo' could not be opened.");
    EXPECT_EQ(loc::GetMessageText(8), "No configuration changes have been made.");
    EXPECT_EQ(loc::GetLocalizedValue(0, "Tabs", "Main", "General"), "General");
    FakeControl title("frmOptions", 0, "Wendaro Options");
    loc::SetControlCaption(title, 6, "WindowTitles", "");
    EXPECT_EQ(title.Caption(), "Wendaro Options");
    EXPECT_EQ(platform::clsLocalization().LanguageFile(), m.ProgramDir().string() + "/en-US.wlf");
}

TEST_F(LocalizationTest, MessagesComeFromTheFileElseFromTheTable) {
    InstallFixture();
    UseLanguage("de-DE");
    // {%n} is replaced by argument n, in argument order. The template is "Zahl von {%1} bis {%0}
    // ({%0})". With arguments "{%1}" and "x", argument 0 first turns every {%0} into {%1}, and
    // argument 1 then turns all three into x.
    const struct {
        int id;
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {12, {"C:\\p.wdo"}, "Die Datei 'C:\\p.wdo' kann nicht geoeffnet werden."},
        {30, {"20", "1"}, "Zahl von 1 bis 20 (20)"},          // repeated placeholder
        {30, {"20"}, "Zahl von {%1} bis 20 (20)"},            // no argument 1: stays
        {30, {"{%1}", "x"}, "Zahl von x bis x (x)"},          // argument 0 carries {%1}
        {35, {"a.wdo"}, "Zugriff auf a.wdo"},                 // trailing blanks dropped
        {8, {}, "No configuration changes have been made."},  // empty value: built-in
        {9, {}, "Apply configuration changes?"},              // missing key: built-in
        {15, {"a", "b"}, "Error opening file 'a'."},          // extra argument unused
        {37, {}, ""},                                         // in neither
        {999, {"x"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loc::GetMessageTextList(c.id, c.arguments), c.expected) << "message " << c.id;
    }
}

// Integers, longs, doubles, bools and strings all become text; true is written as "True".
TEST_F(LocalizationTest, ArgumentsOfAnyKindBecomeText) {
    EXPECT_EQ(loc::GetMessageText(30, 20), "Please enter a numeric value from 0 to 20.");
    EXPECT_EQ(loc::GetMessageText(59, -3L), "Undefined Error (-3).");
    EXPECT_EQ(loc::GetMessageText(59, 2.5), "Undefined Error (2.5).");
    EXPECT_EQ(loc::GetMessageText(59, true), "Undefined Error (True).");
    EXPECT_EQ(loc::GetMessageText(59, std::string("x")), "Undefined Error (x).");
}

// Each lookup outside a scope reads the setting again. A missing file gives the built-in text, and
// "DE-de" still finds de-DE.wlf.
TEST_F(LocalizationTest, LanguageChangeActsAtTheNextLookup) {
    InstallFixture();
    UseLanguage("de-DE");
    EXPECT_EQ(loc::GetMessageText(12, "f"), "Die Datei 'f' kann nicht geoeffnet werden.");
    UseLanguage("fr-FR");  // no such file
    EXPECT_EQ(loc::GetMessageText(12, "f"), "The file 'f' could not be opened.");
    UseLanguage("DE-de");  // file names compare without regard to case, as on Windows
    EXPECT_EQ(loc::GetMessageText(12, "f"), "Die Datei 'f' kann nicht geoeffnet werden.");
}

// A window's pass over its captions finds the language once: what changes during the pass
// (the setting, the file) acts at the first lookup after it.
TEST_F(LocalizationTest, AScopeFindsTheLanguageOnceForItsLookups) {
    // The outer scope fixes German at its first lookup. Neither the switch to fr-FR nor the
    // rewritten de-DE.wlf is seen inside it, even by the inner scope.
    InstallFixture();
    UseLanguage("de-DE");
    const std::string german = "Die Datei 'f' kann nicht geoeffnet werden.";
    const std::string english = "The file 'f' could not be opened.";
    {
        const loc::LanguageScope outer;
        EXPECT_EQ(loc::GetMessageText(12, "f"), german);
        UseLanguage("fr-FR");
        WriteLanguageFile("de-DE.wlf", "[Messages]\n12=Neu {%0}\n");
        {
            const loc::LanguageScope inner;  // joins the outer pass
            EXPECT_EQ(loc::GetMessageText(12, "f"), german);
        }
        // GetLocalizedValue returns the stored template with {%0} unfilled, still from the file as
        // it was before the rewrite.
        EXPECT_EQ(loc::GetLocalizedValue(12, "Messages", "", "none"),
                  "Die Datei '{%0}' kann nicht geoeffnet werden.");
    }
    // Outside the scope the fr-FR setting applies at once. Switching back to de-DE then reads the
    // rewritten file, which gives "Neu f".
    EXPECT_EQ(loc::GetMessageText(12, "f"), english);
    UseLanguage("de-DE");
    EXPECT_EQ(loc::GetMessageText(12, "f"), "Neu f");
    {
        // A scope whose first lookup comes after a change sees the change.
        const loc::LanguageScope next;
        UseLanguage("fr-FR");
        EXPECT_EQ(loc::GetMessageText(12, "f"), english);
    }
}

TEST_F(LocalizationTest, UsEnglishMessagesAreBuiltInButCaptionsStillReadItsFile) {
    WriteLanguageFile("en-US.wlf", "[Messages]\n8=Changed text\n[WindowTitles]\n6=My Options\n");
    const struct {
        const char* language;
        bool usEnglish;
    } cases[] = {{"en-US", true}, {"en-us", true}, {"xen-US", false}, {"de-DE", false}};
    // The language must equal en-US with case ignored; "xen-US" is not US English.
    for (const auto& c : cases) {
        UseLanguage(c.language);
        EXPECT_EQ(platform::clsLocalization().IsUSEnglish(), c.usEnglish) << c.language;
    }
    UseLanguage("en-US");
    // Under en-US, message 8 stays built in despite the file's "Changed text", while window title
    // 6 is taken from the same file.
    EXPECT_EQ(loc::GetMessageText(8), "No configuration changes have been made.");
    FakeControl title("frmOptions", 0, "Wendaro Options");
    loc::SetControlCaption(title, 6, "WindowTitles", "");
    EXPECT_EQ(title.Caption(), "My Options");
}

// A language file that is no regular file, or larger than any language file, reads as no
// file: nothing waits on it and the built-in texts stay. A file at the bound is read.
TEST_F(LocalizationTest, ALanguageFileThatIsNoFileOrTooLargeIsNotRead) {
    // Each case needs a lookup for message 8 to end within 20 seconds and to give either the
    // built-in text or the file's text.
    constexpr std::size_t kBound = platform::clsLocalization::kMaxLanguageFileSize;
    const std::string messages = "[Messages]\n8=Aus der Datei\n";
    const std::string builtIn(platform::BuiltInMessageText(8));
    // Comment lines after the messages up to `size` bytes.
    const auto padded = [&messages](std::size_t size) {
        std::string text = messages;
        while (text.size() < size)
            text +=
                ";" + std::string(std::min<std::size_t>(99, size - text.size() - 1), 'p') + "\n";
        return text.substr(0, size);
    };
    // Four candidate files: a FIFO, a directory, a file one byte over the bound and a file exactly
    // at the bound. Only the last should be read.
    const auto fifo = m.ProgramDir() / "fi-FO.wlf";
    testing_support::MakeFifo(fifo);
    std::filesystem::create_directory(m.ProgramDir() / "di-RR.wlf");
    WriteLanguageFile("bi-GG.wlf", padded(kBound + 1));
    WriteLanguageFile("ok-OK.wlf", padded(kBound));
    const struct {
        const char* language;
        std::string expected;
    } cases[] = {
        {"fi-FO", builtIn},
        {"di-RR", builtIn},
        {"bi-GG", builtIn},
        {"ok-OK", "Aus der Datei"},
    };
    for (const auto& c : cases) {
        UseLanguage(c.language);
        std::string text;
        EXPECT_TRUE(testing_support::EndsWithin(std::chrono::seconds(20), fifo,
                                                [&text] { text = loc::GetMessageText(8); }))
            << c.language << " was waited on";
        EXPECT_EQ(text, c.expected) << c.language;
    }
    // The check also works on its own: a FIFO is not readable, and a file at the bound is.
    EXPECT_FALSE(platform::clsLocalization::IsReadableLanguageFile(fifo.string()));
    EXPECT_TRUE(
        platform::clsLocalization::IsReadableLanguageFile((m.ProgramDir() / "ok-OK.wlf").string()));
}

TEST_F(LocalizationTest, LongValuesKeepTheirFirst254Characters) {
    const std::string longText(300, 'L');
    WriteLanguageFile("xx-XX.wlf", "[Messages]\n3=" + longText + "\n");
    UseLanguage("xx-XX");
    // A 300-character value keeps its first 254 characters.
    EXPECT_EQ(loc::GetMessageText(3), longText.substr(0, 254));
}

TEST_F(LocalizationTest, SingleCaptionsUseTheKeyRule) {
    InstallFixture();
    UseLanguage("de-DE");
    FakeControl title("frmOptions", 0, "Wendaro Options");
    // The extra text is added after the translated caption with one blank, giving "Optionen Test".
    loc::SetControlCaption(title, 6, "WindowTitles", "", "Test");
    EXPECT_EQ(title.Caption(), "Optionen Test");

    FakeControl about("cmdAbout", 0, "&About");
    loc::SetControlCaption(about, 3, "Buttons", "");
    // The file's value replaces the whole caption, ampersand included.
    EXPECT_EQ(about.Caption(), "Ueber");

    FakeControl help("cmdHelp", 2, "&Help");  // key 2 is not in the file
    loc::SetControlCaption(help, 2, "Buttons", "");
    EXPECT_EQ(help.Caption(), "&Help");

    FakeControl label("lblLabel", 3, "Address");  // with a prefix the key is Options:3
    loc::SetControlCaption(label, 3, "Labels", "Options");
    EXPECT_EQ(label.Caption(), "Adresse");
    FakeControl bare("lblLabel", 3, "Address");  // without one it is 3, not in [Labels]
    loc::SetControlCaption(bare, 3, "Labels", "");
    EXPECT_EQ(bare.Caption(), "Address");
}

// Members are passed in any order, and number 3 has a file value but no member, so the pass must
// not stop at the gap. The colon is added only to captions taken from the file; members 1 and 2
// end without one, so the pass left them as they were.
TEST_F(LocalizationTest, ControlArraysReadEveryNumberAndSetExistingMembers) {
    InstallFixture();
    UseLanguage("de-DE");
    const struct {
        bool appendColon;
        std::vector<std::string> expected;  // captions of members 0, 1, 2, 4
    } cases[] = {
        {true, {"Name:", "Host", "Domain", "Maske:"}},
        {false, {"Name", "Host", "Domain", "Maske"}},
    };
    for (const auto& c : cases) {
        FakeControl l0("lblLabel", 0, "Name"), l1("lblLabel", 1, "Host"),
            l2("lblLabel", 2, "Domain"), l4("lblLabel", 4, "Mask");
        loc::SetControlArrayCaption({&l4, &l0, &l2, &l1}, "Labels", "Options", c.appendColon);
        EXPECT_EQ(
            (std::vector<std::string>{l0.Caption(), l1.Caption(), l2.Caption(), l4.Caption()}),
            c.expected);
    }
}

TEST_F(LocalizationTest, AMemberThatTakesNoCaptionIsSkipped) {
    InstallFixture();
    UseLanguage("de-DE");
    FakeControl l0("lblLabel", 0, "Name", /*refuses=*/true), l3("lblLabel", 3, "Address"),
        l4("lblLabel", 4, "Mask");
    // Member 0 throws on SetCaption; the pass goes on and still sets members 3 and 4.
    loc::SetControlArrayCaption({&l0, &l3, &l4}, "Labels", "Options", false);
    EXPECT_EQ(l0.Caption(), "Name");
    EXPECT_EQ(l3.Caption(), "Adresse");
    EXPECT_EQ(l4.Caption(), "Maske");
}

TEST_F(LocalizationTest, AMemberNumberedAtTheTopOfTheIndexRangeEndsTheLoop) {
    WriteLanguageFile("xx-XX.wlf",
                      "[Labels]\nOptions:2147483647=Last\nOptions:2147483646=Before\n");
    UseLanguage("xx-XX");
    FakeControl before("lblLabel", 2147483646, "b"), last("lblLabel", 2147483647, "l");
    // The highest member number is the int maximum. Both members are set and the call returns.
    loc::SetControlArrayCaption({&last, &before}, "Labels", "Options", true);
    EXPECT_EQ(before.Caption(), "Before:");
    EXPECT_EQ(last.Caption(), "Last:");
}

TEST_F(LocalizationTest, ToolbarTipsCountFromOne) {
    InstallFixture();
    UseLanguage("de-DE");
    FakeButton b1, b2, b3, b4;
    // Button n uses key n, counting from 1. Buttons 2 and 4 keep "design", so the fixture gives no
    // text for them.
    loc::SetToolbarTooltips({&b1, &b2, &b3, &b4}, "ToolbarTips", "Main");
    EXPECT_EQ(b1.tip, "Oeffnen");
    EXPECT_EQ(b2.tip, "design");
    EXPECT_EQ(b3.tip, "Drucken");
    EXPECT_EQ(b4.tip, "design");
}

TEST_F(LocalizationTest, LocalizedValuesFallBackToTheDefault) {
    InstallFixture();
    UseLanguage("de-DE");
    const struct {
        int id;
        const char* defaultValue;
        const char* expected;
    } cases[] = {
        {0, "General", "General"},                      // missing key
        {1, "Internet Explorer", "Internet Explorer"},  // empty value
        {2, "Netscape", "Navigator"},                   // trailing blanks dropped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loc::GetLocalizedValue(c.id, "Tabs", "Main", c.defaultValue), c.expected);
    }
}

TEST(MessageTableTest, TextsThatAreEasyToGetWrong) {
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {3, "Save configuration?"},
        {14,
         "You have selected an invalid configuration file.  Please check the file and try "
         "again."},
        {22,
         "Please enter a valid Gateway address list separated by commas (e.g. "
         "192.168.101.5,192.168.101.6)."},
        {34, "Only Windows 95, 98, ME, NT, 2000, XP, and 2003 Server are supported at this time."},
        {47,
         "Unable to update the password. The value provided as the current password is "
         "incorrect."},
        {59, "Undefined Error ({%0})."},
        {71, "There was an error attempting to apply the selected profile."},
    };
    // These compare the built-in table directly, with no language file involved. Messages 41 and
    // 48 share the same non-empty text.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::BuiltInMessageText(c.id), c.text) << c.id;
    }
    EXPECT_EQ(platform::BuiltInMessageText(41), platform::BuiltInMessageText(48));
    EXPECT_FALSE(platform::BuiltInMessageText(41).empty());
}

TEST(MessageTableTest, HoldsExactlyTheNumberedMessages) {
    const std::vector<int> expected = {
        3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
        25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44, 46, 47, 48,
        49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 67, 71, 72, 73, 80, 81, 82, 83};
    std::vector<int> present;
    // Scans ids -1 to 1000 and keeps those with built-in text. The list shows gaps such as 37, 45
    // and 63 to 66, and no text at or below 2 or above 83.
    for (int id = -1; id <= 1000; ++id) {
        if (!platform::BuiltInMessageText(id).empty()) {
            present.push_back(id);
        }
    }
    EXPECT_EQ(present, expected);
}

}  // namespace
