/*
 * Converts text between code page 1252, UTF-8 and UTF-16, and compares it without regard to case.
 * It also keeps the per-thread last error code and a strict whole-number parser. The kHigh table
 * serves both directions: AppendAnsiAsUtf8 reads bytes 0x80..0x9F through it, and
 * AnsiFromCodePoint searches it in reverse, while bytes the code page leaves undefined map to
 * themselves. Host names go through the strict decoder NextUtf8, which falls back to the raw bytes
 * when a name is no UTF-8. Utf8ToAnsi decodes leniently and turns what it cannot map into "?".
 */
#include "winsys/Text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "winsys/WinTypes.h"

namespace winsys {

std::string UpperAnsi(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = UpperAnsi(c);
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Bytes that are already equal skip the table lookup.
        if (a[i] != b[i] && UpperAnsi(a[i]) != UpperAnsi(b[i])) {
            return false;
        }
    }
    return true;
}

namespace {

// Code points of 0x80..0x9F in code page 1252 (0 where the code page has none).
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes at most suffice, since every code point it is given is a byte or a kHigh entry, all
// below 0x10000. Example: U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char AnsiFromCodePoint(char32_t cp) {
    // Below 0x80, and from 0xA0 to 0xFF, the code point equals the byte.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(cp);
    }
    // The five bytes the code page leaves undefined stand for the control characters of
    // the same number, both ways, as Windows maps them: no byte is lost on a round trip.
    if (cp >= 0x80 && cp < 0xA0 && kHigh[cp - 0x80] == 0) {
        return static_cast<char>(cp);
    }
    // A reverse search of kHigh: U+2122 is found at index 25 and gives byte 0x99. A control
    // character such as U+0085, whose byte the code page uses for another character, finds no
    // entry and gives "?".
    for (int k = 0; k < 32; ++k) {
        if (kHigh[k] == cp && cp != 0) {
            return static_cast<char>(0x80 + k);
        }
    }
    return '?';
}

}  // namespace

void AppendAnsiAsUtf8(std::string& out, std::string_view ansi) {
    // Most text is ASCII, which is its own UTF-8: a run of it is appended at once.
    std::size_t ascii = 0;
    while (ascii < ansi.size() && static_cast<unsigned char>(ansi[ascii]) < 0x80) {
        ++ascii;
    }
    out.append(ansi.data(), ascii);
    // After the first non-ASCII byte, every byte goes through the loop one at a time, ASCII
    // included.
    for (char c : ansi.substr(ascii)) {
        auto u = static_cast<unsigned char>(c);
        char32_t cp = u;
        if (u >= 0x80 && u < 0xA0) {
            cp = kHigh[u - 0x80] ? kHigh[u - 0x80] : u;
        }
        AppendUtf8(out, cp);
    }
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    AppendAnsiAsUtf8(out, ansi);
    return out;
}

namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The character at `*at` of well-formed UTF-8, moving `*at` past it; false for bytes that
// are no UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate).
bool NextUtf8(std::string_view text, std::size_t* at, char32_t* cp) {
    // The lead byte of each longer form: its fixed bits, their value, the form's length and
    // the least character it may carry (a smaller one is an overlong form).
    struct Form {
        unsigned char mask;
        unsigned char bits;
        std::size_t length;
        char32_t least;
    };
    static constexpr Form kForms[] = {
        {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(*at);
    // The caller keeps *at below the text's size, since the lead byte is read before any length
    // check.
    if (lead < 0x80) {
        *cp = lead;
        ++*at;
        return true;
    }
    const Form* form = nullptr;
    // The masks leave at most one candidate for any lead byte; continuation bytes 0x80..0xBF and
    // leads 0xF8..0xFF match none.
    for (const Form& candidate : kForms) {
        if ((lead & candidate.mask) == candidate.bits) {
            form = &candidate;
        }
    }
    if (form == nullptr) {
        return false;
    }
    const std::size_t length = form->length;
    // The lead keeps only its payload bits. For C3 A9: 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 =
    // 0xE9.
    char32_t value = lead & static_cast<unsigned char>(~form->mask);
    const char32_t least = form->least;
    // A form that would run past the end of the text fails here.
    if (*at + length > text.size()) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(*at + i) & 0xC0) != 0x80) {
            return false;
        }
        value = (value << 6) | (byte(*at + i) & 0x3F);
    }
    // C0 80 decodes to 0, below the least value 0x80, so it fails as overlong. ED A0 80 gives the
    // surrogate 0xD800, and F4 90 80 80 gives 0x110000, above the limit.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    *cp = value;
    *at += length;
    return true;
}

}  // namespace

std::optional<std::string> AnsiFromHostName(std::string_view host) {
    // An all-ASCII name is the same in both encodings.
    if (IsAscii(host)) {
        return std::string(host);
    }
    std::string out;
    out.reserve(host.size());
    std::size_t at = 0;
    while (at < host.size()) {
        char32_t cp = 0;
        if (!NextUtf8(host, &at, &cp)) {
            // The bytes are no UTF-8 at all, so they are taken as code page 1252 as they stand.
            return std::string(host);
        }
        const char ansi = AnsiFromCodePoint(cp);
        // A literal "?" in the name is kept. Any other character that maps to "?" makes the whole
        // name unrepresentable.
        if (ansi == '?' && cp != U'?') {
            return std::nullopt;
        }
        out += ansi;
    }
    return out;
}

std::string AnsiFromHostPath(std::string_view host) {
    std::optional<std::string> ansi = AnsiFromHostName(host);
    // Where the name holds a character outside the code page, Utf8ToAnsi puts "?" in its place.
    return ansi ? std::move(*ansi) : Utf8ToAnsi(host);
}

bool HostNameEqualsNoCase(std::string_view host, std::string_view ansi) {
    if (IsAscii(host)) {
        return EqualsNoCase(host, ansi);
    }
    const std::optional<std::string> name = AnsiFromHostName(host);
    // A name outside the code page equals no 1252 name.
    return name && EqualsNoCase(*name, ansi);
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    // Continuation bytes are not checked here. A continuation byte on its own, a lead byte whose
    // form would run past the end, or a four-byte form each give one "?".
    while (i < utf8.size()) {
        auto u = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        std::size_t len = 1;
        if (u < 0x80) {
            cp = u;
        } else if ((u & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = ((u & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            len = 2;
        } else if ((u & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = ((u & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            len = 3;
        } else if ((u & 0xF8) == 0xF0 && i + 3 < utf8.size()) {
            cp = 0x110000;  // outside the code page in any case
            len = 4;
        } else {
            cp = 0x110000;
        }
        i += len;
        out += AnsiFromCodePoint(cp);
    }
    return out;
}

std::string WideToAnsi(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            ++i;  // a pair stands for one character outside the code page
            out += '?';
            continue;
        }
        // A lone surrogate becomes U+FFFD and so "?". Any other unit maps directly, for example
        // 0x20AC gives byte 0x80.
        out += AnsiFromCodePoint(unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
    return out;
}

namespace {
// Each thread keeps its own code, so one thread's SetLastError does not show in another thread's
// GetLastError.
thread_local DWORD tLastError = 0;
}

DWORD GetLastError() {
    return tLastError;
}
void SetLastError(DWORD code) {
    tLastError = code;
}

std::optional<unsigned long long> WholeNumber(const std::string& text, int base,
                                              unsigned long long max) {
    // The first character must be a digit of the base, which rejects leading blanks and signs. An
    // empty text tests a blank, which fails. For base 0 the test is isdigit, which "0x..." passes
    // on its leading "0".
    const auto first = static_cast<unsigned char>(text.empty() ? ' ' : text.front());
    if (!(base == 16 ? std::isxdigit(first) : std::isdigit(first))) {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, base);
    // errno catches overflow past unsigned long long, and the end check rejects trailing text:
    // "12a" in base 10 stops at "a".
    if (errno != 0 || end != text.c_str() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

}  // namespace winsys
