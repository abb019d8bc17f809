#include "ui/LookAndFeel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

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

// Runs `check(font, what)` for each font dialog text comes in, under each look: the
// program's, a bold one and a font of a control's own, each as a label resolves it.
template <typename Check>
void InEachDialogFont(Check check) {
    InEachLook([&check](bool modern) {
        QLabel plain;
        QLabel bold;
        QFont boldFont = bold.font();
        boldFont.setBold(true);
        bold.setFont(boldFont);
        QLabel own;
        own.setFont(QFont(QStringLiteral("DejaVu Serif"), 14));
        for (const QLabel* label : {&plain, &bold, &own})
            check(label->font(),
                  label->font().family().toStdString() + (modern ? " fusion" : " windows"));
    });
}

// Dialog text is drawn as Windows draws it, without kerning, in either look, in the
// program's font and in fonts of the controls' own: "AV" is as wide as its two letters.
TEST(LookAndFeelTest, DialogTextIsNotKerned) {
    InEachDialogFont([](const QFont& font, const std::string& what) {
        const QFontMetricsF metrics(font);
        const qreal letters =
            metrics.horizontalAdvance(QChar(u'A')) + metrics.horizontalAdvance(QChar(u'V'));
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("AVAVAV")), 3 * letters) << what;
    });
}

// As on Windows, a letter of dialog text is fitted to whole pixels and advances by whole
// pixels, in either look and in each of those fonts.
TEST(LookAndFeelTest, DialogTextStandsOnWholePixels) {
    InEachDialogFont([](const QFont& font, const std::string& what) {
        const QString sample =
            QStringLiteral("Wendaro Network Adapter: 192.168.10.21 illumination");
        const QFontMetricsF metrics(font);
        qreal sum = 0;
        for (const QChar letter : sample) {
            const qreal advance = metrics.horizontalAdvance(letter);
            EXPECT_EQ(advance, std::round(advance)) << what << " '" << letter.toLatin1() << "'";
            sum += advance;
        }
        EXPECT_EQ(metrics.horizontalAdvance(sample), sum) << what;
    });
}

// The classic look draws its frames itself (the sunken frames of a field and a drop-down list,
// the frame around a tab control's pages, a group box's etched frame): pixel for pixel as the
// Windows style does, in any size, state and place, and by the style itself where the drawing
// is scaled or antialiased or the frame is not the kind it fills.
TEST(LookAndFeelTest, ClassicFramesAreTheWindowsStylesOwn) {
    const QString before = ui::LookName();
    testing_support::TempDir folder;
    ui::ApplyLookAndFeel(folder.Path() / "Wdo.exe.manifest");
    ASSERT_EQ(ui::LookName(), QStringLiteral("windows"));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Windows")));
    // Each role its own colour, so that a bevel in the wrong one shows.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Dark, QColor(0x80, 0x10, 0x10));
    palette.setColor(QPalette::Light, QColor(0xf0, 0xe0, 0x20));
    palette.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x80));
    palette.setColor(QPalette::Midlight, QColor(0x20, 0xc0, 0x20));
    palette.setColor(QPalette::Window, QColor(0xc0, 0x20, 0xc0));
    palette.setColor(QPalette::Base, QColor(0x30, 0xd0, 0xd0));
    palette.setColor(QPalette::Button, QColor(0x50, 0x60, 0x70));
    palette.setColor(QPalette::Mid, QColor(0x90, 0x90, 0x10));

    enum class Drawing { AsIs, Moved, Scaled, Antialiased, HighDensity };
    // What `paint` draws of `rect` on a white picture with room around it, painted as `how`
    // says.
    const auto drawn = [](const QRect& rect, Drawing how, const auto& paint) {
        const qreal ratio = how == Drawing::HighDensity ? 2.0 : 1.0;
        const QSize room = QSize(rect.right() + 12, rect.bottom() + 12) * 1.5;
        QImage image(room * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (how == Drawing::Moved)
            painter.translate(5, 7);
        if (how == Drawing::Scaled)
            painter.scale(1.5, 1.25);
        painter.setRenderHint(QPainter::Antialiasing, how == Drawing::Antialiased);
        paint(painter);
        return image;
    };
    const auto draw = [&](const QStyle& style, QStyle::PrimitiveElement element,
                          const QStyleOption& option, Drawing how) {
        return drawn(option.rect, how,
                     [&](QPainter& painter) { style.drawPrimitive(element, &option, &painter); });
    };
    const QRect rects[] = {{0, 0, 1, 9},    {0, 0, 2, 2},    {0, 0, 3, 7},   {0, 0, 4, 9},
                           {0, 0, 5, 5},    {0, 0, 6, 5},    {2, 1, 9, 4},   {2, 1, 7, 6},
                           {1, 2, 120, 21}, {3, 3, 480, 23}, {4, 1, 300, 55}};
    const QStyle::State states[] = {
        QStyle::State_None,
        QStyle::State_Sunken,
        QStyle::State_Sunken | QStyle::State_Enabled,
        QStyle::State_Sunken | QStyle::State_Enabled | QStyle::State_HasFocus,
        QStyle::State_Sunken | QStyle::State_ReadOnly,
        QStyle::State_Raised,
        QStyle::State_Enabled,
        QStyle::State_Enabled | QStyle::State_HasFocus};
    const auto compare = [&](QStyle::PrimitiveElement element, QStyleOption& option,
                             const char* kind) {
        for (const QRect& rect : rects) {
            for (const QStyle::State state : states) {
                for (const Drawing how : {Drawing::AsIs, Drawing::Moved, Drawing::Scaled,
                                          Drawing::Antialiased, Drawing::HighDensity}) {
                    option.rect = rect;
                    option.state = state;
                    option.palette = palette;
                    EXPECT_EQ(draw(*QApplication::style(), element, option, how),
                              draw(*plain, element, option, how))
                        << kind << " " << rect.width() << "x" << rect.height() << " state "
                        << int(state) << " drawing " << int(how);
                }
            }
        }
    };

    QStyleOptionFrame field;
    field.lineWidth = 2;
    compare(QStyle::PE_Frame, field, "field");
    QStyleOptionTabWidgetFrame pages;
    for (const int lineWidth : {1, 2}) {
        pages.lineWidth = lineWidth;
        for (const QTabBar::Shape shape : {QTabBar::RoundedNorth, QTabBar::RoundedWest}) {
            pages.shape = shape;
            compare(QStyle::PE_FrameTabWidget, pages, "pages");
        }
    }
    QStyleOptionFrame group;
    for (const auto& [lineWidth, midLineWidth, flat] :
         {std::tuple{1, 0, false}, std::tuple{1, 0, true}, std::tuple{2, 0, false},
          std::tuple{1, 1, false}}) {
        group.lineWidth = lineWidth;
        group.midLineWidth = midLineWidth;
        group.features = flat ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        compare(QStyle::PE_FrameGroupBox, group, "group box");
    }

    // A drop-down list, drawn whole or in parts, editable or not, with or without its frame.
    const auto drawList = [&](const QStyle& style, const QStyleOptionComboBox& option,
                              Drawing how) {
        return drawn(option.rect, how, [&](QPainter& painter) {
            style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter);
        });
    };
    const QStyle::State listStates[] = {
        QStyle::State_None, QStyle::State_Enabled, QStyle::State_Enabled | QStyle::State_HasFocus,
        QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On};
    for (const QRect& rect : rects) {
        for (const QStyle::State state : listStates) {
            for (const bool editable : {false, true}) {
                for (const bool frame : {true, false}) {
                    for (const QStyle::SubControls parts :
                         {QStyle::SubControls(QStyle::SC_All),
                          QStyle::SubControls(QStyle::SC_ComboBoxFrame),
                          QStyle::SubControls(QStyle::SC_ComboBoxArrow |
                                              QStyle::SC_ComboBoxEditField)}) {
                        for (const Drawing how : {Drawing::AsIs, Drawing::Moved, Drawing::Scaled,
                                                  Drawing::HighDensity}) {
                            QStyleOptionComboBox list;
                            list.rect = rect;
                            list.state = state;
                            list.palette = palette;
                            list.editable = editable;
                            list.frame = frame;
                            list.subControls = parts;
                            EXPECT_EQ(drawList(*QApplication::style(), list, how),
                                      drawList(*plain, list, how))
                                << "list " << rect.width() << "x" << rect.height() << " state "
                                << int(state) << " editable " << editable << " frame " << frame
                                << " parts " << int(parts) << " drawing " << int(how);
                        }
                    }
                }
            }
        }
    }

    // The controls as a window shows them, through each style's own path to its frames.
    const auto same = [&](QWidget& ours, QWidget& theirs, QSize size) {
        theirs.setStyle(plain.get());
        for (QWidget* control : {&ours, &theirs}) {
            control->setPalette(palette);
            control->resize(size);
        }
        EXPECT_EQ(ours.grab().toImage(), theirs.grab().toImage()) << ours.metaObject()->className();
        theirs.setStyle(nullptr);
    };
    {
        QLineEdit ours(QStringLiteral("192.168.10.21"));
        QLineEdit theirs(QStringLiteral("192.168.10.21"));
        same(ours, theirs, QSize(200, 24));
    }
    {
        QTabWidget ours;
        QTabWidget theirs;
        for (QTabWidget* tabs : {&ours, &theirs}) {
            tabs->addTab(new QLabel(QStringLiteral("Host")), QStringLiteral("General"));
            tabs->addTab(new QWidget, QStringLiteral("Opera"));
        }
        same(ours, theirs, QSize(320, 200));
    }
    for (const bool editable : {false, true}) {
        QComboBox ours;
        QComboBox theirs;
        for (QComboBox* list : {&ours, &theirs}) {
            list->setEditable(editable);
            list->addItem(QStringLiteral("Local Area Connection"));
        }
        same(ours, theirs, QSize(240, 22));
    }
    {
        QGroupBox ours(QStringLiteral("Proxy"));
        QGroupBox theirs(QStringLiteral("Proxy"));
        same(ours, theirs, QSize(260, 90));
        ours.setEnabled(false);
        theirs.setEnabled(false);
        same(ours, theirs, QSize(260, 90));
    }
    QApplication::setStyle(QStyleFactory::create(before));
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
