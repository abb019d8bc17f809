// The owner of the toolkit's message box: the window a person is working in when the box
// opens, so that the box never opens behind a dialog that stays on top.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QTest>

#include "ui/QtMessageBox.h"

namespace {

TEST(QtMessageBoxTest, TheBoxBelongsToTheWindowInUse) {
    QMainWindow main;
    ui::QtMessageBox box(&main);
    EXPECT_EQ(box.Owner(), &main) << "no window is active: the given owner";

    // A dialog that stays on top of everything, as Quick Apply does, shown modally.
    QDialog onTop(nullptr, Qt::WindowStaysOnTopHint);
    onTop.open();
    EXPECT_EQ(box.Owner(), &onTop);
    onTop.close();

    QDialog other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(box.Owner(), &other);
    other.close();

    ui::QtMessageBox withoutOwner;
    QDialog quickApply(nullptr, Qt::WindowStaysOnTopHint);
    quickApply.open();
    EXPECT_EQ(withoutOwner.Owner(), &quickApply) << "a program without a main window";
}

}  // namespace
