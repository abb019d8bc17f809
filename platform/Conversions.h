#pragma once
// Number conversions shared by every layer: how numeric texts are read and how fractions
// become whole numbers.

#include <string>

namespace platform {

// The value of the leading decimal number of `text`: blanks are skipped, digits with at
// most one "." are taken, reading stops at the first other character; 0 when the text has
// no leading number. The decimal point is always ".", whatever the locale.
double LeadingNumber(const std::string& text);

// The nearest whole number, halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
// NaN gives 0; values beyond the range of long long give its nearest end.
long long RoundHalfEven(double value);

}  // namespace platform
