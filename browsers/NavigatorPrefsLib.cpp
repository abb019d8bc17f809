#include "browsers/NavigatorPrefsLib.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <system_error>

#include "browsers/BrowserText.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modLogging.h"
#include "winsys/FileSystem.h"
#include "winsys/WinTypes.h"

namespace browsers {

namespace {

namespace fs = std::filesystem;
using platform::RaisedError;

// Errors of the language runtime, with the descriptions it gives them.
constexpr std::int32_t kErrInvalidCall = 5;
constexpr std::int32_t kErrOverflow = 6;
constexpr std::int32_t kErrFileNotFound = 53;
constexpr std::int32_t kErrDeviceIO = 57;
constexpr std::int32_t kErrPermissionDenied = 70;
constexpr std::int32_t kErrPathFileAccess = 75;
constexpr std::int32_t kErrPathNotFound = 76;
constexpr std::int32_t kErrObjectNotSet = 91;

constexpr const char* kSource = "clsNavigatorPrefs";

RaisedError Error(std::int32_t number) {
    switch (number) {
        case kErrInvalidCall:
            return RaisedError(number, "Invalid procedure call or argument", kSource);
        case kErrOverflow:
            return RaisedError(number, "Overflow", kSource);
        case kErrFileNotFound:
            return RaisedError(number, "File not found", kSource);
        case kErrDeviceIO:
            return RaisedError(number, "Device I/O error", kSource);
        case kErrPermissionDenied:
            return RaisedError(number, "Permission denied", kSource);
        case kErrPathFileAccess:
            return RaisedError(number, "Path/File access error", kSource);
        case kErrPathNotFound:
            return RaisedError(number, "Path not found", kSource);
        case kErrObjectNotSet:
            return RaisedError(number, "Object variable or With block variable not set", kSource);
        default:
            return RaisedError(number, "Application-defined or object-defined error", kSource);
    }
}

// The description of whatever an operation's body raised.
std::string DescriptionOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RaisedError& e) {
        return e.Description();
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unexpected error";
    }
}

// The error handler every operation shares: an ERROR line and a message box, nothing more.
void Report(const char* logText, const char* messageText, std::exception_ptr error) {
    const std::string description = DescriptionOf(error);
    platform::modLogging::LogMessage(logText + description, platform::modLogging::LOG_ERROR);
    platform::MsgBox(messageText + description, platform::vbExclamation, platform::kDefaultCaption);
}

std::string SearchKey(const std::string& name) {
    return "user_pref(\"" + LowerAnsi(name) + "\"";
}

std::string PrefLine(const std::string& name, const std::string& value) {
    return "user_pref(\"" + name + "\", " + value + ");";
}

// A line break inside a name or value would add lines of its own to the file (a forged
// setting, or a text the browser cannot parse), so only the text before the first one is
// written.
std::string OneLine(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// Lines end at CR or CR LF, neither belonging to the line; a last line without an ending
// counts too.
std::vector<std::string> SplitLines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t cr = content.find('\r', start);
        if (cr == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, cr - start));
        start = cr + 1;
        if (start < content.size() && content[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

// The host file behind a path of the machine; raises as opening it would.
fs::path HostFile(const std::string& path) {
    const fs::path host = winsys::ResolvePath(path);
    if (host.empty()) {
        throw Error(kErrPathNotFound);
    }
    return host;
}

std::string ReadWholeFile(const std::string& path) {
    const fs::path host = HostFile(path);
    std::error_code ec;
    if (!fs::exists(host, ec)) {
        throw Error(fs::is_directory(host.parent_path(), ec) ? kErrFileNotFound : kErrPathNotFound);
    }
    if (fs::is_directory(host, ec)) {
        throw Error(kErrPathFileAccess);
    }
    std::ifstream in(host, std::ios::binary);
    if (!in) {
        throw Error(kErrPermissionDenied);
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        throw Error(kErrDeviceIO);
    }
    return content.str();
}

// Writes the whole text in place of the file: into a file beside it, then renamed over it,
// so that a failed write leaves the old file as it was.
void ReplaceFile(const std::string& path, const std::string& content) {
    const fs::path host = HostFile(path);
    std::error_code ec;
    if (!fs::is_directory(host.parent_path(), ec)) {
        throw Error(kErrPathNotFound);
    }
    if (fs::is_directory(host, ec)) {
        throw Error(kErrPathFileAccess);
    }
    const winsys::DWORD attributes = winsys::GetFileAttributesA(path.c_str());
    if (attributes != winsys::INVALID_FILE_ATTRIBUTES &&
        (attributes & winsys::FILE_ATTRIBUTE_READONLY) != 0) {
        throw Error(kErrPathFileAccess);
    }
    fs::path temporary = host;
    temporary += ".wdo" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw Error(kErrPermissionDenied);
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            throw Error(kErrDeviceIO);
        }
    }
    fs::rename(temporary, host, ec);
    if (ec) {
        fs::remove(temporary, ec);
        throw Error(kErrPathFileAccess);
    }
}

}  // namespace

NavigatorPrefsLib::NavigatorPrefsLib() = default;

NavigatorPrefsLib::~NavigatorPrefsLib() {
    try {
        if (!mstrFile.empty()) {
            ClosePrefsFile();
        }
    } catch (...) {
        // A message box that fails while the store goes away must not end the program.
    }
    UnlockFolder();
}

void NavigatorPrefsLib::LockFolder(const std::string& path) {
    UnlockFolder();
    std::error_code ec;
    const fs::path folder = HostFile(path).parent_path();
    if (!fs::is_directory(folder, ec)) {
        return;  // the read fails and reports it
    }
    mintFolderLock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mintFolderLock >= 0) {
        ::flock(mintFolderLock, LOCK_EX);
    }
}

void NavigatorPrefsLib::UnlockFolder() {
    if (mintFolderLock >= 0) {
        ::flock(mintFolderLock, LOCK_UN);
        ::close(mintFolderLock);
        mintFolderLock = -1;
    }
}

void NavigatorPrefsLib::Fail(const char* logText, const char* messageText,
                             std::exception_ptr error) {
    ++mintFailures;
    Report(logText, messageText, error);
}

void NavigatorPrefsLib::OpenPrefsFile(const std::string& path, bool WritePrefsOnClose) {
    mintFailures = 0;
    if (path.empty()) {
        ++mintFailures;
        platform::MsgBox("Could not locate Netscape preference file.", platform::vbExclamation,
                         platform::kDefaultCaption);
        return;
    }
    try {
        mstrFile = path;
        mblnWritePrefsOnClose = WritePrefsOnClose;
        // Lines of an earlier file must never be taken for this one's: a failed read leaves
        // no lines at all, so a saving close cannot write them over this file.
        mobjLines.reset();
        if (WritePrefsOnClose) {
            LockFolder(path);
        } else {
            UnlockFolder();
        }
        mobjLines = SplitLines(ReadWholeFile(path));
    } catch (...) {
        Fail("clsNavigatorPrefs:OpenPrefsFile - ",
             "Error in clsNavigatorPrefs:openPrefsFile:", std::current_exception());
    }
}

void NavigatorPrefsLib::ClosePrefsFile() {
    try {
        // Without lines (never opened, or the read failed) there is nothing that could
        // replace the file's content; the file stays as it is.
        if (mblnWritePrefsOnClose && mobjLines) {
            std::string content;
            for (const std::string& line : *mobjLines) {
                content += line;
                content += "\r\n";
            }
            ReplaceFile(mstrFile, content);
        }
        mobjLines.reset();
        mstrFile.clear();
        UnlockFolder();
    } catch (...) {
        Fail("clsNavigatorPrefs:ClosePrefsFile - ",
             "Error in clsNavigatorPrefs:closePrefsFile:", std::current_exception());
    }
}

std::int16_t NavigatorPrefsLib::GetIndex(const std::string& key) {
    try {
        if (!mobjLines) {
            throw Error(kErrObjectNotSet);
        }
        std::int16_t index = 0;
        for (const std::string& line : *mobjLines) {
            // Positions are 16-bit: the line after 32,767 cannot be counted.
            if (index == INT16_MAX) {
                throw Error(kErrOverflow);
            }
            ++index;
            const std::string text = LowerAnsi(TrimBlanks(line));
            if (text.compare(0, key.size(), key) == 0) {
                return index;
            }
        }
        return 0;
    } catch (...) {
        Fail("clsNavigatorPrefs:GetIndex - ",
             "Error in clsNavigatorPrefs:getIndex:", std::current_exception());
        return 0;
    }
}

std::string NavigatorPrefsLib::GetSetting(const std::string& name) {
    try {
        const std::int16_t index = GetIndex(SearchKey(name));
        if (index == 0) {
            return {};
        }
        const std::string& line = (*mobjLines)[static_cast<std::size_t>(index - 1)];
        // 1-based positions of the first comma and the first closing parenthesis, 0 when
        // absent; the value is what lies between ", " and ")".
        const std::size_t commaAt = line.find(',');
        const std::size_t parenAt = line.find(')');
        const long long comma = commaAt == std::string::npos ? 0 : commaAt + 1;
        const long long paren = parenAt == std::string::npos ? 0 : parenAt + 1;
        const long long length = paren - comma - 2;
        if (length < 0) {
            throw Error(kErrInvalidCall);
        }
        const auto start = static_cast<std::size_t>(comma + 1);
        std::string value =
            start < line.size() ? line.substr(start, static_cast<std::size_t>(length)) : "";
        if (!value.empty() && value.front() == '"') {
            if (value.size() < 2) {
                throw Error(kErrInvalidCall);
            }
            value = value.substr(1, value.size() - 2);
        }
        return value;
    } catch (...) {
        Fail("clsNavigatorPrefs:GetSetting - ",
             "Error in clsNavigatorPrefs:getSetting:", std::current_exception());
        return {};
    }
}

void NavigatorPrefsLib::PlaceLine(const std::string& key, const std::string& line) {
    const std::int16_t index = GetIndex(key);
    if (!mobjLines) {
        throw Error(kErrObjectNotSet);
    }
    std::vector<std::string>& lines = *mobjLines;
    if (index > 0) {
        const auto position = static_cast<std::size_t>(index);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(position - 1));
        if (lines.empty()) {
            // The only line: the new one takes its place instead of being lost.
            lines.push_back(line);
        } else if (position > lines.size()) {
            // The old line was the last: the new one goes before the line now last.
            lines.insert(lines.end() - 1, line);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position - 1), line);
        }
        return;
    }
    // A new setting goes before the last line, which stays last; an empty file has none.
    if (lines.empty()) {
        throw Error(kErrInvalidCall);
    }
    lines.insert(lines.end() - 1, line);
}

void NavigatorPrefsLib::SaveSettingStr(const std::string& name, const std::string& value) {
    try {
        PlaceLine(SearchKey(OneLine(name)), PrefLine(OneLine(name), "\"" + OneLine(value) + "\""));
    } catch (...) {
        Fail("clsNavigatorPrefs:SaveSettingStr - ",
             "Error in clsNavigatorPrefs:saveSettingStr:", std::current_exception());
    }
}

void NavigatorPrefsLib::SaveSettingInt(const std::string& name, std::int32_t value) {
    try {
        PlaceLine(SearchKey(OneLine(name)), PrefLine(OneLine(name), std::to_string(value)));
    } catch (...) {
        Fail("clsNavigatorPrefs:SaveSettingInt - ",
             "Error in clsNavigatorPrefs:saveSettingInt:", std::current_exception());
    }
}

void NavigatorPrefsLib::SaveSettingBoolean(const std::string& name, bool value) {
    try {
        PlaceLine(SearchKey(OneLine(name)), PrefLine(OneLine(name), value ? "true" : "false"));
    } catch (...) {
        Fail("clsNavigatorPrefs:SaveSettingBoolean - ",
             "Error in clsNavigatorPrefs:saveSettingBln:", std::current_exception());
    }
}

void NavigatorPrefsLib::DeleteSetting(const std::string& name) {
    try {
        const std::int16_t index = GetIndex(SearchKey(name));
        if (index > 0) {
            mobjLines->erase(mobjLines->begin() + (index - 1));
        }
    } catch (...) {
        Fail("clsNavigatorPrefs:DeleteSetting - ", "Error in clsNavigatorPrefs:deleteSetting",
             std::current_exception());
    }
}

}  // namespace browsers
