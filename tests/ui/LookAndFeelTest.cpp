#include "ui/LookAndFeel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

#include "platform/clsEasyRegistry.h"
#include "tests/common/TestMachine.h"

namespace {

// Runs `check(modern)` under the classic look, then the modern one, each chosen by its
// manifest; the look and font of before are back afterwards.
template <typename Check>
void InEachLook(Check check) {
    const QString before = ui::LookName();
    const QFont beforeFont = QApplication::font();
    testing_support::TempDir folder;
    const auto manifest = folder.Path() / "Wdo.exe.manifest";
    for (const bool modern : {false, true}) {
        if (modern)
            testing_support::WriteFile(manifest, "<assembly/>");
        ui::ApplyLookAndFeel(manifest);
        check(modern);
    }
    QApplication::setFont(beforeFont);
    QApplication::setStyle(QStyleFactory::create(before));
}

// The manifest decides the look at start: present the modern one, absent the classic one.
TEST(LookAndFeelTest, TheManifestChoosesTheStyle) {
    const QString before = ui::LookName();
    testing_support::TempDir folder;
    const auto manifest = folder.Path() / "Wdo.exe.manifest";
    ui::ApplyLookAndFeel(manifest);
    EXPECT_EQ(ui::LookName(), QStringLiteral("windows"));
    testing_support::WriteFile(manifest, "<assembly/>");
    ui::ApplyLookAndFeel(manifest);
    EXPECT_EQ(ui::LookName(), QStringLiteral("fusion"));
    QApplication::setStyle(QStyleFactory::create(before));
}

// The extension buttons' pictures, looked up only when drawn, are the chosen style's own.
TEST(LookAndFeelTest, ExtensionButtonsShowTheStylesPictures) {
    InEachLook([](bool modern) {
        const std::unique_ptr<QStyle> own(QStyleFactory::create(ui::LookName()));
        for (const auto which :
             {QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOpenButton}) {
            for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
                QStyleOption option;
                option.direction = direction;
                const QIcon shown = QApplication::style()->standardIcon(which, &option);
                const QIcon expected = own->standardIcon(which, &option);
                EXPECT_FALSE(shown.isNull()) << which;
                EXPECT_EQ(shown.availableSizes(), expected.availableSizes()) << which;
                EXPECT_EQ(shown.pixmap(16, 16).toImage(), expected.pixmap(16, 16).toImage())
                    << which << (modern ? " fusion " : " windows ") << direction;
            }
            EXPECT_EQ(QApplication::style()->standardIcon(which).pixmap(16, 16).toImage(),
                      own->standardIcon(which).pixmap(16, 16).toImage())
                << which;
        }
    });
}

// Dialog text is drawn as Windows draws it, without kerning, in either look, in the
// program's font and in fonts of the controls' own: "AV" is as wide as its two letters.
TEST(LookAndFeelTest, DialogTextIsNotKerned) {
    InEachLook([](bool modern) {
        QLabel plain;
        QLabel bold;
        QFont boldFont = bold.font();
        boldFont.setBold(true);
        bold.setFont(boldFont);
        QLabel own;
        own.setFont(QFont(QStringLiteral("DejaVu Serif"), 14));
        for (const QLabel* label : {&plain, &bold, &own}) {
            const QFontMetricsF metrics(label->font());
            const qreal letters =
                metrics.horizontalAdvance(QChar(u'A')) + metrics.horizontalAdvance(QChar(u'V'));
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("AVAVAV")), 3 * letters)
                << label->font().family().toStdString() << (modern ? " fusion" : " windows");
        }
    });
}

// Each program takes its look from its own manifest in the installed program folder: the
// folder of the main program's App Paths entry, else the program's own folder.
TEST(LookAndFeelTest, EachProgramReadsItsManifestInTheInstalledFolder) {
    const QString before = ui::LookName();
    testing_support::TestMachine machine("xp");
    testing_support::WriteFile(machine.ProgramDir() / "WdoSysTray.exe.manifest", "<assembly/>");
    ui::ApplyProgramLook("WdoSysTray.exe");
    EXPECT_EQ(ui::LookName(), QStringLiteral("fusion"));
    ui::ApplyProgramLook("Wdo.exe");
    EXPECT_EQ(ui::LookName(), QStringLiteral("windows"));

    testing_support::TempDir installed;
    platform::clsEasyRegistry registry;
    registry.Cd("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    registry.MakeKey("App Paths\\Wdo.exe");
    registry.Cd("App Paths\\Wdo.exe");
    registry.ValueOf("Path", platform::kRegTypeString, installed.Path().string());
    ui::ApplyProgramLook("WdoSysTray.exe");
    EXPECT_EQ(ui::LookName(), QStringLiteral("windows")) << "not the own folder";
    testing_support::WriteFile(installed.Path() / "WdoSysTray.exe.manifest", "<assembly/>");
    ui::ApplyProgramLook("WdoSysTray.exe");
    EXPECT_EQ(ui::LookName(), QStringLiteral("fusion"));
    QApplication::setStyle(QStyleFactory::create(before));
}

}  // namespace
