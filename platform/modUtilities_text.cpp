// Text, address and file procedures shared by all parts: cutting the fixed-size buffers
// that Windows and the INI functions fill, multi-string byte images, typed IP addresses,
// texts handed over by address, file presence and centred report headings.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/RaisedError.h"
#include "platform/modUtilities.h"
#include "winsys/FileSystem.h"
#include "winsys/Text.h"
#include "winsys/WinTypes.h"

namespace platform::modUtilities {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One part of a dotted address: one to three digits worth 0 to 255.
bool IsValidOctet(const std::string& part) {
    if (part.empty() || part.size() > 3) {
        return false;
    }
    int value = 0;
    for (char c : part) {
        if (!IsDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

// Windows name matching: "*" any run of characters, "?" one character, case ignored.
bool MatchesWildcard(const std::string& name, const std::string& pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::string::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || winsys::UpperAnsi(pattern[p]) == winsys::UpperAnsi(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// `host` and `look`: the path's host path and what a look at it saw (ResolveHostPath), when
// the caller has them.
bool IsOrdinaryFile(const std::string& windowsPath, const std::string* host = nullptr,
                    const winsys::HostPathState* look = nullptr) {
    const winsys::DWORD attributes = host != nullptr
                                         ? winsys::FileAttributesOf(windowsPath, *host, *look)
                                         : winsys::GetFileAttributesA(windowsPath.c_str());
    if (attributes == winsys::INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    constexpr winsys::DWORD kNotOrdinary = winsys::FILE_ATTRIBUTE_DIRECTORY |
                                           winsys::FILE_ATTRIBUTE_HIDDEN |
                                           winsys::FILE_ATTRIBUTE_SYSTEM;
    return (attributes & kNotOrdinary) == 0;
}

bool HasBadNameCharacter(const std::string& path) {
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '<' || c == '>' || c == '|' || c == '"') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string TrimNull(const std::string& text) {
    std::string out = text.substr(0, text.find('\0'));
    const std::size_t last = out.find_last_not_of(' ');
    out.erase(last == std::string::npos ? 0 : last + 1);
    return out;
}

std::vector<std::uint8_t> StringToByteArray(const std::string& text) {
    if (text.empty()) {
        return {0, 0};
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    for (char c : text) {
        bytes.push_back(c == ',' ? 0 : static_cast<std::uint8_t>(c));
    }
    return bytes;
}

bool IsValidIPAddress(const std::string& address) {
    if (address.empty()) {
        return true;
    }
    for (char c : address) {
        if (!IsDigit(c) && c != '.') {
            return false;
        }
    }
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = address.find('.', start);
        const bool last = part == 3;
        if (last != (dot == std::string::npos)) {
            return false;  // too few or too many dots
        }
        const std::size_t end = last ? address.size() : dot;
        if (!IsValidOctet(address.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool IsValidIPList(const std::string& list, const std::string& separator) {
    if (list.empty()) {
        return true;
    }
    if (separator.empty()) {
        return IsValidIPAddress(list);
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = list.find(separator, start);
        const std::string piece =
            list.substr(start, found == std::string::npos ? std::string::npos : found - start);
        if (piece.empty() || !IsValidIPAddress(piece)) {
            return false;
        }
        if (found == std::string::npos) {
            return true;
        }
        // One character past the separator's start, as the list has always been read.
        start = found + 1;
    }
}

bool IsNameForNewFile(const std::string& path) {
    return !HasBadNameCharacter(path) && path.find_first_of("*?") == std::string::npos;
}

bool FileExists(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    if (HasBadNameCharacter(path)) {
        throw RaisedError(kErrBadFileName, "Bad file name or number", "modUtilities:FileExists");
    }
    const std::size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const bool wildcard = name.find_first_of("*?") != std::string::npos;

    // The folder the name is looked up in, as a path of the machine.
    std::string folder;
    if (slash != std::string::npos) {
        folder = path.substr(0, slash + 1);
    } else if (path.size() >= 2 && path[1] == ':') {
        folder = path.substr(0, 2) + "\\";
    }
    if (folder.find_first_of("*?") != std::string::npos) {
        return false;  // wildcards name files, never folders
    }
    if (!wildcard) {
        // A file's path resolves exactly where its folder's does (the same drive, or the
        // same host or UNC form), so one resolution serves both.
        winsys::HostPathState look;
        const std::string host = winsys::ResolveHostPath(path, &look);
        if (host.empty()) {
            throw RaisedError(kErrDeviceUnavailable, "Device unavailable",
                              "modUtilities:FileExists");
        }
        return IsOrdinaryFile(path, &host, &look);
    }
    const std::filesystem::path hostFolder = winsys::ResolvePath(folder.empty() ? "." : folder);
    if (hostFolder.empty()) {
        throw RaisedError(kErrDeviceUnavailable, "Device unavailable", "modUtilities:FileExists");
    }
    // "*.*" means every name, including those without a dot.
    const std::string pattern = name == "*.*" ? "*" : name;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder, ec)) {
        // A name with a character outside the code page is none the program could open.
        const std::optional<std::string> entryName =
            winsys::AnsiFromHostName(entry.path().filename().native());
        if (entryName && MatchesWildcard(*entryName, pattern) &&
            IsOrdinaryFile(folder + *entryName)) {
            return true;
        }
    }
    return false;
}

bool FileNamedExists(const std::string& path) {
    if (!FileExists(path)) {
        return false;
    }
    const std::size_t slash = path.find_last_of("\\/");
    return path.find_first_of("*?", slash == std::string::npos ? 0 : slash + 1) ==
           std::string::npos;
}

std::string StringFromPointer(const char* address) {
    constexpr std::size_t kBufferSize = 512;
    if (address == nullptr) {
        return {};
    }
    for (std::size_t i = 0; i < kBufferSize; ++i) {
        if (address[i] == '\0') {
            return std::string(address, i);
        }
    }
    return {};
}

std::string StringFromWidePointer(const char16_t* address) {
    if (address == nullptr) {
        return {};
    }
    return winsys::WideToAnsi(std::u16string_view(address));
}

std::string TruncateAtNulls(const std::string& text, std::uint16_t count) {
    const std::size_t run = text.find(std::string(count, '\0'));
    return run == std::string::npos ? text : text.substr(0, run);
}

std::string StripTrailingNulls(const std::string& text) {
    std::string out = text;
    while (!out.empty() && out.back() == '\0') {
        out.pop_back();
    }
    return out;
}

std::string CenterText(const std::string& text, std::int16_t width) {
    const auto length = static_cast<std::int64_t>(text.size());
    if (width <= length) {
        return text;
    }
    const std::int64_t difference = width - length;
    // Half the difference, a half going to the even neighbour.
    std::int64_t blanks = difference / 2;
    if (difference % 2 != 0 && blanks % 2 != 0) {
        ++blanks;
    }
    return std::string(static_cast<std::size_t>(blanks), ' ') + text;
}

}  // namespace platform::modUtilities
