#include "ui/StandardIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

namespace ui {

namespace {

// Hands every request to the style's icon, made on the first one.
class StandardIconEngine : public QIconEngine {
public:
    explicit StandardIconEngine(QStyle::StandardPixmap which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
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
            icon_ = QApplication::style()->standardIcon(which_);
            resolved_ = true;
        }
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool resolved_ = false;
};

}  // namespace

QIcon StandardIcon(QStyle::StandardPixmap which) {
    return QIcon(new StandardIconEngine(which));
}

}  // namespace ui
