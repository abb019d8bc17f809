/*
 * Converts between the core's ANSI byte strings and Qt's UTF-16 strings through the winsys
 * conversions, always passing explicit lengths rather than relying on a terminator.
 */
#include "ui/AnsiText.h"

#include "winsys/WideText.h"

namespace ui {

QString ToQString(std::string_view ansi) {
    const std::u16string wide = winsys::AnsiToUtf16(ansi);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQString(const QString& text) {
    return winsys::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                   static_cast<std::size_t>(text.size())));
}

}  // namespace ui
