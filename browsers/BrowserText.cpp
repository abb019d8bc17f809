/*
 * Lower-cases code page 1252 text byte by byte and trims spaces from both ends of a text, as a
 * view or as a copy.
 */
#include "browsers/BrowserText.h"

namespace browsers {

char LowerAnsi(char c) {
    const auto u = static_cast<unsigned char>(c);
    // For example, 0xC9 becomes 0xE9. 0xD7 is kept out and reaches the switch's default, which
    // returns it unchanged.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
        return static_cast<char>(u + 0x20);
    }
    switch (u) {
        case 0x8A:  // S with caron
        case 0x8C:  // OE
        case 0x8E:  // Z with caron
            return static_cast<char>(u + 0x10);
        case 0x9F:  // Y with diaeresis
            return static_cast<char>(0xFF);
        default:
            return c;
    }
}

std::string LowerAnsi(std::string text) {
    for (char& c : text) {
        c = LowerAnsi(c);
    }
    return text;
}

std::string_view TrimBlanksView(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // An empty text, or one of spaces alone, gives an empty view.
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  ab  ", first is 2 and the last non-space is 3, so the length is 2 and the result is
    // "ab".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TrimBlanks(const std::string& text) {
    return std::string(TrimBlanksView(text));
}

}  // namespace browsers
