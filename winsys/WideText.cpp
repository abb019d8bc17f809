/*
 * Converts between the machine's code page 1252 text and UTF-16. Toward UTF-16 it goes through the
 * UTF-8 that AnsiToUtf8 gives and decodes each sequence by its lead byte into one unit; the way
 * back is left to WideToAnsi.
 */
#include "winsys/WideText.h"

#include "winsys/Text.h"

namespace winsys {

std::u16string AnsiToUtf16(std::string_view ansi) {
    // Code page 1252 lies inside the basic plane: every UTF-8 sequence here is one unit.
    const std::string utf8 = AnsiToUtf8(ansi);
    std::u16string out;
    // Each 1252 byte yields exactly one unit, so this reservation is the final length.
    out.reserve(ansi.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char16_t unit = lead;
        std::size_t length = 1;
        // A lead byte from 0xE0 up starts three bytes: E2 82 AC gives (0x2 << 12) | (0x02 << 6) |
        // 0x2C = 0x20AC.
        if (lead >= 0xE0) {
            unit = static_cast<char16_t>(((lead & 0x0F) << 12) |
                                         ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                                         (static_cast<unsigned char>(utf8[i + 2]) & 0x3F));
            length = 3;
        } else if (lead >= 0xC0) {
            unit = static_cast<char16_t>(((lead & 0x1F) << 6) |
                                         (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            length = 2;
        }
        out += unit;
        i += length;
    }
    return out;
}

std::string Utf16ToAnsi(std::u16string_view wide) {
    return WideToAnsi(wide);
}

std::string Utf16ToAnsi(const WCHAR* wide) {
    // A null pointer gives the empty text instead of being read.
    if (wide == nullptr) {
        return {};
    }
    return WideToAnsi(std::u16string_view(wide));
}

}  // namespace winsys
