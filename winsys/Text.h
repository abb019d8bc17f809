#pragma once
// Text in the machine's ANSI code page (1252).

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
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

// The places of a few bytes in a text, from its start on. Each byte's next place is found
// by memchr and kept until a search passes it, so finding them all costs one scan of the
// text per byte; find_first_of calls memchr once for every byte of the text.
template <std::size_t N>
class ByteFinder {
public:
    ByteFinder(std::string_view text, const char (&bytes)[N + 1]) : text_(text) {
        for (std::size_t i = 0; i < N; ++i) {
            bytes_[i] = bytes[i];
            next_[i] = kUnknown;
        }
    }

    // The first place at or after `from` that holds one of the bytes, or npos. `from` may
    // not be less than in the search before.
    std::size_t Next(std::size_t from) {
        std::size_t first = std::string_view::npos;
        for (std::size_t i = 0; i < N; ++i) {
            if (next_[i] == kUnknown || (next_[i] != std::string_view::npos && next_[i] < from)) {
                next_[i] = Find(bytes_[i], from);
            }
            first = next_[i] < first ? next_[i] : first;
        }
        return first;
    }

private:
    static constexpr std::size_t kUnknown = std::string_view::npos - 1;

    std::size_t Find(char byte, std::size_t from) const {
        if (from >= text_.size()) {
            return std::string_view::npos;
        }
        const void* at = std::memchr(text_.data() + from, byte, text_.size() - from);
        return at == nullptr
                   ? std::string_view::npos
                   : static_cast<std::size_t>(static_cast<const char*>(at) - text_.data());
    }

    std::string_view text_;
    std::array<char, N> bytes_{};
    std::array<std::size_t, N> next_{};
};

// How many times the byte occurs in the text, by memchr.
inline std::size_t CountOf(std::string_view text, char byte) {
    std::size_t count = 0;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at != end; ++at, ++count) {
        at = static_cast<const char*>(std::memchr(at, byte, static_cast<std::size_t>(end - at)));
        if (at == nullptr) {
            break;
        }
    }
    return count;
}

// Where the first CR or LF of the text is, or npos.
inline std::size_t FindLineBreak(std::string_view text) {
    return ByteFinder<2>(text, "\r\n").Next(0);
}

// Conversions at the edge to the toolkit and the host (UTF-8). Every byte converts to a
// character and back to the same byte: the five bytes code page 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081, U+008D, U+008F, U+0090, U+009D.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);      // characters outside 1252 become "?"
std::string WideToAnsi(std::u16string_view utf16);  // likewise

// Host file names. The host names its files in UTF-8, so a path of the programs' text
// reaches the host as AnsiToUtf8 gives it; this appends that form to `out` without a copy
// of its own (every file call resolves a path).
void AppendAnsiAsUtf8(std::string& out, std::string_view ansi);
// A host name (a folder's entry, a folder the host names) as the programs' text. nullopt
// where it holds a character outside the code page: no text of the programs names it, and
// it must not turn into another name with "?". A name whose bytes are no UTF-8 at all was
// written as code page 1252 bytes by earlier versions, and is taken as it stands.
std::optional<std::string> AnsiFromHostName(std::string_view host);
// The same for a host path the programs hold whatever it is (their own folder, the current
// folder): a character outside the code page becomes "?", which names no file.
std::string AnsiFromHostPath(std::string_view host);
// Whether a folder's entry names the 1252 name, without regard to case.
bool HostNameEqualsNoCase(std::string_view host, std::string_view ansi);

// The value of a text that is wholly one unsigned number in `base` as C reads it (base 0:
// decimal, hexadecimal after "0x", octal after a leading "0"), at most `max`; nullopt for
// any other text. strtoull alone would take blanks and a sign before the digits, and stop
// at junk.
std::optional<unsigned long long> WholeNumber(const std::string& text, int base,
                                              unsigned long long max);

}  // namespace winsys
