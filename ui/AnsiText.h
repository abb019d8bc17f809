#pragma once
// Text at the Qt edge: the core keeps its text in the machine's ANSI code page (1252),
// Qt in UTF-16. Every 1252 character has a Unicode one; a Unicode character without a
// 1252 one becomes "?".

#include <QString>
#include <string>
#include <string_view>

namespace ui {

QString ToQString(std::string_view ansi);
std::string FromQString(const QString& text);

}  // namespace ui
