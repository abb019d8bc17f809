#include "winsys/WideText.h"

namespace winsys {

namespace {

// Code points of 0x80..0x9F in code page 1252; 0 where the code page leaves a gap (those
// bytes map to the control character of the same number).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t ToUnit(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) {
        return kHigh[byte - 0x80];
    }
    return byte;
}

char ToAnsi(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<char>(unit);
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == unit) {
            return static_cast<char>(0x80 + i);
        }
    }
    if (unit >= 0x80 && unit < 0xA0 && kHigh[unit - 0x80] == 0) {
        return static_cast<char>(unit);  // the gaps round-trip as themselves
    }
    return '?';
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi) {
        out += ToUnit(static_cast<unsigned char>(c));
    }
    return out;
}

std::string Utf16ToAnsi(std::u16string_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (char16_t unit : wide) {
        out += ToAnsi(unit);
    }
    return out;
}

std::string Utf16ToAnsi(const WCHAR* wide) {
    if (wide == nullptr) {
        return {};
    }
    return Utf16ToAnsi(std::u16string_view(wide));
}

}  // namespace winsys
