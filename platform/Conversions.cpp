#include "platform/Conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

double LeadingNumber(const std::string& text) {
    std::string number;
    bool seenPoint = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            number += c;
        } else {
            break;
        }
    }
    // from_chars, unlike strtod, ignores the C locale's decimal point.
    double value = 0;
    const char* first = number.data();
    const char* last = first + number.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Too large only when a digit before the point is not zero; otherwise the text is
        // a fraction too small for a double, which is 0, not infinity.
        std::size_t point = number.find('.');
        bool large = number.substr(0, point).find_first_not_of('0') != std::string::npos;
        return large ? std::numeric_limits<double>::infinity() : 0;
    }
    if (ec != std::errc() || end == first) {
        return 0;
    }
    return value;
}

long long RoundHalfEven(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) {
        return std::numeric_limits<long long>::max();
    }
    if (value < -kLimit) {
        return std::numeric_limits<long long>::min();
    }
    double floor = std::floor(value);
    double fraction = value - floor;
    if (fraction > 0.5) {
        floor += 1;
    } else if (fraction == 0.5 && std::fmod(floor, 2.0) != 0) {
        floor += 1;
    }
    if (floor >= kLimit) {
        return std::numeric_limits<long long>::max();
    }
    return static_cast<long long>(floor);
}

}  // namespace platform
