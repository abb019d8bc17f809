#pragma once
// Text in the machine's ANSI code page (1252).

#include <array>
#include <string>
#include <string_view>

namespace winsys {

namespace text_detail {

// Upper case of each byte by code page 1252: a-z and the letters above ASCII (à..þ but ÷,
// and š œ ž ÿ). A table, since names are compared and hashed byte by byte on every lookup.
constexpr std::array<char, 256> UpperTable() {
    std::array<char, 256> table{};
    for (int u = 0; u < 256; ++u) {
        int upper = u;
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) {
            upper = u - 0x20;
        } else if (u == 0x9A || u == 0x9C || u == 0x9E) {
            upper = u - 0x10;
        } else if (u == 0xFF) {
            upper = 0x9F;
        }
        table[static_cast<std::size_t>(u)] = static_cast<char>(upper);
    }
    return table;
}

inline constexpr std::array<char, 256> kUpper = UpperTable();

}  // namespace text_detail

// Upper case by code page 1252, as the registry and INI files compare names.
inline char UpperAnsi(char c) {
    return text_detail::kUpper[static_cast<unsigned char>(c)];
}
std::string UpperAnsi(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Conversions at the edge to the toolkit and the host (UTF-8). Every byte converts to a
// character and back to the same byte: the five bytes code page 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081, U+008D, U+008F, U+0090, U+009D.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);      // characters outside 1252 become "?"
std::string WideToAnsi(std::u16string_view utf16);  // likewise

}  // namespace winsys
