#include "ui/AnsiText.h"
#include "ui/ControlValue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Code that writes a control's value runs its handler once on a real change and never when
// the value is already shown.
TEST(ControlValueTest, TextFiresOnlyOnARealChange) {
    QLineEdit field;
    QSignalSpy spy(&field, &QLineEdit::textChanged);
    EXPECT_TRUE(ui::SetText(&field, QStringLiteral("10.0.0.1")));
    EXPECT_FALSE(ui::SetText(&field, QStringLiteral("10.0.0.1")));
    EXPECT_EQ(spy.count(), 1);
}

// A box with a length of its own shows a longer text cut, and its handler always gets the cut
// text: the value kept behind the box is then what the box shows, whatever it showed before.
TEST(ControlValueTest, ALongerTextReachesTheHandlerCutToTheBoxsLength) {
    struct Case {
        const char* name;
        QString shownBefore;
        QString text;
        bool changes;
    };
    const Case cases[] = {
        {"empty box", QString(), QStringLiteral("abcdefg"), true},
        {"another text", QStringLiteral("xyz"), QStringLiteral("abcdefg"), true},
        {"the start of the text", QStringLiteral("abc"), QStringLiteral("abcdefg"), true},
        {"the cut text already", QStringLiteral("abcde"), QStringLiteral("abcdefg"), true},
        {"the text itself, no longer than the box", QStringLiteral("abcde"),
         QStringLiteral("abcde"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit field;
        field.setMaxLength(5);
        field.setText(c.shownBefore);
        QStringList handled;
        QObject::connect(&field, &QLineEdit::textChanged,
                         [&handled](const QString& text) { handled << text; });
        EXPECT_EQ(ui::SetText(&field, c.text), c.changes);
        EXPECT_EQ(field.text(), QStringLiteral("abcde"));
        EXPECT_EQ(handled, c.changes ? QStringList{QStringLiteral("abcde")} : QStringList{});
    }
}

TEST(ControlValueTest, CheckFiresOnlyOnARealChange) {
    QCheckBox box;
    QSignalSpy spy(&box, &QCheckBox::toggled);
    EXPECT_FALSE(ui::SetChecked(&box, false));
    EXPECT_TRUE(ui::SetChecked(&box, true));
    EXPECT_EQ(spy.count(), 1);
}

TEST(ControlValueTest, FillingAListSelectsNothingAndRunsNoHandler) {
    QComboBox list;
    QSignalSpy spy(&list, &QComboBox::currentIndexChanged);
    ui::FillItems(&list, {QStringLiteral("LPT1:"), QStringLiteral("COM1:")});
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(ui::SetIndexByText(&list, QStringLiteral("COM1:")));
    EXPECT_FALSE(ui::SetIndex(&list, 1));
    EXPECT_EQ(spy.count(), 1);
    // A text no item has clears the selection; case counts.
    EXPECT_TRUE(ui::SetIndexByText(&list, QStringLiteral("com1:")));
    EXPECT_EQ(list.currentIndex(), -1);
}

TEST(ControlValueTest, OptionGroupReportsOnlyTheChoiceSwitchedOn) {
    QButtonGroup group;
    QRadioButton first, second;
    group.addButton(&first, 0);
    group.addButton(&second, 1);
    std::vector<int> chosen;
    ui::OnOptionChosen(&group, &group, [&](int id) { chosen.push_back(id); });
    ui::SetChecked(&first, true);
    ui::SetChecked(&second, true);
    ui::SetChecked(&second, true);
    EXPECT_EQ(chosen, (std::vector<int>{0, 1}));
}

// Types `text` as a keyboard with those letters would: one key event a character (a pair of
// surrogates is one character).
void Type(QLineEdit& field, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, length));
        QApplication::sendEvent(&field, &press);
        i += length - 1;
    }
}

// A box holds what the programs keep: a character the code page lacks, typed or pasted, shows
// as the "?" it becomes, at once and where it was typed; the code page's own letters stay.
TEST(ControlValueTest, ABoxShowsTheCharactersItHandsOn) {
    struct Case {
        const char* name;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"outside the code page", QStringLiteral("\u0141\u00f3d\u017a"),
         QStringLiteral("?\u00f3d?")},
        {"the code page's own", QStringLiteral("Caf\u00e9 \u20ac5 \u00fc"),
         QStringLiteral("Caf\u00e9 \u20ac5 \u00fc")},
        {"a pair of surrogates", QStringLiteral("a\U0001F600b"), QStringLiteral("a?b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit field;
        ui::KeepAnsiText(&field);
        Type(field, c.typed);
        EXPECT_EQ(field.text(), c.shown);
        EXPECT_EQ(ui::ToQString(ui::FromQString(field.text())), field.text());
        EXPECT_EQ(field.cursorPosition(), c.shown.size());
        field.clear();
        field.insert(c.typed);  // as a paste puts it in
        EXPECT_EQ(field.text(), c.shown);
    }
}

// With a limit, typing stops at it, while a longer text from code is kept whole and can be
// shortened.
TEST(ControlValueTest, ALimitStopsTypingButKeepsALongerTextFromCode) {
    QLineEdit field;
    ui::KeepAnsiText(&field, 4);
    QTest::keyClicks(&field, QStringLiteral("abcdef"));
    EXPECT_EQ(field.text(), QStringLiteral("abcd"));
    ui::SetText(&field, QStringLiteral("0123456789"));
    EXPECT_EQ(field.text(), QStringLiteral("0123456789"));
    field.end(false);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("012345678"));
}

}  // namespace
