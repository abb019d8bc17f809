// Control arrays: a member's name is the array's name with its index in brackets.

#include "ui/FormSupport.h"

#include <gtest/gtest.h>
#include <QString>

namespace {

TEST(FormSupportTest, ArrayNamesSplitIntoNameAndIndex) {
    struct Case {
        const char* objectName;
        const char* name;
        int index;
    };
    const Case cases[] = {
        {"txtIP(3)", "txtIP", 3},
        {"txtIP(0)", "txtIP", 0},
        {"mnuFile(12)", "mnuFile", 12},
        {"a(b)(7)", "a(b)", 7},         // the last brackets hold the index
        {"(5)", "", 5},                 // an array without a name
        {"txtIP", "txtIP", 0},          // not a member of an array
        {"txtIP()", "txtIP()", 0},      // no digits
        {"txtIP(3", "txtIP(3", 0},      // not closed
        {"txtIP(3)x", "txtIP(3)x", 0},  // brackets do not end the name
        {"txtIP(-1)", "txtIP(-1)", 0},  // digits only
        {"txtIP(1a)", "txtIP(1a)", 0},
        {"txtIP(3))", "txtIP(3))", 0},
        {"", "", 0},
        {"x(99999999999)", "x", 0},  // too large for an index
    };
    for (const Case& c : cases) {
        QString name = QStringLiteral("unchanged");
        int index = -1;
        ui::SplitArrayName(QString::fromLatin1(c.objectName), &name, &index);
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.objectName;
        EXPECT_EQ(index, c.index) << c.objectName;
    }
    QString name;
    int index = -1;
    ui::SplitArrayName(ui::ArrayName(QStringLiteral("optOption"), 4), &name, &index);
    EXPECT_EQ(name, QStringLiteral("optOption"));
    EXPECT_EQ(index, 4);
}

}  // namespace
