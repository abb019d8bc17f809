#pragma once
// UTF-16 text at the edge of the wide-character calls (networking, DHCP): the machine's
// own text is code page 1252, the W functions take and give UTF-16.

#include <string>
#include <string_view>

namespace winsys {

using WCHAR = char16_t;

// Every 1252 character maps to one UTF-16 unit.
std::u16string AnsiToUtf16(std::string_view ansi);
// Units without a 1252 character become "?". A null pointer gives the empty text.
std::string Utf16ToAnsi(std::u16string_view wide);
std::string Utf16ToAnsi(const WCHAR* wide);

}  // namespace winsys
