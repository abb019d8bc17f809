// The About box: version, title, localized captions, and links opened through the shell.

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "platform/modUtilities.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "ui/frmAbout.h"
#include "winsys/Application.h"
#include "winsys/Journal.h"

namespace {

using gui_testing::Find;

// Each test gets its own TestMachine. The destructor sets the title back to Wendaro so that a
// title set by one test does not reach the next.
class AboutBoxTest : public ::testing::Test {
protected:
    ~AboutBoxTest() override { winsys::SetAppTitle("Wendaro"); }
    // Keeps only the journal's ShellExecute entries, which are what a link click leaves; each
    // entry's fields are read with Get by name.
    std::vector<winsys::JournalEntry> ShellCalls() {
        std::vector<winsys::JournalEntry> calls;
        for (const auto& entry : winsys::ReadJournal(m.Get()))
            if (entry.event == "ShellExecute")
                calls.push_back(entry);
        return calls;
    }
    // Builds major.minor.revision from the running program, e.g. 1.2.3 for major 1, minor 2,
    // revision 3, so the expected label and link text follow the version instead of a fixed
    // number.
    std::string Version() const {
        return std::to_string(winsys::AppMajor()) + "." + std::to_string(winsys::AppMinor()) + "." +
               std::to_string(winsys::AppRevision());
    }
    testing_support::TestMachine m;
};

TEST_F(AboutBoxTest, ShowsTitleVersionAndBuiltInTexts) {
    ui::frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Wendaro"));
    EXPECT_EQ(about.lblLabel(7)->text().toStdString(),
              "Version " + Version() + " - BETA RELEASE 2");
    EXPECT_EQ(about.lblLabel(6)->text(), QStringLiteral("Wendaro"));
    EXPECT_EQ(about.lblLabel(3)->text(), QStringLiteral("Visit the Wendaro Home Page"));
    EXPECT_EQ(about.lblLabel(2)->text(), QStringLiteral("Visit our Home Page"));
    EXPECT_EQ(about.lblLabel(4)->text(), QString::fromLatin1(ui::kProductSiteAddress));
    EXPECT_EQ(about.lblLabel(5)->text(), QString::fromLatin1(ui::kMakerSiteAddress));
    EXPECT_EQ(Find<QPushButton>(&about, QStringLiteral("cmdButton(0)"))->text(),
              QStringLiteral("OK"));
}

TEST_F(AboutBoxTest, TheTrayProgramGetsItsOwnTitle) {
    // Set before the box is built, since label 6 takes the title when the box is constructed.
    winsys::SetAppTitle("WdoSysTray");
    ui::frmAbout about;
    EXPECT_EQ(about.lblLabel(6)->text(), QStringLiteral("WdoSysTray"));
    EXPECT_EQ(about.lblLabel(7)->text().toStdString(),
              "Version " + Version() + " - BETA RELEASE 2");
}

// Each link opens its address with the version the program runs, through the shell call
// the machine journals; the other labels open nothing.
TEST_F(AboutBoxTest, LinksOpenThroughTheShellWithTheVersion) {
    ui::frmAbout about;
    about.show();
    // Labels 3 and 7 are captions, not links, so these clicks must leave no ShellExecute entry.
    QTest::mouseClick(about.lblLabel(3), Qt::LeftButton);
    QTest::mouseClick(about.lblLabel(7), Qt::LeftButton);
    EXPECT_TRUE(ShellCalls().empty());

    QTest::mouseClick(about.lblLabel(4), Qt::LeftButton);
    QTest::mouseClick(about.lblLabel(5), Qt::LeftButton);
    const auto calls = ShellCalls();
    // ASSERT stops the test here so that calls[1] is never read when fewer than two calls were
    // journaled.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Get("target"),
              std::string(ui::kProductSiteAddress) + "?src=App:" + Version());
    EXPECT_EQ(calls[1].Get("target"), std::string(ui::kMakerSiteAddress) + "?src=App:" + Version());
    EXPECT_EQ(calls[0].Get("verb"), "");
    EXPECT_EQ(calls[0].Get("folder"), "c:\\");
    EXPECT_EQ(calls[0].Get("show"), "1");
}

TEST_F(AboutBoxTest, LanguageFileReplacesCaptionsButNeverTheLinks) {
    // UserInfo\Language names the file de-DE.wlf in the program folder. WindowTitles 0 carries a
    // {%0} slot that takes the app title, Buttons 0 is the OK button, and Messages 61 and 62 are
    // the captions of labels 3 and 2.
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", "de-DE"));
    testing_support::WriteFile(m.ProgramDir() / "de-DE.wlf",
                               "[WindowTitles]\r\n0=Info zu {%0}\r\n[Buttons]\r\n0=Schlie\xdf"
                               "en\r\n[Messages]\r\n61=Zur Wendaro-Seite\r\n62=Zu uns\r\n");
    ui::frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Info zu Wendaro"));
    EXPECT_EQ(about.lblLabel(3)->text(), QStringLiteral("Zur Wendaro-Seite"));
    EXPECT_EQ(about.lblLabel(2)->text(), QStringLiteral("Zu uns"));
    EXPECT_EQ(Find<QPushButton>(&about, QStringLiteral("cmdButton(0)"))->text(),
              QString::fromUtf8("Schließen"));
    // Address labels keep their built-in text even with a language file present.
    EXPECT_EQ(about.lblLabel(4)->text(), QString::fromLatin1(ui::kProductSiteAddress));
}

TEST_F(AboutBoxTest, OKClosesTheModalBox) {
    // The runner clicks OK as soon as the box comes up, so RunDialog returns Accepted, and Shown
    // lists frmAbout as the only dialog run.
    gui_testing::ScriptedDialogRunner runner;
    runner.Expect(
        [](QDialog& dialog) { gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)")); });
    ui::frmAbout about;
    EXPECT_EQ(ui::RunDialog(about), QDialog::Accepted);
    EXPECT_EQ(runner.Shown(), std::vector<std::string>{"frmAbout"});
}

// The tray program's box has no owner, is not modal, and a second request brings the same
// window forward instead of opening another.
TEST_F(AboutBoxTest, ModelessBoxIsOneWindowWithoutOwner) {
    // QPointer turns null when the window is deleted, which is how the test sees that OK destroys
    // the box.
    QPointer<ui::frmAbout> first = ui::frmAbout::ShowModeless();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_FALSE(first->isModal());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(ui::frmAbout::ShowModeless(), first.data());
    gui_testing::Click(first.data(), QStringLiteral("cmdButton(0)"));
    // Deletion is deferred, so posted DeferredDelete events are delivered here before checking
    // that the pointer went null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // With the first window gone, a new request opens a new window.
    QPointer<ui::frmAbout> second = ui::frmAbout::ShowModeless();
    ASSERT_FALSE(second.isNull());
    second->close();
    // Closed and its deferred delete delivered so that no window outlives the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
