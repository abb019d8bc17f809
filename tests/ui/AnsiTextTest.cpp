#include "ui/AnsiText.h"

#include <gtest/gtest.h>

namespace {

// The characters where code page 1252 differs from Latin-1, and one it cannot carry.
TEST(AnsiTextTest, ConvertsCodePage1252BothWays) {
    const std::string ansi = "Caf\xE9 \x80 \x93q\x94 \x9F";
    const QString text = ui::ToQString(ansi);
    EXPECT_EQ(text, QString::fromUtf8("Caf\u00e9 \u20ac \u201cq\u201d \u0178"));
    EXPECT_EQ(ui::FromQString(text), ansi);
    EXPECT_EQ(ui::FromQString(QString::fromUtf8("\u4e2d")), "?");
}

// Every byte comes back as itself, the five that code page 1252 leaves undefined included:
// UTF-8 text kept in a code-page field (C5 81 is the Polish L with stroke, E3 81 82 a
// Japanese letter) survives a trip through a text box unchanged.
TEST(AnsiTextTest, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(ui::FromQString(ui::ToQString(all)), all);
    for (const char* utf8 : {"\xC5\x81\xC3\xB3"
                             "d\xC5\xBA",
                             "\xE3\x81\x82", "\x81\x8D\x8F\x90\x9D"}) {
        const std::string text = std::string("http://example.com/") + utf8;
        EXPECT_EQ(ui::FromQString(ui::ToQString(text)), text);
    }
    EXPECT_EQ(ui::ToQString("\x81\x9D"), QString(QChar(0x81)) + QChar(0x9D));
}

}  // namespace
