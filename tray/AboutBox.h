#pragma once
// The About box as the tray program shows it: without owner, not modal, deleted when
// closed.

#include <QWidget>

namespace tray {

// Shows a new About box and returns it.
QWidget* ShowAboutBoxModeless();

}  // namespace tray
