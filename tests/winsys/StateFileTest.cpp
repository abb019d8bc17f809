/*
 * Checks that StateFile gives back exactly what was stored and reads hand-written files leniently.
 * Values that could pass for line breaks, section headers, quotes or percent escapes are saved and
 * reloaded under both lifetimes, and must return unchanged with no extra sections or keys. A
 * WhileRunning save over a longer file must be a single write to that same path, leaving no
 * temporary sibling and no tail of the old text. Hand-written input is trimmed, loses one pair of
 * quotes, and matches section and key names regardless of case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/FileWriteWatch.h"
#include "tests/common/TestMachine.h"
#include "winsys/Machine.h"
#include "winsys/StateFile.h"

using testing_support::TestMachine;
using winsys::StateFile;

TEST(StateFile, EveryValueComesBackAsItWasSet) {
    TestMachine m("xp");
    // Each value is aimed at a line-based format: empty text, blanks at either end, CR/LF inside,
    // a line that looks like a section header, lone and paired quotes, percent signs with and
    // without hex digits, and extra '=' signs.
    const std::vector<std::string> values = {
        "plain",
        "",
        " leading blank",
        "trailing blank ",
        "\ttab at both ends\t",
        "two\r\nlines",
        "line\n[0x00010010]\nClass=Forged",
        "\"quoted\"",
        "\"",
        "\"%0A\"",
        "100% sure",
        "C:\\Program Files\\%25",
        "a=b=c",
    };
    StateFile file;
    auto& section = file.Get("Values");
    for (std::size_t i = 0; i < values.size(); ++i) {
        section.Set("Key" + std::to_string(i), values[i]);
    }
    // A second section after Values shows that a multi-line or header-like value neither swallows
    // nor splits the sections that follow it.
    file.Get("After").Set("Marker", "1");
    const auto path = m->StatePath("values.ini");
    for (const auto lifetime :
         {StateFile::Lifetime::Persistent, StateFile::Lifetime::WhileRunning}) {
        // Removing the file first means each lifetime writes from scratch rather than over the
        // previous pass's output.
        std::filesystem::remove(path);
        ASSERT_TRUE(file.Save(path, lifetime));

        const StateFile loaded = StateFile::Load(path);
        // A value never adds lines or sections of its own.
        ASSERT_EQ(loaded.Sections().size(), 2u);
        const auto* read = loaded.Find("Values");
        ASSERT_NE(read, nullptr);
        // An equal entry count shows that no value was split into extra keys.
        EXPECT_EQ(read->entries.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(read->Get("Key" + std::to_string(i)), values[i]) << "value " << i;
        }
        EXPECT_EQ(loaded.Find("After")->Get("Marker"), "1");
    }
}

// State of running programs is written in place, once per save, and a shorter state leaves
// nothing of the longer one behind.
TEST(StateFile, StateOfRunningProgramsIsRewrittenInPlace) {
    TestMachine m("xp");
    const auto path = m->StatePath("windows.ini");
    StateFile file;
    for (int i = 0; i < 20; ++i) {
        file.Get("0x000100" + std::to_string(10 + i)).Set("Title", "window " + std::to_string(i));
    }
    ASSERT_TRUE(file.Save(path, StateFile::Lifetime::WhileRunning));

    // The watch counts writes to this path from here on. A count of 1 means the shorter save
    // reaches the existing file in one write, with no second write or replacement.
    testing_support::FileWriteWatch watch(path);
    StateFile shorter;
    shorter.Get("0x00010010").Set("Title", "only one");
    ASSERT_TRUE(shorter.Save(path, StateFile::Lifetime::WhileRunning));
    EXPECT_EQ(watch.Count(), 1);
    const StateFile loaded = StateFile::Load(path);
    ASSERT_EQ(loaded.Sections().size(), 1u);
    EXPECT_EQ(loaded.Find("0x00010010")->Get("Title"), "only one");
    // The exact text fixes the layout: LF line endings and a blank line after each section, with
    // nothing left of the 20-section file.
    EXPECT_EQ(testing_support::ReadFile(path), "[0x00010010]\nTitle=only one\n\n");
    // Any leftover name starting with windows.ini. would be a temporary copy that was never
    // removed.
    for (const auto& entry : std::filesystem::directory_iterator(m->Folder())) {
        EXPECT_EQ(entry.path().filename().string().find("windows.ini."), std::string::npos)
            << entry.path();
    }
    // A folder that cannot take the file fails the save.
    EXPECT_FALSE(
        shorter.Save(m->Folder() / "missing" / "windows.ini", StateFile::Lifetime::WhileRunning));
}

TEST(StateFile, HandWrittenLinesAreTrimmedAndLoseOnePairOfQuotes) {
    TestMachine m("xp");
    const auto path = m->StatePath("hand.ini");
    testing_support::WriteFile(path,
                               "; a comment\r\n"
                               "[ Section ]\r\n"
                               "  Plain  =  value with blanks around  \r\n"
                               "Quoted=\" kept blanks \"\r\n"
                               "Percent=\"50%25 and 7%\"\r\n"
                               "Twice=first\r\n"
                               "twice=second\r\n");
    const StateFile loaded = StateFile::Load(path);
    // The lowercase lookup still finds "[ Section ]", while the section's name keeps the trimmed
    // original spelling.
    const auto* section = loaded.Find("section");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->name, "Section");
    EXPECT_EQ(section->Get("plain"), "value with blanks around");
    EXPECT_EQ(section->Get("Quoted"), " kept blanks ");
    // Inside the quotes, %25 reads back as a single percent sign, and a % not followed by two hex
    // digits stays as written.
    EXPECT_EQ(section->Get("Percent"), "50% and 7%");
    // Twice and twice count as one key regardless of case, and the first line keeps its value.
    EXPECT_EQ(section->Get("Twice"), "first");
}
