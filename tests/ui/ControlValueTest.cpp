#include "ui/ControlValue.h"

#include <gtest/gtest.h>
#include <QRadioButton>
#include <QSignalSpy>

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

}  // namespace
