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

}  // namespace
