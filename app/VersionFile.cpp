#include "app/VersionFile.h"

#include <cstddef>

namespace app {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsVersionKey(std::string_view key) {
    constexpr std::string_view kKey = "version";
    if (key.size() != kKey.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c =
            key[i] >= 'A' && key[i] <= 'Z' ? static_cast<char>(key[i] - 'A' + 'a') : key[i];
        if (c != kKey[i])
            return false;
    }
    return true;
}

// A part of at most five digits; -1 otherwise.
int Number(std::string_view part) {
    if (part.empty() || part.size() > 5)
        return -1;
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// MAJOR.MINOR.REVISION with MINOR and REVISION up to 99; -1 otherwise.
int VersionNumber(std::string_view text) {
    int numbers[3] = {};
    for (int index = 0; index < 3; ++index) {
        const std::size_t dot = text.find('.');
        if ((index < 2) == (dot == std::string_view::npos))
            return -1;
        numbers[index] = Number(text.substr(0, dot));
        if (numbers[index] < 0)
            return -1;
        text = index < 2 ? text.substr(dot + 1) : std::string_view();
    }
    if (numbers[1] > 99 || numbers[2] > 99 || numbers[0] > 21473)
        return -1;
    return numbers[0] * 10000 + numbers[1] * 100 + numbers[2];
}

}  // namespace

int ParseVersionText(std::string_view contents) {
    // Editors may save the file with a byte order mark, and with CR alone as the line end.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (contents.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        contents.remove_prefix(kByteOrderMark.size());
    while (true) {
        const std::size_t end = contents.find_first_of("\r\n");
        const std::string_view line = Trimmed(contents.substr(0, end));
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && IsVersionKey(Trimmed(line.substr(0, equals)))) {
            // A page may say "version=2" in its text before the line that names the version.
            if (const int version = VersionNumber(Trimmed(line.substr(equals + 1))); version >= 0)
                return version;
        }
        if (end == std::string_view::npos)
            return -1;
        contents.remove_prefix(end + 1);
    }
}

}  // namespace app
