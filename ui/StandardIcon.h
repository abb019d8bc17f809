#pragma once
// An icon of the style's standard set that is looked up only when something draws or measures
// it. Loading the set's pictures costs a noticeable part of a start, and a hidden run, which
// never shows its window, never needs them.

#include <QIcon>
#include <QStyle>

namespace ui {

QIcon StandardIcon(QStyle::StandardPixmap which);

}  // namespace ui
