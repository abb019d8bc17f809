#include "winsys/Ini.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "winsys/FileReplace.h"
#include "winsys/FileSystem.h"
#include "winsys/Machine.h"
#include "winsys/Text.h"

namespace winsys {

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) {
        --e;
    }
    return s.substr(b, e - b);
}

// A file as its lines, with what each line is.
struct IniLine {
    enum Kind { Other, Section, Key } kind = Other;
    std::string text;   // the line as it stands, without its line end
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed, quotes kept
};

struct IniFile {
    std::vector<IniLine> lines;
    std::string eol = "\r\n";
    bool exists = false;
};

IniFile Parse(const std::string& content) {
    IniFile file;
    file.exists = true;
    if (content.find("\r\n") == std::string::npos) {
        if (content.find('\n') != std::string::npos) {
            file.eol = "\n";
        } else if (content.find('\r') != std::string::npos) {
            file.eol = "\r";
        }
    }
    // CR LF, LF and a lone CR each end a line.
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t end = content.find_first_of("\r\n", pos);
        std::string raw =
            content.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (end == std::string::npos) {
            pos = content.size();
        } else if (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') {
            pos = end + 2;
        } else {
            pos = end + 1;
        }
        IniLine line;
        line.text = raw;
        std::string t = Trim(raw);
        if (!t.empty() && t[0] == '[') {
            std::size_t close = t.find(']');
            line.kind = IniLine::Section;
            line.name =
                Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (!t.empty() && t[0] != ';') {
            std::size_t eq = t.find('=');
            line.kind = IniLine::Key;
            if (eq == std::string::npos) {
                line.name = t;
            } else {
                line.name = Trim(t.substr(0, eq));
                line.value = Trim(t.substr(eq + 1));
            }
        }
        file.lines.push_back(std::move(line));
    }
    return file;
}

IniFile Load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return IniFile{};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Index of the first header of `section`, or npos. Names are compared without the blanks
// around them, as the file's own names are read.
std::size_t FindSection(const IniFile& f, const std::string& rawSection) {
    const std::string section = Trim(rawSection);
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
        if (f.lines[i].kind == IniLine::Section && EqualsNoCase(f.lines[i].name, section)) {
            return i;
        }
    }
    return std::string::npos;
}

// One past the last line of the section that starts at header `h`.
std::size_t SectionEnd(const IniFile& f, std::size_t h) {
    std::size_t i = h + 1;
    while (i < f.lines.size() && f.lines[i].kind != IniLine::Section) {
        ++i;
    }
    return i;
}

std::size_t FindKey(const IniFile& f, std::size_t h, const std::string& rawKey) {
    const std::string key = Trim(rawKey);
    std::size_t end = SectionEnd(f, h);
    for (std::size_t i = h + 1; i < end; ++i) {
        if (f.lines[i].kind == IniLine::Key && EqualsNoCase(f.lines[i].name, key)) {
            return i;
        }
    }
    return std::string::npos;
}

bool ReadOnlyOnMachine(const fs::path& host) {
    // Attributes are kept by the machine; a read-only file refuses writes as on Windows.
    struct stat st {};
    if (::stat(host.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0 && ::geteuid() != 0) {
        return true;
    }
    return false;
}

// Serialises read-modify-write of one folder's INI files between processes.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_EX);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

bool Save(const fs::path& path, const IniFile& f) {
    std::string out;
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
        out += f.lines[i].text;
        out += f.eol;
    }
    return ReplaceFileContent(path, out);
}

// A line break inside a name or value would add lines of its own to the file (a forged
// key or section), so only the text before the first one is written.
std::string OneLine(const char* text) {
    std::string line = text;
    return line.substr(0, line.find_first_of("\r\n"));
}

// The file of the folder whose name equals `path`'s without regard to case (the exact
// name first), or `path` itself when there is none. Called under the folder lock: two
// programs that create one file through names differing in case must meet in one file.
fs::path ExistingSpelling(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) {
        return path;
    }
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string name = path.filename().string();
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (EqualsNoCase(entry.path().filename().string(), name)) {
            return entry.path();
        }
    }
    return path;
}

bool WriteHost(const fs::path& givenPath, const char* rawSection, const char* rawKey,
               const char* rawValue, DWORD* error, bool windowsName = false) {
    *error = ERROR_SUCCESS;
    if (rawSection == nullptr) {
        *error = ERROR_INVALID_PARAMETER;
        return false;
    }
    const std::string sectionText = OneLine(rawSection);
    const std::string keyText = rawKey ? OneLine(rawKey) : std::string();
    const std::string valueText = rawValue ? OneLine(rawValue) : std::string();
    const char* section = sectionText.c_str();
    const char* key = rawKey ? keyText.c_str() : nullptr;
    const char* value = rawValue ? valueText.c_str() : nullptr;
    fs::path folder = givenPath.parent_path().empty() ? fs::path(".") : givenPath.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    FolderLock lock(folder);
    const fs::path path = windowsName ? ExistingSpelling(givenPath) : givenPath;
    IniFile f = Load(path);
    if (f.exists && ReadOnlyOnMachine(path)) {
        *error = ERROR_ACCESS_DENIED;
        return false;
    }
    std::size_t h = FindSection(f, section);
    if (key == nullptr) {
        if (h == std::string::npos) {
            return true;
        }
        std::size_t end = SectionEnd(f, h);
        f.lines.erase(f.lines.begin() + static_cast<long>(h),
                      f.lines.begin() + static_cast<long>(end));
        return Save(path, f) || (*error = ERROR_ACCESS_DENIED, false);
    }
    if (value == nullptr) {
        if (h == std::string::npos) {
            return true;
        }
        std::size_t k = FindKey(f, h, key);
        if (k == std::string::npos) {
            return true;
        }
        f.lines.erase(f.lines.begin() + static_cast<long>(k));
        return Save(path, f) || (*error = ERROR_ACCESS_DENIED, false);
    }
    IniLine line;
    line.kind = IniLine::Key;
    line.name = Trim(key);
    line.value = value;
    if (h == std::string::npos) {
        IniLine header;
        header.kind = IniLine::Section;
        header.name = Trim(section);
        header.text = "[" + header.name + "]";
        line.text = line.name + "=" + value;
        f.lines.push_back(header);
        f.lines.push_back(line);
    } else {
        std::size_t k = FindKey(f, h, key);
        if (k != std::string::npos) {
            // Keep the key as the file spells it; only the value changes.
            f.lines[k].text = f.lines[k].name + "=" + value;
            f.lines[k].value = value;
        } else {
            // After the section's last non-blank line, so blank separators stay below it.
            std::size_t end = SectionEnd(f, h);
            std::size_t at = end;
            while (at > h + 1 && Trim(f.lines[at - 1].text).empty()) {
                --at;
            }
            line.text = line.name + "=" + value;
            f.lines.insert(f.lines.begin() + static_cast<long>(at), line);
        }
    }
    if (!Save(path, f)) {
        *error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

// Copies a NUL-separated list into the buffer as GetPrivateProfileString does: when it
// does not fit, the last item is cut and the buffer still ends with two NULs.
DWORD CopyList(const std::vector<std::string>& items, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string all;
    for (const auto& item : items) {
        all += item;
        all += '\0';
    }
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        if (all.empty()) {
            buffer[0] = '\0';
            if (size > 1) {
                buffer[1] = '\0';
            }
        }
        return static_cast<DWORD>(all.size());
    }
    std::memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

DWORD CopyText(const std::string& text, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    DWORD n = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

// The full name of an INI file: a host path as it stands, a Windows path with a drive or
// root as it stands, anything else in the Windows folder.
std::string IniFullName(const char* fileName) {
    std::string name = fileName ? fileName : "";
    if (!name.empty() && name[0] == '/') {
        return name;
    }
    bool hasDrive = name.size() >= 2 && name[1] == ':';
    bool isRooted = !name.empty() && (name[0] == '\\');
    if (hasDrive || isRooted) {
        return name;
    }
    return CurrentMachine().Identity().windowsDir + "\\" + name;
}

}  // namespace

namespace ini {

std::optional<std::string> Read(const fs::path& file, const std::string& section,
                                const std::string& key) {
    IniFile f = Load(file);
    std::size_t h = FindSection(f, section);
    if (h == std::string::npos) {
        return std::nullopt;
    }
    std::size_t k = FindKey(f, h, key);
    if (k == std::string::npos) {
        return std::nullopt;
    }
    return Unquote(f.lines[k].value);
}

std::string Read(const fs::path& file, const std::string& section, const std::string& key,
                 const std::string& defaultValue) {
    auto v = Read(file, section, key);
    return v ? *v : defaultValue;
}

std::vector<std::string> Sections(const fs::path& file) {
    IniFile f = Load(file);
    std::vector<std::string> out;
    for (const auto& line : f.lines) {
        if (line.kind == IniLine::Section) {
            out.push_back(line.name);
        }
    }
    return out;
}

std::vector<std::string> Keys(const fs::path& file, const std::string& section) {
    IniFile f = Load(file);
    std::vector<std::string> out;
    std::size_t h = FindSection(f, section);
    if (h == std::string::npos) {
        return out;
    }
    std::size_t end = SectionEnd(f, h);
    for (std::size_t i = h + 1; i < end; ++i) {
        if (f.lines[i].kind == IniLine::Key) {
            out.push_back(f.lines[i].name);
        }
    }
    return out;
}

bool Write(const fs::path& file, const char* section, const char* key, const char* value) {
    DWORD error = 0;
    return WriteHost(file, section, key, value, &error);
}

}  // namespace ini

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName) {
    fs::path path = ResolvePath(IniFullName(fileName));
    if (section == nullptr) {
        return CopyList(ini::Sections(path), buffer, size);
    }
    if (key == nullptr) {
        return CopyList(ini::Keys(path, section), buffer, size);
    }
    auto value = path.empty() ? std::nullopt : ini::Read(path, section, key);
    if (value) {
        SetLastError(ERROR_SUCCESS);
        return CopyText(*value, buffer, size);
    }
    // The default loses its trailing blanks, as Windows does.
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ') {
        def.pop_back();
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyText(def, buffer, size);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName) {
    std::string fullName = IniFullName(fileName);
    fs::path path = ResolvePath(fullName);
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    DWORD attributes = GetFileAttributesA(fullName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD error = 0;
    const bool windowsName = fileName == nullptr || fileName[0] != '/';
    bool ok = WriteHost(path, section, key, value, &error, windowsName);
    SetLastError(ok ? ERROR_SUCCESS : error);
    return ok ? TRUE : FALSE;
}

DWORD GetProfileStringA(const char* section, const char* key, const char* defaultValue,
                        char* buffer, DWORD size) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, "WIN.INI");
}

BOOL WriteProfileStringA(const char* section, const char* key, const char* value) {
    return WritePrivateProfileStringA(section, key, value, "WIN.INI");
}

}  // namespace winsys
