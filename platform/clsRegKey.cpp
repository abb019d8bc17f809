#include "platform/clsRegKey.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Conversions.h"
#include "winsys/Text.h"

namespace platform {

namespace {

// Position i (from 1) is combined with round(i / 0.75): every position gets its own
// value, and up to position 191 the value stays within one byte, well beyond the 126
// characters whose 254 digits fit the profile reader's buffer.
constexpr double kPositionDivisor = 0.75;
// The check runs as a polynomial over the digits modulo a prime below 256: with a whole
// multiplier, any single changed digit and any swap of two neighbouring different digits
// changes the check character.
constexpr long long kCheckStart = 73;
constexpr double kCheckMultiplier = 31.0;
constexpr long long kCheckModulus = 251;

unsigned PositionValue(std::size_t position) {
    return static_cast<unsigned>(RoundHalfEven(static_cast<double>(position) / kPositionDivisor));
}

void AppendHexByte(std::string& out, unsigned value) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Written by hand or by another tool, the digits may be lower case.
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

std::string clsRegKey::PassOne(const std::string& text) const {
    std::string out;
    out.reserve(2 * text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        AppendHexByte(out, static_cast<unsigned char>(text[i]) ^ PositionValue(i + 1));
    }
    AppendHexByte(out, static_cast<unsigned char>(PassThree(out)[0]));
    return out;
}

std::optional<std::string> clsRegKey::PassTwo(const std::string& scrambled, bool keepCheck) const {
    if (scrambled.empty()) {
        return std::string();
    }
    if (scrambled.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string decoded;
    decoded.reserve(scrambled.size() / 2);
    unsigned lastPair = 0;
    for (std::size_t j = 0; j < scrambled.size(); j += 2) {
        const int high = HexDigitValue(scrambled[j]);
        const int low = HexDigitValue(scrambled[j + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        lastPair = static_cast<unsigned>(high * 16 + low);
        decoded += static_cast<char>((lastPair ^ PositionValue(j / 2 + 1)) & 0xFF);
    }
    // The check character was computed over the digits as PassOne writes them: upper case.
    const std::string digits =
        winsys::UpperAnsi(std::string_view(scrambled).substr(0, scrambled.size() - 2));
    if (static_cast<unsigned char>(PassThree(digits)[0]) != lastPair) {
        return std::nullopt;
    }
    if (!keepCheck) {
        decoded.pop_back();
    }
    return decoded;
}

std::string clsRegKey::PassThree(const std::string& text) const {
    long long running = kCheckStart;
    for (char c : text) {
        const double next =
            static_cast<double>(running) * kCheckMultiplier + static_cast<unsigned char>(c);
        running = RoundHalfEven(next) % kCheckModulus;
    }
    return std::string(1, static_cast<char>(static_cast<unsigned char>(running)));
}

}  // namespace platform
