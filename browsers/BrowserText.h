#pragma once
// Text helpers the browser classes share. Text is code page 1252.

#include <string>
#include <string_view>

namespace browsers {

// Lower case by code page 1252, the counterpart of the registry's upper-casing.
char LowerAnsi(char c);
std::string LowerAnsi(std::string text);

// The text without the space characters at its ends (tabs stay).
std::string TrimBlanks(const std::string& text);
// The same, as a view into `text`: for a look at the text that keeps no copy.
std::string_view TrimBlanksView(std::string_view text);

}  // namespace browsers
