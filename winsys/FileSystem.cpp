#include "winsys/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "winsys/Ini.h"
#include "winsys/Machine.h"
#include "winsys/Text.h"

namespace winsys {

namespace fs = std::filesystem;

namespace {

std::mutex gCwdMutex;
std::string gCurrentDirectory = "C:\\";

bool IsHostPath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string WindowsComponentName(const std::string& part) {
    const std::size_t end = part.find_last_not_of(". ");
    return end == std::string::npos ? std::string() : part.substr(0, end + 1);
}

// The absolute Windows form of a path: drive letter, then its components with "." and
// ".." resolved. Empty for a UNC path or a path that climbs above its drive's root.
bool AbsoluteWindowsPath(const std::string& path, char* drive, std::vector<std::string>* parts) {
    std::string full = path;
    if (full.size() >= 2 && (full[0] == '\\' || full[0] == '/') &&
        (full[1] == '\\' || full[1] == '/')) {
        return false;  // UNC
    }
    std::string cwd;
    {
        std::lock_guard lock(gCwdMutex);
        cwd = gCurrentDirectory;
    }
    if (full.size() >= 2 && full[1] == ':') {
        *drive = UpperAnsi(full[0]);
        full = full.substr(2);
        if (full.empty() || (full[0] != '\\' && full[0] != '/')) {
            // Drive-relative: taken from the root of that drive.
            full = "\\" + full;
        }
    } else if (!full.empty() && (full[0] == '\\' || full[0] == '/')) {
        *drive = cwd.size() >= 2 && cwd[1] == ':' ? UpperAnsi(cwd[0]) : 'C';
    } else {
        if (IsHostPath(cwd)) {
            return false;
        }
        *drive = cwd.size() >= 2 && cwd[1] == ':' ? UpperAnsi(cwd[0]) : 'C';
        full = cwd.substr(cwd.size() >= 2 && cwd[1] == ':' ? 2 : 0) + "\\" + full;
    }
    parts->clear();
    for (auto& part : SplitPathComponents(full)) {
        if (part == "..") {
            if (!parts->empty()) {
                parts->pop_back();
            }
            continue;
        }
        // Windows drops trailing blanks and dots of a name ("a.wdo " and "a.wdo." name
        // "a.wdo"); a level of nothing else names the folder it is in, as "." does.
        std::string name = WindowsComponentName(part);
        if (name.empty()) {
            continue;
        }
        parts->push_back(std::move(name));
    }
    return true;
}

// files.ini of the current machine.
fs::path FilesIni() {
    return CurrentMachine().StatePath("files.ini");
}

}  // namespace

std::vector<std::string> SplitPathComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) {
                parts.push_back(cur);
            }
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) {
        parts.push_back(cur);
    }
    return parts;
}

fs::path ResolvePath(const std::string& path) {
    if (IsHostPath(path)) {
        return fs::path(path);
    }
    {
        std::lock_guard lock(gCwdMutex);
        if (!(path.size() >= 2 && path[1] == ':') && IsHostPath(gCurrentDirectory) &&
            !(path.size() >= 1 && (path[0] == '\\' || path[0] == '/'))) {
            return fs::path(gCurrentDirectory) / path;
        }
    }
    char drive = 'C';
    std::vector<std::string> parts;
    if (!AbsoluteWindowsPath(path, &drive, &parts)) {
        return {};
    }
    fs::path host = CurrentMachine().DriveRoot(drive);
    // Where every level exists as written, the walk below would take each as it stands:
    // one look at the whole path does.
    if (!parts.empty()) {
        std::string exact = host.native();
        for (const auto& part : parts) {
            exact += '/';
            exact += part;
        }
        struct stat st {};
        if (::stat(exact.c_str(), &st) == 0) {
            return fs::path(std::move(exact));
        }
    }
    std::error_code ec;
    if (!fs::is_directory(host, ec)) {
        return {};
    }
    bool matching = true;
    for (const auto& part : parts) {
        if (matching) {
            fs::path exact = host / part;
            if (fs::exists(exact, ec)) {
                host = exact;
                continue;
            }
            bool found = false;
            for (const auto& entry : fs::directory_iterator(host, ec)) {
                if (EqualsNoCase(entry.path().filename().string(), part)) {
                    host = entry.path();
                    found = true;
                    break;
                }
            }
            if (found) {
                continue;
            }
            matching = false;
        }
        host /= part;
    }
    return host;
}

std::string CanonicalFileKey(const std::string& path) {
    if (IsHostPath(path)) {
        return path;
    }
    char drive = 'C';
    std::vector<std::string> parts;
    if (!AbsoluteWindowsPath(path, &drive, &parts)) {
        return UpperAnsi(path);
    }
    std::string key(1, drive);
    key += ":";
    for (const auto& part : parts) {
        key += "\\" + UpperAnsi(part);
    }
    if (parts.empty()) {
        key += "\\";
    }
    return key;
}

DWORD GetFileAttributesA(const char* path) {
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    fs::path host = ResolvePath(path);
    std::error_code ec;
    if (host.empty() || !fs::exists(host, ec)) {
        SetLastError(host.empty() || !fs::exists(host.parent_path(), ec) ? ERROR_PATH_NOT_FOUND
                                                                         : ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string stored = ini::Read(FilesIni(), CanonicalFileKey(path), "Attributes", "");
    DWORD attributes = stored.empty() ? (fs::is_directory(host, ec) ? 0 : FILE_ATTRIBUTE_ARCHIVE)
                                      : static_cast<DWORD>(std::stoul(stored, nullptr, 0));
    if (fs::is_directory(host, ec)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    } else if (::access(host.c_str(), W_OK) != 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    SetLastError(ERROR_SUCCESS);
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

BOOL SetFileAttributesA(const char* path, DWORD attributes) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    fs::path host = ResolvePath(path);
    std::error_code ec;
    if (host.empty() || !fs::exists(host, ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    attributes &= FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                  FILE_ATTRIBUTE_ARCHIVE;
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", attributes);
    auto lock = CurrentMachine().LockState();
    if (!ini::Write(FilesIni(), CanonicalFileKey(path).c_str(), "Attributes", text)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace {

constexpr char kVersionMagic[8] = {'W', 'D', 'O', 'V', 'E', 'R', '1', '\0'};

constexpr std::size_t AlignedOffset(std::size_t offset) {
    return (offset + 3) / 4 * 4;
}

// "a.b.c.d" as fixed file information (file and product version alike); nullopt for an
// empty or malformed text.
std::optional<VS_FIXEDFILEINFO> ParseFileVersionNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    DWORD parts[4] = {0, 0, 0, 0};
    std::size_t index = 0;
    std::size_t pos = 0;
    while (pos <= text.size() && index < 4) {
        const std::size_t dot = std::min(text.find('.', pos), text.size());
        const std::string part = text.substr(pos, dot - pos);
        if (part.empty() || part.size() > 5 ||
            part.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        const unsigned long value = std::stoul(part);
        if (value > 0xFFFF) {
            return std::nullopt;
        }
        parts[index++] = static_cast<DWORD>(value);
        pos = dot + 1;
    }
    if (pos <= text.size()) {
        return std::nullopt;  // more than four parts
    }
    VS_FIXEDFILEINFO info;
    info.dwFileVersionMS = info.dwProductVersionMS = (parts[0] << 16) | parts[1];
    info.dwFileVersionLS = info.dwProductVersionLS = (parts[2] << 16) | parts[3];
    return info;
}

// The block: magic, a 32-bit count of translations, the translations as pairs of 16-bit
// words, then "LLLLCCCC\Name" NUL value NUL for each string, and a closing NUL.
std::vector<char> BuildVersionBlock(const std::string& key) {
    fs::path files = FilesIni();
    std::vector<std::pair<WORD, WORD>> translations;
    std::string list = ini::Read(files, key, "Translation", "");
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t comma = list.find(',', pos);
        std::string item =
            list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? list.size() : comma + 1;
        while (!item.empty() && item.front() == ' ') {
            item.erase(item.begin());
        }
        while (!item.empty() && item.back() == ' ') {
            item.pop_back();
        }
        if (item.size() != 8) {
            continue;
        }
        auto lang = static_cast<WORD>(std::stoul(item.substr(0, 4), nullptr, 16));
        auto cp = static_cast<WORD>(std::stoul(item.substr(4, 4), nullptr, 16));
        translations.emplace_back(lang, cp);
    }
    std::vector<std::pair<std::string, std::string>> strings;
    for (const auto& name : ini::Keys(files, key)) {
        if (name.find('\\') != std::string::npos) {
            strings.emplace_back(name, ini::Read(files, key, name, ""));
        }
    }
    const std::optional<VS_FIXEDFILEINFO> fixed =
        ParseFileVersionNumber(ini::Read(files, key, "FileVersionNumber", ""));
    if (translations.empty() && strings.empty() && !fixed) {
        return {};
    }
    std::vector<char> block(kVersionMagic, kVersionMagic + 8);
    auto count = static_cast<std::uint32_t>(translations.size());
    block.insert(block.end(), reinterpret_cast<char*>(&count), reinterpret_cast<char*>(&count) + 4);
    for (auto [lang, cp] : translations) {
        block.push_back(static_cast<char>(lang & 0xFF));
        block.push_back(static_cast<char>(lang >> 8));
        block.push_back(static_cast<char>(cp & 0xFF));
        block.push_back(static_cast<char>(cp >> 8));
    }
    for (const auto& [name, value] : strings) {
        block.insert(block.end(), name.begin(), name.end());
        block.push_back('\0');
        block.insert(block.end(), value.begin(), value.end());
        block.push_back('\0');
    }
    block.push_back('\0');
    // A marker byte says whether the fixed information follows, aligned to four bytes.
    block.push_back(fixed ? '\1' : '\0');
    if (fixed) {
        block.resize(AlignedOffset(block.size()), '\0');
        const char* bytes = reinterpret_cast<const char*>(&*fixed);
        block.insert(block.end(), bytes, bytes + sizeof(VS_FIXEDFILEINFO));
    }
    return block;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle) {
    if (handle) {
        *handle = 0;
    }
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    fs::path host = ResolvePath(path);
    std::error_code ec;
    if (host.empty() || !fs::is_regular_file(host, ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    std::vector<char> block = BuildVersionBlock(CanonicalFileKey(path));
    if (block.empty()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfoA(const char* path, DWORD /*handle*/, DWORD size, void* data) {
    if (path == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    fs::path host = ResolvePath(path);
    std::error_code ec;
    if (host.empty() || !fs::is_regular_file(host, ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::vector<char> block = BuildVersionBlock(CanonicalFileKey(path));
    if (block.empty()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    if (size < block.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValueA(const void* block, const char* subBlock, const void** buffer,
                    unsigned* length) {
    if (block == nullptr || subBlock == nullptr || buffer == nullptr || length == nullptr) {
        return FALSE;
    }
    const char* b = static_cast<const char*>(block);
    if (std::memcmp(b, kVersionMagic, 8) != 0) {
        return FALSE;
    }
    std::uint32_t count = 0;
    std::memcpy(&count, b + 8, 4);
    const char* translations = b + 12;
    std::string query = subBlock;
    if (query == "\\" || query.empty()) {
        const char* p = translations + count * 4;
        while (*p != '\0') {
            p += std::strlen(p) + 1;  // name
            p += std::strlen(p) + 1;  // value
        }
        if (p[1] != '\1') {
            return FALSE;
        }
        *buffer = b + AlignedOffset(static_cast<std::size_t>(p + 2 - b));
        *length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    if (EqualsNoCase(query, "\\VarFileInfo\\Translation")) {
        if (count == 0) {
            return FALSE;
        }
        *buffer = translations;
        *length = count * 4;
        return TRUE;
    }
    const std::string prefix = "\\StringFileInfo\\";
    if (query.size() <= prefix.size() || !EqualsNoCase(query.substr(0, prefix.size()), prefix)) {
        return FALSE;
    }
    std::string wanted = query.substr(prefix.size());
    const char* p = translations + count * 4;
    while (*p != '\0') {
        std::string name = p;
        p += name.size() + 1;
        const char* value = p;
        p += std::strlen(value) + 1;
        if (EqualsNoCase(name, wanted)) {
            *buffer = value;
            *length = static_cast<unsigned>(std::strlen(value) + 1);
            return TRUE;
        }
    }
    return FALSE;
}

void SetFileVersionResource(const std::string& path,
                            const std::vector<std::pair<WORD, WORD>>& translations,
                            const std::vector<std::pair<std::string, std::string>>& strings) {
    std::string key = CanonicalFileKey(path);
    fs::path files = FilesIni();
    auto lock = CurrentMachine().LockState();
    std::string list;
    for (auto [lang, cp] : translations) {
        char item[16];
        std::snprintf(item, sizeof item, "%04X%04X", lang, cp);
        list += list.empty() ? item : std::string(",") + item;
    }
    (void)ini::Write(files, key.c_str(), "Translation", list.c_str());
    for (const auto& [name, value] : strings) {
        (void)ini::Write(files, key.c_str(), name.c_str(), value.c_str());
    }
}

void SetFileVersionNumber(const std::string& path, const std::string& version) {
    const std::string key = CanonicalFileKey(path);
    auto lock = CurrentMachine().LockState();
    (void)ini::Write(FilesIni(), key.c_str(), "FileVersionNumber", version.c_str());
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
    std::string cwd;
    {
        std::lock_guard lock(gCwdMutex);
        cwd = gCurrentDirectory;
    }
    if (buffer == nullptr || size <= cwd.size()) {
        return static_cast<DWORD>(cwd.size() + 1);
    }
    std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    return static_cast<DWORD>(cwd.size());
}

BOOL SetCurrentDirectoryA(const char* path) {
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    fs::path host = ResolvePath(path);
    std::error_code ec;
    if (host.empty() || !fs::is_directory(host, ec)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string full;
    if (IsHostPath(path)) {
        full = path;
    } else {
        char drive = 'C';
        std::vector<std::string> parts;
        AbsoluteWindowsPath(path, &drive, &parts);
        full = std::string(1, drive) + ":";
        // Keep the case the folders have on the drive.
        fs::path walk = CurrentMachine().DriveRoot(drive);
        fs::path rel = fs::relative(host, walk, ec);
        for (const auto& part : rel) {
            if (part != ".") {
                full += "\\" + part.string();
            }
        }
        if (full.size() == 2) {
            full += "\\";
        }
    }
    std::lock_guard lock(gCwdMutex);
    gCurrentDirectory = full;
    return TRUE;
}

}  // namespace winsys
