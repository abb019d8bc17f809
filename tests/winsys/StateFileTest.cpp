#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Machine.h"
#include "winsys/StateFile.h"

using testing_support::TestMachine;
using winsys::StateFile;

TEST(StateFile, EveryValueComesBackAsItWasSet) {
    TestMachine m("xp");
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
    file.Get("After").Set("Marker", "1");
    const auto path = m->StatePath("values.ini");
    ASSERT_TRUE(file.Save(path));

    const StateFile loaded = StateFile::Load(path);
    // A value never adds lines or sections of its own.
    ASSERT_EQ(loaded.Sections().size(), 2u);
    const auto* read = loaded.Find("Values");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->entries.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(read->Get("Key" + std::to_string(i)), values[i]) << "value " << i;
    }
    EXPECT_EQ(loaded.Find("After")->Get("Marker"), "1");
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
    const auto* section = loaded.Find("section");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->name, "Section");
    EXPECT_EQ(section->Get("plain"), "value with blanks around");
    EXPECT_EQ(section->Get("Quoted"), " kept blanks ");
    EXPECT_EQ(section->Get("Percent"), "50% and 7%");
    EXPECT_EQ(section->Get("Twice"), "first");
}
