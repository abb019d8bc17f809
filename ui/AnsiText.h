#pragma once
// Text at the Qt edge: the core keeps its text in the machine's ANSI code page (1252),
// Qt in UTF-16. Every byte has a Unicode character and comes back as the same byte (the
// five bytes 1252 leaves undefined as the control characters of the same number); a
// Unicode character without a 1252 one becomes "?".

#include <QString>
#include <string>
#include <string_view>

namespace ui {

QString ToQString(std::string_view ansi);
std::string FromQString(const QString& text);

}  // namespace ui
