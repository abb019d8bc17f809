#include "ui/LookAndFeel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "platform/clsEasyRegistry.h"
#include "tests/common/TestMachine.h"

namespace {

// The manifest decides the look at start: present the modern one, absent the classic one.
TEST(LookAndFeelTest, TheManifestChoosesTheStyle) {
    const QString before = QApplication::style()->name();
    testing_support::TempDir folder;
    const auto manifest = folder.Path() / "Wdo.exe.manifest";
    ui::ApplyLookAndFeel(manifest);
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("windows"));
    testing_support::WriteFile(manifest, "<assembly/>");
    ui::ApplyLookAndFeel(manifest);
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    QApplication::setStyle(QStyleFactory::create(before));
}

// Each program takes its look from its own manifest in the installed program folder: the
// folder of the main program's App Paths entry, else the program's own folder.
TEST(LookAndFeelTest, EachProgramReadsItsManifestInTheInstalledFolder) {
    const QString before = QApplication::style()->name();
    testing_support::TestMachine machine("xp");
    testing_support::WriteFile(machine.ProgramDir() / "WdoSysTray.exe.manifest", "<assembly/>");
    ui::ApplyProgramLook("WdoSysTray.exe");
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    ui::ApplyProgramLook("Wdo.exe");
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("windows"));

    testing_support::TempDir installed;
    platform::clsEasyRegistry registry;
    registry.Cd("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    registry.MakeKey("App Paths\\Wdo.exe");
    registry.Cd("App Paths\\Wdo.exe");
    registry.ValueOf("Path", platform::kRegTypeString, installed.Path().string());
    ui::ApplyProgramLook("WdoSysTray.exe");
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("windows")) << "not the own folder";
    testing_support::WriteFile(installed.Path() / "WdoSysTray.exe.manifest", "<assembly/>");
    ui::ApplyProgramLook("WdoSysTray.exe");
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    QApplication::setStyle(QStyleFactory::create(before));
}

}  // namespace
