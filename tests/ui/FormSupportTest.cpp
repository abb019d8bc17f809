// Control arrays: a member's name is the array's name with its index in brackets.

#include "ui/FormSupport.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <memory>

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

// The first call remembers the design caption (and an action's tool tip), later calls put it
// back. What is remembered goes with its object: one made afterwards, at whatever address,
// starts from its own caption.
TEST(FormSupportTest, DesignCaptionsComeBackAndGoWithTheirObject) {
    QAction action(QStringLiteral("&Open"));
    action.setToolTip(QStringLiteral("Open a profile"));
    ui::RestoreDesignCaption(&action);
    action.setText(QStringLiteral("&Ouvrir"));
    action.setToolTip(QStringLiteral("Ouvrir un profil"));
    ui::RestoreDesignCaption(&action);
    EXPECT_EQ(action.text(), QStringLiteral("&Open"));
    EXPECT_EQ(action.toolTip(), QStringLiteral("Open a profile"));

    for (int round = 0; round < 8; ++round) {
        const QString design = QStringLiteral("Label %1").arg(round);
        auto label = std::make_unique<QLabel>(design);
        ui::RestoreDesignCaption(label.get());
        label->setText(QStringLiteral("localized"));
        ui::RestoreDesignCaption(label.get());
        EXPECT_EQ(label->text(), design) << round;
        // Freed and made again: the allocator tends to hand out the same address.
    }
}

// A label shows a file name or a caption as it stands: text that looks like markup keeps every
// character (it would otherwise lose its tags, or show "&lt;" as "<").
TEST(FormSupportTest, ALabelShowsMarkupAsItStands) {
    for (const QString& text : {QStringLiteral("a<b>bold</b>.wdo"), QStringLiteral("R&lt;D.wdo"),
                                QStringLiteral("<i>x</i> and <br> y")}) {
        SCOPED_TRACE(text.toStdString());
        std::unique_ptr<QLabel> label(ui::NewLabel(text, nullptr));
        EXPECT_EQ(label->text(), text);
        const int width = label->fontMetrics().horizontalAdvance(text);
        EXPECT_GE(label->sizeHint().width(), width);
        // A label that reads markup is narrower: the check tells the two apart.
        QLabel markup(text);
        ASSERT_LT(markup.sizeHint().width(), width);
    }
}

}  // namespace
