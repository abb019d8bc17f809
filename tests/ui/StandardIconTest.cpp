// A standard icon looked up on first use draws what the style's own icon draws.

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include "ui/StandardIcon.h"

namespace {

QImage Drawn(const QIcon& icon) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, 16, 16));
    return image;
}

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
        // A copy draws the same.
        const QIcon copy = lazy;
        EXPECT_EQ(copy.pixmap(16, 16, QIcon::Disabled).toImage(),
                  style.pixmap(16, 16, QIcon::Disabled).toImage())
            << which;
    }
}

}  // namespace
