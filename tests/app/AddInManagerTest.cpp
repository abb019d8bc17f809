// The Add-In Manager: which add-ins it lists, the check marks it stores, its About button.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "AddInTestSupport.h"
#include "app/frmAddIns.h"
#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"

namespace {

using namespace addin_testing;
using gui_testing::Find;

// Each row as its text plus "+" when checked or "-" otherwise, so an unchecked "Pair" reads
// "Pair-".
QStringList Listed(app::frmAddIns& manager) {
    QStringList names;
    auto* list = Find<QListWidget>(&manager, QStringLiteral("lstAddIns"));
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text() +
                     (list->item(row)->checkState() == Qt::Checked ? "+" : "-");
    return names;
}

// The Active value stored under Add-Ins\<name>.
std::string Active(const std::string& name) {
    return testing_support::Setting("Add-Ins\\" + name, "Active");
}

// With no add-ins, About (button 3) has nothing to act on, and a form never confirmed counts as
// cancelled.
TEST(AddInManagerTest, AnEmptyListSelectsNothingAndLeavesAboutDisabled) {
    testing_support::TestMachine machine;
    app::frmAddIns manager;
    EXPECT_TRUE(Listed(manager).isEmpty());
    EXPECT_FALSE(Find<QPushButton>(&manager, QStringLiteral("cmdButton(3)"))->isEnabled());
    EXPECT_TRUE(manager.Cancelled());
    EXPECT_EQ(manager.windowTitle(), QStringLiteral("Add-In Manager"));
}

// The manager lists exactly what the loader may load: the OS text in any case.
TEST(AddInManagerTest, ListsTheAddInsOfTheRunningSystemWithoutRegardToCase) {
    testing_support::TestMachine machine("xp");
    InstallAddIn("Everywhere", "A.Star", "*", "1", "star.so", "2.0");
    InstallAddIn("Lower", "A.Lower", "xp", "1");
    InstallAddIn("Pair", "A.Pair", "2K,XP", "0");
    InstallAddIn("Other", "A.Other", "9x", "1");
    InstallAddIn("NoClass", "", "XP", "1");
    app::frmAddIns manager;
    // "Other" is for another system and "NoClass" has no class, so neither is listed; an Active of
    // "0" shows as an unchecked row.
    EXPECT_EQ(Listed(manager), (QStringList{"Everywhere+", "Lower+", "Pair-"}));
    // The first entry is selected with its details.
    EXPECT_EQ(Find<QGroupBox>(&manager, QStringLiteral("fraFrame(1)"))->title(), "Everywhere");
    EXPECT_EQ(Find<QLineEdit>(&manager, QStringLiteral("txtFile"))->text(), "star.so");
    EXPECT_EQ(Find<QLineEdit>(&manager, QStringLiteral("txtVersion"))->text(), "2.0");
    EXPECT_TRUE(Find<QPushButton>(&manager, QStringLiteral("cmdButton(3)"))->isEnabled());
    Find<QListWidget>(&manager, QStringLiteral("lstAddIns"))->setCurrentRow(1);
    // The second row, "Lower", was installed without file or version, so both fields show their
    // placeholders.
    EXPECT_EQ(Find<QLineEdit>(&manager, QStringLiteral("txtFile"))->text(), "<no file specified>");
    EXPECT_EQ(Find<QLineEdit>(&manager, QStringLiteral("txtVersion"))->text(),
              "<no version specified>");
}

// The text a frame's title shows: "&&" is one "&", a lone "&" marks the next character as
// the access key and is not shown.
QString ShownTitle(const QString& title) {
    // Walks the title: "&&" adds one "&", a lone "&" is skipped and the next character added, and
    // a trailing "&" is dropped. So the title "A &&&& B" shows "A && B".
    QString shown;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == QLatin1Char('&') && ++i == title.size())
            break;
        shown += title[i];
    }
    return shown;
}

// The selected add-in's name heads its details as it stands, whatever "&" it holds.
TEST(AddInManagerTest, TheDetailsShowTheNameAsItStands) {
    testing_support::TestMachine machine("xp");
    const QStringList names = {"A && B", "Ends&", "Plain", "Time & Date"};
    for (const QString& name : names)
        InstallAddIn(name.toStdString(), "A.Class", "*", "1");
    app::frmAddIns manager;
    auto* list = Find<QListWidget>(&manager, QStringLiteral("lstAddIns"));
    ASSERT_EQ(list->count(), names.size());
    // Each name must come back unchanged through ShownTitle, so the form must double every "&" of
    // the name in the frame's title.
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        const QString title = Find<QGroupBox>(&manager, QStringLiteral("fraFrame(1)"))->title();
        EXPECT_EQ(ShownTitle(title).toStdString(), names[row].toStdString()) << title.toStdString();
    }
}

TEST(AddInManagerTest, OkStoresTheCheckMarksOfListedAddInsOnlyAndCancelNothing) {
    testing_support::TestMachine machine("xp");
    InstallAddIn("On", "A.On", "XP", "1");
    InstallAddIn("Off", "A.Off", "xp", "");
    InstallAddIn("Other", "A.Other", "9x", "1");
    {
        app::frmAddIns manager;
        manager.show();
        auto* list = Find<QListWidget>(&manager, QStringLiteral("lstAddIns"));
        list->item(0)->setCheckState(Qt::Unchecked);
        list->item(1)->setCheckState(Qt::Checked);
        // Button 1 closes without storing: "On" keeps its "1", and "Off", installed with an empty
        // Active, still has none.
        gui_testing::Click(&manager, QStringLiteral("cmdButton(1)"));
        EXPECT_TRUE(manager.Cancelled());
    }
    EXPECT_EQ(Active("On"), "1");
    EXPECT_EQ(Active("Off"), testing_support::kMissing);
    {
        app::frmAddIns manager;
        manager.show();
        auto* list = Find<QListWidget>(&manager, QStringLiteral("lstAddIns"));
        list->item(0)->setCheckState(Qt::Unchecked);
        list->item(1)->setCheckState(Qt::Checked);
        // Button 0 writes the check marks of the listed rows: unchecked as "0" and checked as "1".
        gui_testing::Click(&manager, QStringLiteral("cmdButton(0)"));
        EXPECT_FALSE(manager.Cancelled());
    }
    EXPECT_EQ(Active("On"), "0");
    EXPECT_EQ(Active("Off"), "1");
    EXPECT_EQ(Active("Other"), "1") << "not listed, not written";
}

// About creates an object of the selected class and calls its about member. "Bad" lists about as
// missing, so its call fails.
TEST(AddInManagerTest, AboutCallsANewObjectAndReportsAFailure) {
    testing_support::TestMachine machine("xp");
    RegisterClass("TestAddIn.About", TestLibrary());
    RegisterClass("TestAddIn.NoAbout", TestLibrary());
    SetTestBehaviour("TestAddIn.NoAbout", "Missing", "about");
    InstallAddIn("Good", "TestAddIn.About", "XP", "1");
    InstallAddIn("Bad", "TestAddIn.NoAbout", "XP", "1");
    testing_support::ScriptedMessageBox boxes;
    app::frmAddIns manager;
    manager.show();
    gui_testing::Click(&manager, QStringLiteral("cmdButton(3)"));
    // A successful About shows no message box, but the library logs the call, as checked below.
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    Find<QListWidget>(&manager, QStringLiteral("lstAddIns"))->setCurrentRow(1);
    gui_testing::Click(&manager, QStringLiteral("cmdButton(3)"));
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "An error occurred while attempting to access an Add-In [TestAddIn.NoAbout].\r\n\r\n"
              "Please check your Add-Ins.");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbExclamation);
    // The log line is the one TestAddIn writes on every call, so it proves the member was invoked.
    EXPECT_FALSE(
        testing_support::LogTexts(machine, "Information", "TestAddIn TestAddIn.About about()")
            .empty());
    EXPECT_FALSE(testing_support::LogTexts(machine, "ERROR", "frmAddIns:ShowAbout").empty());
}

}  // namespace
