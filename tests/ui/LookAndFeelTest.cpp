#include "ui/LookAndFeel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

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

}  // namespace
