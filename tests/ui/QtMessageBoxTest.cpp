// The owner of the toolkit's message box: the window a person is working in when the box
// opens, so that the box never opens behind a dialog that stays on top.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <optional>

#include "ui/FontPreload.h"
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

// The event loop's choice holds only while the application is made, and never overrides what
// the user set: programs started later inherit the environment as the user left it.
TEST(QtMessageBoxTest, TheEventLoopChoiceLastsOnlyWhileTheApplicationIsMade) {
    struct Case {
        std::optional<QByteArray> before;  // the user's value; none when unset
        QByteArray whileHeld;
    };
    const Case cases[] = {{std::nullopt, "1"}, {QByteArray(""), ""}, {QByteArray("0"), "0"}};
    const std::optional<QByteArray> saved = qEnvironmentVariableIsSet("QT_NO_GLIB")
                                                ? std::optional(qgetenv("QT_NO_GLIB"))
                                                : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before->constData() : "unset");
        auto setUser = [&] {
            if (c.before)
                qputenv("QT_NO_GLIB", *c.before);
            else
                qunsetenv("QT_NO_GLIB");
        };
        auto expectUser = [&] {
            ASSERT_EQ(qEnvironmentVariableIsSet("QT_NO_GLIB"), c.before.has_value());
            if (c.before) {
                EXPECT_EQ(qgetenv("QT_NO_GLIB"), *c.before);
            }
        };
        setUser();
        {
            ui::QtStartEnvironment choice;
            ui::FontConfigurationPreload preload(choice);
            EXPECT_EQ(qgetenv("QT_NO_GLIB"), c.whileHeld);
            choice.Release(preload);
            expectUser();
            choice.Release(preload);
            expectUser();
        }
        expectUser();
        {
            ui::QtStartEnvironment choice;
            EXPECT_EQ(qgetenv("QT_NO_GLIB"), c.whileHeld);
        }
        expectUser();
    }
    if (saved)
        qputenv("QT_NO_GLIB", *saved);
    else
        qunsetenv("QT_NO_GLIB");
}

// The box a person answers shows a file name as it stands, whatever markup it seems to hold.
TEST(QtMessageBoxTest, TheBoxShowsItsTextAsItStands) {
    const std::string prompt = "The file '/home/me/<b>lab</b> &lt;1&gt;.wdo' could not be opened.";
    ui::QtMessageBox service;
    const std::unique_ptr<QMessageBox> box =
        service.MakeBox(prompt, platform::vbYesNoCancel | platform::vbQuestion, "Wendaro");
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QString text = QString::fromStdString(prompt);
    EXPECT_EQ(label->text(), text);
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(text));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
}

}  // namespace
