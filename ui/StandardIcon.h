#pragma once
// An icon of the style's standard set that is looked up only when something draws or measures
// it. Loading the set's pictures costs a noticeable part of a start, and a hidden run, which
// never shows its window, never needs them.

#include <QIcon>
#include <QStyle>

namespace ui {

QIcon StandardIcon(QStyle::StandardPixmap which);

// The same, looked up in `style` (the application's style once `style` is gone) for `widget`,
// with an option that carries `option`'s layout direction (none without `option`): the
// pictures that depend on an option depend on its direction alone.
QIcon StandardIcon(QStyle::StandardPixmap which, QStyle* style, const QStyleOption* option,
                   const QWidget* widget);

// The picture `which` as the common styles draw it from Qt's own files, read only when drawn;
// a null icon for a picture it does not know, or one the icon theme draws.
QIcon StylePicture(QStyle::StandardPixmap which);

}  // namespace ui
