#include "ui/StandardIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <optional>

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

}  // namespace

QIcon StandardIcon(QStyle::StandardPixmap which) {
    return StandardIcon(which, nullptr, nullptr, nullptr);
}

QIcon StandardIcon(QStyle::StandardPixmap which, QStyle* style, const QStyleOption* option,
                   const QWidget* widget) {
    return QIcon(new StandardIconEngine(which, style, option, widget));
}

}  // namespace ui
