// A standard icon looked up on first use draws what the style's own icon draws.

#include <gtest/gtest.h>
#include <QApplication>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStyleFactory>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "ui/StandardIcon.h"
#include "ui/StoredPictures.h"
#include "ui/StylePictureFiles.h"

namespace {

// Renders through QIcon::paint into a 16x16 transparent image. This covers the painting path as
// well as pixmap(), and both are compared.
QImage Drawn(const QIcon& icon) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, 16, 16));
    return image;
}

// For each of four standard pixmaps, the icon from ui::StandardIcon must match the style's own.
// The checks cover the listed sizes, the size chosen for 16x16, the 16px image, the painted
// result, the image at pixel ratio 2.0 and a copy's disabled image.
TEST(StandardIconTest, DrawsAndMeasuresAsTheStylesIcon) {
    for (const auto which : {QStyle::SP_DialogOpenButton, QStyle::SP_DialogApplyButton,
                             QStyle::SP_DriveNetIcon, QStyle::SP_TitleBarContextHelpButton}) {
        const QIcon lazy = ui::StandardIcon(which);
        const QIcon style = QApplication::style()->standardIcon(which);
        EXPECT_FALSE(lazy.isNull());
        EXPECT_EQ(lazy.availableSizes(), style.availableSizes()) << which;
        EXPECT_EQ(lazy.actualSize(QSize(16, 16)), style.actualSize(QSize(16, 16))) << which;
        const QImage picture = lazy.pixmap(16, 16).toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture, style.pixmap(16, 16).toImage()) << which;
        EXPECT_EQ(Drawn(lazy), Drawn(style)) << which;
        // At device pixel ratio 2.0 a 16x16 request yields a 32x32 pixmap, so the high-density
        // image is compared too.
        EXPECT_EQ(lazy.pixmap(QSize(16, 16), 2.0).toImage(),
                  style.pixmap(QSize(16, 16), 2.0).toImage())
            << which;
        // A copy draws the same.
        const QIcon copy = lazy;
        EXPECT_EQ(copy.pixmap(16, 16, QIcon::Disabled).toImage(),
                  style.pixmap(16, 16, QIcon::Disabled).toImage())
            << which;
    }
}

// The pictures read from the style's files, one size at a time, are the styles' own: every
// size chosen, measured and drawn in every mode as the style's icon does it.
const std::vector<QStyle::StandardPixmap> kStylePictures = {
    QStyle::SP_DialogOpenButton,  QStyle::SP_DialogSaveButton,
    QStyle::SP_DialogApplyButton, QStyle::SP_DriveNetIcon,
    QStyle::SP_DirHomeIcon,       QStyle::SP_DirLinkIcon,
    QStyle::SP_DirOpenIcon,       QStyle::SP_TitleBarContextHelpButton,
    QStyle::SP_ComputerIcon};

// Each picture chosen, measured and drawn in every size and mode as each look's own icon.
void ExpectTheStylesOwnPictures(const char* situation) {
    // The sizes cover exact sizes and near-misses, such as 20 and 33. They also include 8 below
    // the smallest, 256 above and the non-square 24x16 and 16x40. This way the choice and scaling
    // made by actualSize and pixmap are compared, not only the exact hits.
    const std::vector<QSize> sizes = {{8, 8},     {16, 16},   {20, 20}, {24, 24},
                                      {32, 32},   {33, 33},   {48, 48}, {64, 64},
                                      {128, 128}, {256, 256}, {24, 16}, {16, 40}};
    // One StylePicture icon is compared with the icon of each of these two styles, so it has to
    // match both looks.
    for (const char* styleName : {"Windows", "Fusion"}) {
        const std::unique_ptr<QStyle> style(QStyleFactory::create(QLatin1String(styleName)));
        // QStyleFactory::create returns null for an unknown style name. The ASSERT ends this
        // helper instead of dereferencing it.
        ASSERT_NE(style, nullptr);
        for (const auto which : kStylePictures) {
            const QIcon picture = ui::StylePicture(which);
            const QIcon own = style->standardIcon(which);
            ASSERT_FALSE(picture.isNull()) << situation << ' ' << which;
            // Every state and every mode is compared, because disabled, active and selected images
            // are derived separately from the normal one.
            for (const auto state : {QIcon::Off, QIcon::On}) {
                for (const auto mode :
                     {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                    // The label names the situation, style, picture, mode and state, so a failure
                    // among hundreds of comparisons can be found.
                    const std::string what = std::string(situation) + ' ' + styleName +
                                             " picture " + std::to_string(which) + " mode " +
                                             std::to_string(mode) + " state " +
                                             std::to_string(state);
                    EXPECT_EQ(picture.availableSizes(mode, state), own.availableSizes(mode, state))
                        << what;
                    for (const QSize& size : sizes) {
                        const std::string where = what + " size " + std::to_string(size.width()) +
                                                  "x" + std::to_string(size.height());
                        EXPECT_EQ(picture.actualSize(size, mode, state),
                                  own.actualSize(size, mode, state))
                            << where;
                        EXPECT_EQ(picture.pixmap(size, mode, state).toImage(),
                                  own.pixmap(size, mode, state).toImage())
                            << where;
                        // The same check at pixel ratio 2.0 compares the larger source images a
                        // style picks for high-density requests.
                        EXPECT_EQ(picture.pixmap(size, 2.0, mode, state).toImage(),
                                  own.pixmap(size, 2.0, mode, state).toImage())
                            << where;
                    }
                }
            }
            // The painted result is compared once per picture, outside the mode loops, since Drawn
            // uses the normal mode and Off state.
            EXPECT_EQ(Drawn(picture), Drawn(own)) << situation << ' ' << styleName << ' ' << which;
        }
    }
}

// The pictures read from the style's files, one size at a time, are the styles' own, without
// an icon theme and under one that does not draw them.
TEST(StandardIconTest, StylePicturesAreTheStylesOwn) {
    // Precondition: no icon theme is set yet. Otherwise the first pass would not test the case
    // without a theme.
    ASSERT_TRUE(QIcon::themeName().isEmpty());
    ExpectTheStylesOwnPictures("without a theme");

    // The theme "plain" lists one 16x16/apps folder but has no files, so the theme exists yet
    // draws none of the pictures.
    testing_support::TempDir folder;
    const QString themes = QString::fromStdString(folder.Path().string());
    // The theme name and search paths are process-wide QIcon settings. They are saved here and
    // restored below so later tests see them unchanged.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    testing_support::WriteFile(folder.Path() / "plain" / "index.theme",
                               "[Icon Theme]\nName=plain\nDirectories=16x16/apps\n\n"
                               "[16x16/apps]\nSize=16\nType=Fixed\n");
    QIcon::setThemeSearchPaths({themes});
    QIcon::setThemeName(QStringLiteral("plain"));
    ExpectTheStylesOwnPictures("under a theme without them");
    // The theme name is cleared before the paths are restored, so no theme is looked up in the
    // temporary folder after it goes away.
    QIcon::setThemeName(QString());
    QIcon::setThemeSearchPaths(searchPaths);

    // Pictures it does not read itself are left to the style.
    EXPECT_TRUE(ui::StylePicture(QStyle::SP_ArrowBack).isNull());
    EXPECT_TRUE(ui::StylePicture(QStyle::SP_ToolBarHorizontalExtensionButton).isNull());
}

// A theme that draws a picture has the style show the theme's.
TEST(StandardIconTest, AThemesOwnPictureIsLeftToTheStyle) {
    // The theme "drawn" holds one red 16x16 document-save.png and no open picture.
    testing_support::TempDir folder;
    const QStringList searchPaths = QIcon::themeSearchPaths();
    testing_support::WriteFile(folder.Path() / "drawn" / "index.theme",
                               "[Icon Theme]\nName=drawn\nDirectories=16x16/actions\n\n"
                               "[16x16/actions]\nSize=16\nType=Fixed\n");
    std::filesystem::create_directories(folder.Path() / "drawn" / "16x16" / "actions");
    QImage save(16, 16, QImage::Format_ARGB32);
    save.fill(Qt::red);
    ASSERT_TRUE(
        save.save(QString::fromStdString((folder.Path() / "drawn" / "16x16" / "actions").string()) +
                      QStringLiteral("/document-save.png"),
                  "PNG"));
    QIcon::setThemeSearchPaths({QString::fromStdString(folder.Path().string())});
    QIcon::setThemeName(QStringLiteral("drawn"));
    // The save picture is null because the theme draws it. The open picture is still provided
    // because the theme has no file for it.
    EXPECT_TRUE(ui::StylePicture(QStyle::SP_DialogSaveButton).isNull());
    EXPECT_FALSE(ui::StylePicture(QStyle::SP_DialogOpenButton).isNull());
    const std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
    // The Fusion style then takes the save icon from the theme: the center pixel is the red that
    // was saved.
    EXPECT_EQ(style->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16).toImage().pixel(8, 8),
              QColor(Qt::red).rgb());
    QIcon::setThemeName(QString());
    QIcon::setThemeSearchPaths(searchPaths);
}

// The pictures stored at build time are every small file of the set, each the image Qt reads
// from that file: pixels, format, color table and color space.
TEST(StandardIconTest, StoredPicturesAreTheFilesAsRead) {
    // Each file set is walked through each of its sizes and each of its plain and "on" stems. A
    // set without an "on" stem has a null onStem, which is skipped.
    for (const auto& files : ui::PictureFiles()) {
        for (const int side : files.sizes) {
            for (const char* stem : {files.stem, files.onStem}) {
                if (stem == nullptr)
                    continue;
                const ui::StoredPicture* stored = ui::FindStoredPicture(stem, side);
                // Sizes above kStoredPictureSide are not stored, so the lookup must give null.
                if (side > ui::kStoredPictureSide) {
                    EXPECT_EQ(stored, nullptr) << stem << ' ' << side;
                    continue;
                }
                ASSERT_NE(stored, nullptr) << stem << ' ' << side;
                // The reference is the file itself, read as PNG with format detection off, so Qt's
                // own reading decides the expected image.
                QImageReader reader(ui::StylePictureFile(stem, side), "png");
                reader.setAutoDetectImageFormat(false);
                const QImage read = reader.read();
                const QImage image = ui::StoredImage(*stored);
                ASSERT_FALSE(read.isNull()) << stem << ' ' << side;
                // Format, color table and color space are checked one by one, so a failure names
                // which part differs before the whole-image comparison.
                EXPECT_EQ(image.format(), read.format()) << stem << ' ' << side;
                EXPECT_EQ(image.colorTable(), read.colorTable()) << stem << ' ' << side;
                EXPECT_EQ(image.colorSpace(), read.colorSpace()) << stem << ' ' << side;
                EXPECT_EQ(image, read) << stem << ' ' << side;
            }
        }
    }
    // Lookups outside the stored set give null rather than a nearby picture.
    EXPECT_EQ(ui::FindStoredPicture("standardbutton-open", 24), nullptr);
    EXPECT_EQ(ui::FindStoredPicture("no-such-picture", 16), nullptr);
}

}  // namespace
