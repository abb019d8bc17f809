#include "winsys/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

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

// The host's name of a host path in the programs' text: its UTF-8 form, or the 1252 bytes
// as they stand where only those name an existing file (earlier versions wrote them so).
std::string HostFileName(const std::string& path) {
    std::string host = AnsiToUtf8(path);
    struct stat st {};
    if (host.size() != path.size() && ::stat(host.c_str(), &st) != 0 &&
        ::stat(path.c_str(), &st) == 0) {
        return path;
    }
    return host;
}

// A level's name as Windows takes it: without its trailing blanks and dots.
std::string_view WindowsComponentName(std::string_view part) {
    const std::size_t end = part.find_last_not_of(". ");
    return end == std::string_view::npos ? std::string_view() : part.substr(0, end + 1);
}

// Calls `level` with each level of `path` split at "\\" and "/", empty levels dropped.
template <typename Level>
void ForEachLevel(std::string_view path, Level level) {
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = path.find_first_of("\\/", pos);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > pos) {
            level(path.substr(pos, end - pos));
        }
        pos = end + 1;
    }
}

// The levels of a path: on the stack for a path of the usual depth, on the heap beyond it.
// Every file call resolves its path, and the levels would take an allocation each time.
class Levels {
public:
    bool empty() const { return size_ == 0; }
    const std::string_view* begin() const { return spilled_ ? more_.data() : inline_; }
    const std::string_view* end() const { return begin() + size_; }
    void push_back(std::string_view level) {
        if (!spilled_ && size_ < kInline) {
            inline_[size_++] = level;
            return;
        }
        if (!spilled_) {
            more_.assign(inline_, inline_ + size_);
            spilled_ = true;
        }
        more_.resize(size_);  // levels that ".." took off go
        more_.push_back(level);
        ++size_;
    }
    void pop_back() { --size_; }

private:
    static constexpr std::size_t kInline = 24;

    std::string_view inline_[kInline];
    std::vector<std::string_view> more_;
    std::size_t size_ = 0;
    bool spilled_ = false;
};

// The absolute Windows form of a path: drive letter, then its levels with "." and ".."
// resolved. Every path goes through here, so the levels are views of the given text (or of
// `composed`, when the current directory had to be put in front), not copies.
struct WindowsPath {
    WindowsPath() = default;
    WindowsPath(const WindowsPath&) = delete;
    WindowsPath& operator=(const WindowsPath&) = delete;

    char drive = 'C';
    std::string composed;
    Levels parts;
};

// False for a UNC path or a relative path while the current directory is a host path.
bool AbsoluteWindowsPath(const std::string& path, WindowsPath* out) {
    if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
        (path[1] == '\\' || path[1] == '/')) {
        return false;  // UNC
    }
    std::string_view rest(path);
    if (path.size() >= 2 && path[1] == ':') {
        out->drive = UpperAnsi(path[0]);
        rest.remove_prefix(2);
        // Drive-relative ("C:x") is taken from the current directory when that is on the
        // drive; the machine keeps no current directory for the other drives, whose root
        // stands for it.
        if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') {
            std::lock_guard lock(gCwdMutex);
            const std::string& cwd = gCurrentDirectory;
            if (cwd.size() >= 2 && cwd[1] == ':' && UpperAnsi(cwd[0]) == out->drive) {
                out->composed = cwd.substr(2);
                out->composed += '\\';
                out->composed += rest;
                rest = out->composed;
            }
        }
    } else {
        std::lock_guard lock(gCwdMutex);
        const std::string& cwd = gCurrentDirectory;
        out->drive = cwd.size() >= 2 && cwd[1] == ':' ? UpperAnsi(cwd[0]) : 'C';
        if (path.empty() || (path[0] != '\\' && path[0] != '/')) {
            if (IsHostPath(cwd)) {
                return false;
            }
            out->composed = cwd.substr(cwd.size() >= 2 && cwd[1] == ':' ? 2 : 0);
            out->composed += '\\';
            out->composed += path;
            rest = out->composed;
        }
    }
    ForEachLevel(rest, [out](std::string_view part) {
        if (part == "..") {
            if (!out->parts.empty()) {
                out->parts.pop_back();
            }
            return;
        }
        // Windows drops trailing blanks and dots of a name ("a.wdo " and "a.wdo." name
        // "a.wdo"); a level of nothing else names the folder it is in, as "." does.
        const std::string_view name = WindowsComponentName(part);
        if (!name.empty()) {
            out->parts.push_back(name);
        }
    });
    return true;
}

// The host folder of a drive of the current machine, as Machine::DriveRoot names it, with
// `room` for the levels to come.
std::string DriveRootText(char drive, std::size_t room) {
    const std::string& folder = CurrentMachine().Folder().native();
    std::string root;
    root.reserve(folder.size() + 9 + room);
    root = folder;
    if (!root.empty() && root.back() != '/') {
        root += '/';
    }
    root += "drive_";
    root += static_cast<char>(std::tolower(static_cast<unsigned char>(drive)));
    return root;
}

// What a look at a path that is there sees, from its stat.
HostPathState LookOf(const struct stat& st) {
    HostPathState state;
    state.exists = true;
    state.directory = S_ISDIR(st.st_mode);
    state.ownerMayWrite = (st.st_mode & S_IWUSR) != 0;
    state.folderExists = true;
    state.folderIsDirectory = true;
    return state;
}

// A number of the machine's record of files, none when the text is no such number (a hand
// edit): such an entry counts as not given, rather than stopping whoever asked.
std::optional<DWORD> RecordNumber(const std::string& text, int base) {
    const auto value = WholeNumber(text, base, 0xFFFFFFFFull);
    return value ? std::optional<DWORD>(static_cast<DWORD>(*value)) : std::nullopt;
}

// files.ini of the current machine.
const fs::path& FilesIni() {
    // Every attribute read asks for it: made again only when the current machine changes.
    thread_local std::string folder;
    thread_local fs::path files;
    const fs::path& now = CurrentMachine().Folder();
    if (files.empty() || now.native() != folder) {
        folder = now.native();
        files = CurrentMachine().StatePath("files.ini");
    }
    return files;
}

}  // namespace

std::vector<std::string> SplitPathComponents(const std::string& path) {
    std::vector<std::string> parts;
    ForEachLevel(path, [&parts](std::string_view part) { parts.emplace_back(part); });
    return parts;
}

std::string ResolveHostPath(const std::string& path) {
    return ResolveHostPath(path, nullptr);
}

std::string ResolveHostPath(const std::string& path, HostPathState* look) {
    // What a look at the host path sees; the look at a path that exists as written is the
    // one made to resolve it.
    const auto looked = [look](std::string host) {
        if (look != nullptr) {
            *look = LookAtHostPath(host);
        }
        return host;
    };
    // Wildcards name no file, and "?" stands for a character the code page lacks.
    if (path.find_first_of("?*") != std::string::npos) {
        return looked({});
    }
    if (IsHostPath(path)) {
        return looked(HostFileName(path));
    }
    {
        std::lock_guard lock(gCwdMutex);
        if (!(path.size() >= 2 && path[1] == ':') && IsHostPath(gCurrentDirectory) &&
            !(path.size() >= 1 && (path[0] == '\\' || path[0] == '/'))) {
            return looked(HostFileName((fs::path(gCurrentDirectory) / path).native()));
        }
    }
    WindowsPath windows;
    if (!AbsoluteWindowsPath(path, &windows)) {
        return looked({});
    }
    std::string host = DriveRootText(windows.drive, path.size() + windows.composed.size());
    // Where every level exists as written, the walk below would take each as it stands:
    // one look at the whole path does.
    struct stat st {};
    if (!windows.parts.empty()) {
        const std::size_t root = host.size();
        for (const auto part : windows.parts) {
            host += '/';
            AppendAnsiAsUtf8(host, part);
        }
        if (::stat(host.c_str(), &st) == 0) {
            if (look != nullptr) {
                *look = LookOf(st);
            }
            return host;
        }
        host.resize(root);
    }
    if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return looked({});
    }
    bool matching = true;
    for (const auto part : windows.parts) {
        const std::size_t folder = host.size();
        host += '/';
        AppendAnsiAsUtf8(host, part);
        if (!matching || ::stat(host.c_str(), &st) == 0) {
            continue;
        }
        // Not as written: the entry of the folder whose name differs only in case (or one
        // that earlier versions named with the 1252 bytes themselves).
        host.resize(folder);
        std::error_code ec;
        std::string found;
        for (const auto& entry : fs::directory_iterator(host, ec)) {
            if (HostNameEqualsNoCase(entry.path().filename().native(), part)) {
                found = entry.path().filename().native();
                break;
            }
        }
        host += '/';
        if (found.empty()) {
            matching = false;
            AppendAnsiAsUtf8(host, part);
        } else {
            host += found;
        }
    }
    return looked(std::move(host));
}

std::string FullPathName(const std::string& path) {
    if (IsHostPath(path)) {
        return path;
    }
    {
        std::lock_guard lock(gCwdMutex);
        const std::string& cwd = gCurrentDirectory;
        if (!(path.size() >= 2 && path[1] == ':') && IsHostPath(cwd) &&
            !(!path.empty() && (path[0] == '\\' || path[0] == '/'))) {
            return cwd.back() == '/' ? cwd + path : cwd + '/' + path;
        }
    }
    WindowsPath windows;
    if (!AbsoluteWindowsPath(path, &windows)) {
        return path;
    }
    std::string full(1, windows.drive);
    full += ':';
    for (const auto part : windows.parts) {
        full += '\\';
        full += part;
    }
    if (windows.parts.empty()) {
        full += '\\';
    }
    return full;
}

fs::path ResolvePath(const std::string& path) {
    return fs::path(ResolveHostPath(path));
}

std::string CanonicalFileKey(const std::string& path) {
    if (IsHostPath(path)) {
        return path;
    }
    WindowsPath windows;
    if (!AbsoluteWindowsPath(path, &windows)) {
        return UpperAnsi(path);
    }
    std::string key;
    key.reserve(path.size() + 4);
    key += windows.drive;
    key += ':';
    for (const auto part : windows.parts) {
        key += '\\';
        for (const char c : part) {
            key += UpperAnsi(c);
        }
    }
    if (windows.parts.empty()) {
        key += "\\";
    }
    return key;
}

DWORD GetFileAttributesA(const char* path) {
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    HostPathState look;
    const std::string host = ResolveHostPath(path, &look);
    return FileAttributesOf(path, host, look);
}

std::string HostFolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    std::size_t end = slash;
    while (end > 0 && path[end - 1] == '/') {
        --end;
    }
    return end == 0 ? std::string("/") : std::string(path.substr(0, end));
}

std::string_view HostFileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

HostPathState LookAtHostPath(const std::string& host) {
    HostPathState state;
    if (host.empty()) {
        return state;
    }
    struct stat st {};
    if (::stat(host.c_str(), &st) == 0) {
        return LookOf(st);
    }
    // The folder looked at by its text: a file about to be made is asked for often, and
    // its name is put together on the stack.
    const std::size_t slash = host.rfind('/');
    const std::size_t size = slash == std::string::npos ? 0 : slash == 0 ? 1 : slash;
    char shortName[256];
    std::string longName;
    char* folder = shortName;
    if (size >= sizeof shortName) {
        longName.assign(host, 0, size);
        folder = longName.data();
    } else {
        std::memcpy(shortName, host.data(), size);
        shortName[size] = '\0';
    }
    if (size > 0 && ::stat(folder, &st) == 0) {
        state.folderExists = true;
        state.folderIsDirectory = S_ISDIR(st.st_mode);
    }
    return state;
}

DWORD FileAttributesOf(const std::string& path, const std::string& host) {
    return FileAttributesOf(path, host, LookAtHostPath(host));
}

DWORD FileAttributesOf(const std::string& path, const std::string& host,
                       const HostPathState& state) {
    // Only a file that is there has a key to look up.
    const bool found = !host.empty() && state.exists;
    return FileAttributesOfKey(found ? CanonicalFileKey(path) : std::string(), host, state);
}

DWORD FileAttributesOfKey(const std::string& key, const std::string& host,
                          const HostPathState& state) {
    if (host.empty() || !state.exists) {
        SetLastError(host.empty() || !state.folderExists ? ERROR_PATH_NOT_FOUND
                                                         : ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    const bool folder = state.directory;
    const std::optional<DWORD> stored =
        RecordNumber(ini::Read(FilesIni(), key, "Attributes", ""), 0);
    DWORD attributes = stored ? *stored : folder ? 0 : FILE_ATTRIBUTE_ARCHIVE;
    if (folder) {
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
    // One reading of files.ini for all of the block's values, which also come from one moment.
    const IniReadScope scope;
    const fs::path& files = FilesIni();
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
        const std::optional<DWORD> lang = RecordNumber(item.substr(0, 4), 16);
        const std::optional<DWORD> cp = RecordNumber(item.substr(4), 16);
        if (lang && cp) {
            translations.emplace_back(static_cast<WORD>(*lang), static_cast<WORD>(*cp));
        }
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
        WindowsPath windows;
        AbsoluteWindowsPath(path, &windows);
        full = std::string(1, windows.drive) + ":";
        // Keep the case the folders have on the drive.
        fs::path walk = CurrentMachine().DriveRoot(windows.drive);
        fs::path rel = fs::relative(host, walk, ec);
        for (const auto& part : rel) {
            if (part != ".") {
                full += "\\" + AnsiFromHostPath(part.native());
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
