#include "ui/StandardIcon.h"

#include <QApplication>
#include <QColorSpace>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "ui/StoredPictures.h"
#include "ui/StylePictureFiles.h"

namespace ui {

namespace {

// Hands every request to the style's icon, made on the first one.
class StandardIconEngine : public QIconEngine {
public:
    StandardIconEngine(QStyle::StandardPixmap which, QStyle* style, const QStyleOption* option,
                       const QWidget* widget)
        : which_(which), style_(style), widget_(widget) {
        if (option != nullptr)
            direction_ = option->direction;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    // Asked when the icon is set: a standard picture counts as one without looking it up.
    bool isNull() override { return resolved_ && icon_.isNull(); }
    QIconEngine* clone() const override { return new StandardIconEngine(*this); }
    QString key() const override { return QStringLiteral("ui::StandardIconEngine"); }

private:
    const QIcon& Icon() {
        if (!resolved_) {
            QStyle* style = style_ ? style_.data() : QApplication::style();
            QStyleOption option;
            if (direction_)
                option.direction = *direction_;
            icon_ = style->standardIcon(which_, direction_ ? &option : nullptr, widget_.data());
            resolved_ = true;
        }
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QPointer<QStyle> style_;
    QPointer<const QWidget> widget_;
    std::optional<Qt::LayoutDirection> direction_;
    QIcon icon_;
    bool resolved_ = false;
};

// A picture of the style's standard set, from the files Qt's common style draws it from: only
// the file of the size asked for is taken, from the pictures stored at build time when it is
// small, else read as the PNG it is. The style's own icon reads every size of every picture
// when it is made, and asks each of Qt's image format plugins about each file first, which
// loads them all: a noticeable part of showing the window.
// Sizes are chosen and pictures made in each mode as the style's icon does it: a file is taken
// for the size its name gives until it has been read, and for its own size after.
class StylePictureEngine : public QIconEngine {
public:
    // `onStem`, when given, names the files of the picture for the state on.
    StylePictureEngine(const char* stem, const char* onStem, const std::vector<int>& sides) {
        for (const int side : sides)
            files_.push_back({stem, side, QIcon::Off, QSize(side, side), QIcon()});
        if (onStem != nullptr) {
            for (const int side : sides)
                files_.push_back({onStem, side, QIcon::On, QSize(side, side), QIcon()});
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    // Asked for the size in device pixels: the default scaled pixmap is this one.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Picture(Best(size, state)).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override {
        QSize actual = files_[Best(size, state)].size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    // Each file holds the picture for the normal mode in its state.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        for (const auto& file : files_) {
            if (mode == QIcon::Normal && file.state == state)
                sizes.push_back(file.size);
        }
        return sizes;
    }
    QString iconName() override { return {}; }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new StylePictureEngine(*this); }
    QString key() const override { return QStringLiteral("ui::StylePictureEngine"); }

private:
    struct PictureFile {
        const char* stem;
        int side;
        QIcon::State state;
        QSize size;
        QIcon picture;
    };

    static qint64 Area(const QSize& size) { return qint64(size.width()) * size.height(); }

    // As the style's icon chooses: among the pictures of the state asked for (of the other
    // state when it has none), the smallest at least as large as asked, else the largest.
    std::size_t Best(const QSize& size, QIcon::State state) const {
        const bool stateHasFiles = std::any_of(files_.begin(), files_.end(),
                                               [state](const auto& f) { return f.state == state; });
        const qint64 wanted = Area(size);
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            if ((files_[i].state == state) != stateHasFiles)
                continue;
            if (!best) {
                best = i;
                continue;
            }
            const qint64 area = Area(files_[i].size);
            const qint64 bestArea = Area(files_[*best].size);
            const qint64 smaller = std::min(area, bestArea);
            if ((smaller >= wanted ? smaller : std::max(area, bestArea)) == area)
                best = i;
        }
        return best.value_or(0);
    }

    const QIcon& Picture(std::size_t index) {
        PictureFile& file = files_[index];
        if (file.picture.isNull()) {
            QImage image;
            if (const StoredPicture* stored = FindStoredPicture(file.stem, file.side)) {
                image = StoredImage(*stored);
            } else {
                QImageReader reader(StylePictureFile(file.stem, file.side), "png");
                reader.setAutoDetectImageFormat(false);
                image = reader.read();
            }
            const QPixmap picture = QPixmap::fromImage(image);
            if (!picture.isNull())
                file.size = picture.size();
            file.picture.addPixmap(picture, QIcon::Normal, file.state);
        }
        return file.picture;
    }

    std::vector<PictureFile> files_;
};

}  // namespace

const StoredPicture* FindStoredPicture(const char* stem, int side) {
    for (std::size_t i = 0; i < kStoredPictureCount; ++i) {
        const StoredPicture& picture = kStoredPictures[i];
        if (picture.side == side && std::strcmp(picture.stem, stem) == 0)
            return &picture;
    }
    return nullptr;
}

QImage StoredImage(const StoredPicture& picture) {
    // Read-only pixels: the image copies them only if something paints into it.
    QImage image(picture.pixels, picture.width, picture.height, picture.bytesPerLine,
                 static_cast<QImage::Format>(picture.format));
    if (picture.colors != nullptr)
        image.setColorTable(QList<QRgb>(picture.colors, picture.colors + picture.colorCount));
    if (picture.colorSpace != nullptr) {
        image.setColorSpace(QColorSpace::fromIccProfile(QByteArray::fromRawData(
            reinterpret_cast<const char*>(picture.colorSpace), picture.colorSpaceSize)));
    }
    return image;
}

QIcon StylePicture(QStyle::StandardPixmap which) {
    for (const auto& files : PictureFiles()) {
        if (files.which != which)
            continue;
        // An icon theme that draws the picture itself has the style show the theme's.
        if (!QIcon::themeName().isEmpty()) {
            for (const char* name : files.themeNames) {
                if (QIcon::hasThemeIcon(QLatin1String(name)))
                    return {};
            }
        }
        for (const int side : files.sizes) {
            if (!QFile::exists(StylePictureFile(files.stem, side)) ||
                (files.onStem != nullptr && !QFile::exists(StylePictureFile(files.onStem, side))))
                return {};
        }
        return QIcon(new StylePictureEngine(files.stem, files.onStem, files.sizes));
    }
    return {};
}

QIcon StandardIcon(QStyle::StandardPixmap which) {
    return StandardIcon(which, nullptr, nullptr, nullptr);
}

QIcon StandardIcon(QStyle::StandardPixmap which, QStyle* style, const QStyleOption* option,
                   const QWidget* widget) {
    return QIcon(new StandardIconEngine(which, style, option, widget));
}

}  // namespace ui
