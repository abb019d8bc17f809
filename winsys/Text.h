#pragma once
// Text in the machine's ANSI code page (1252).

#include <string>
#include <string_view>

namespace winsys {

// Upper case by code page 1252, as the registry and INI files compare names.
char UpperAnsi(char c);
std::string UpperAnsi(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Conversions at the edge to the toolkit and the host (UTF-8). Every byte converts to a
// character and back to the same byte: the five bytes code page 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081, U+008D, U+008F, U+0090, U+009D.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);      // characters outside 1252 become "?"
std::string WideToAnsi(std::u16string_view utf16);  // likewise

}  // namespace winsys
