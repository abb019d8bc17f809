#include "browsers/NavigatorPrefsLib.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "browsers/BrowserText.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modLogging.h"
#include "winsys/FileLock.h"
#include "winsys/FileReplace.h"
#include "winsys/FileSystem.h"
#include "winsys/RegularFile.h"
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
constexpr std::int32_t kErrDiskFull = 61;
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
        case kErrDiskFull:
            return RaisedError(number, "Disk full", kSource);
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

// Whether the line without its blanks at either end, in lower case, begins with the key
// (which is in lower case): looked at in place, as every lookup walks the whole file.
bool LineBeginsWith(const std::string& line, const std::string& key) {
    const std::string_view text = TrimBlanksView(line);
    if (text.size() < key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (LowerAnsi(text[i]) != key[i]) {
            return false;
        }
    }
    return true;
}

std::string PrefLine(const std::string& name, const std::string& value) {
    return "user_pref(\"" + name + "\", " + value + ");";
}

// A line break inside a name or value would add lines of its own to the file, and any other
// control character in a name would give a name the browser cannot parse: such a setting is
// refused. A TAB or other control character inside a value is text the browser itself
// writes as it stands.
void RefuseLineBreaks(const std::string& name, const std::string& value) {
    const auto refuse = [&name] {
        throw RaisedError(kErrInvalidCall,
                          "The value of " + name +
                              " holds a line break or control character and cannot be written.",
                          kSource);
    };
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            refuse();
        }
    }
    if (value.find_first_of("\r\n") != std::string::npos) {
        refuse();
    }
}

bool EndsInComment(std::string_view line, bool inComment);
std::string_view CodeOf(std::string_view line);

// The number of lines after `first` that continue its statement: a hand-edited file may
// split a preference over lines ('user_pref("network.proxy.http",' and the value on the next
// line). Replacing only the first line would leave the rest as text no statement holds, which
// the browser cannot read. The statement's lines run up to one that ends with ");" (a line
// comment after it aside); a line that starts another statement or a comment first, one that
// opens or closes a block comment (taken away with the statement, it would change what the
// lines below it are), or none within a few lines, means that the line stands alone, and
// nothing more is taken.
std::size_t ContinuationLines(const std::vector<std::string>& lines, std::size_t first) {
    constexpr std::size_t kMostLines = 8;
    const auto trimmed = [](std::string_view line) {
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos) {
            return std::string();
        }
        const std::size_t end = line.find_last_not_of(" \t\r");
        return std::string(line.substr(start, end - start + 1));
    };
    const auto endsStatement = [&trimmed](const std::string& line) {
        const std::string code = trimmed(CodeOf(line));
        return code.size() >= 2 && code.compare(code.size() - 2, 2, ");") == 0;
    };
    // A line that opens a block comment it does not close has the lines below it in the
    // comment, not in its statement.
    if (endsStatement(lines[first]) || EndsInComment(lines[first], false)) {
        return 0;
    }
    for (std::size_t at = first + 1; at < lines.size() && at <= first + kMostLines; ++at) {
        const std::string text = trimmed(lines[at]);
        for (const char* start :
             {"user_pref(", "pref(", "lockPref(", "sticky_pref(", "//", "/*", "#"}) {
            if (text.rfind(start, 0) == 0) {
                return 0;
            }
        }
        if (EndsInComment(text, false) || !EndsInComment(text, true)) {
            return 0;
        }
        if (endsStatement(text)) {
            return at - first;
        }
    }
    return 0;
}

// The value as a string literal of the file: backslashes and quotation marks escaped, so
// that no value can end the literal early and add a statement of its own.
std::string Literal(const std::string& value) {
    std::string out = "\"";
    for (const char c : value) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The value of a setting's line, the part after the name.
struct PrefValue {
    std::string text;      // a literal's text unescaped, any other value as it stands
    bool literal = false;  // a string literal
    bool closed = true;    // the statement's closing parenthesis follows on the same line
};

// Reads the value of `line`, whose (blank-trimmed, lower-cased) text begins with `key`. A
// string literal ("..." or '...') runs to its closing quotation mark, read with the escapes
// the browsers write (\\, \", \', \n, \r and \t);
// any other value runs to the closing parenthesis, without the blanks around it.
PrefValue ParseValue(const std::string& line, const std::string& key) {
    std::size_t at = 0;
    while (at < line.size() && line[at] == ' ') {
        ++at;
    }
    at += key.size();
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    if (at >= line.size() || line[at] != ',') {
        throw Error(kErrInvalidCall);
    }
    ++at;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    PrefValue value;
    // JavaScript takes either quotation mark for a string, and the 4.x browsers evaluated
    // the file as JavaScript.
    if (at < line.size() && (line[at] == '"' || line[at] == '\'')) {
        const char quote = line[at];
        value.literal = true;
        for (++at; at < line.size(); ++at) {
            const char c = line[at];
            if (c == quote) {
                value.closed = line.find(')', at + 1) != std::string::npos;
                return value;
            }
            if (c == '\\' && at + 1 < line.size()) {
                const char next = line[at + 1];
                char escaped = 0;
                switch (next) {
                    case '\\':
                    case '"':
                    case '\'':
                        escaped = next;
                        break;
                    case 'n':
                        escaped = '\n';
                        break;
                    case 'r':
                        escaped = '\r';
                        break;
                    case 't':
                        escaped = '\t';
                        break;
                    default:
                        break;
                }
                if (escaped != 0) {
                    value.text += escaped;
                    ++at;
                    continue;
                }
            }
            value.text += c;
        }
        throw Error(kErrInvalidCall);  // no closing quotation mark
    }
    const std::size_t paren = line.find(')', at);
    if (paren == std::string::npos) {
        throw Error(kErrInvalidCall);
    }
    std::size_t end = paren;
    while (end > at && IsBlank(line[end - 1])) {
        --end;
    }
    value.text = line.substr(at, end - at);
    return value;
}

// The value of the statement that begins on line `first`, read over the lines that continue
// it as the browser reads it; raises as ParseValue does when it has none. `continuation`, when
// given, receives the number of lines after `first` that belong to the statement (set before
// a statement that has no value raises).
PrefValue StatementValue(const std::vector<std::string>& lines, std::size_t first,
                         const std::string& key, std::size_t* continuation = nullptr) {
    std::size_t more = 0;
    try {
        // Most statements stand on one line: read once. A literal's value is whole on its
        // line even when the closing parenthesis follows on a later one.
        PrefValue value = ParseValue(lines[first], key);
        if (continuation != nullptr) {
            *continuation = value.closed ? 0 : ContinuationLines(lines, first);
        }
        return value;
    } catch (const RaisedError&) {
        more = ContinuationLines(lines, first);
    }
    if (continuation != nullptr) {
        *continuation = more;
    }
    std::string statement = lines[first];
    for (std::size_t at = first + 1; at <= first + more; ++at) {
        statement += ' ';
        statement += lines[at];
    }
    return ParseValue(statement, key);
}

// Where the comments of a line begin. A block comment /* ... */ may span lines; a line
// comment runs to the end of its line: // as in JavaScript, and # as the browsers read it
// between statements, where they write such lines themselves (# Mozilla User
// Preferences). Strings are skipped, so that "http://a/*" or "#top" opens nothing.
struct LineComments {
    // Where the block comment still open at the end of the line begins (0 when the line
    // begins inside it), or npos when none is open there.
    std::size_t openBlock = std::string_view::npos;
    // Where the line comment that ends the line's code begins, or npos when none does.
    std::size_t lineComment = std::string_view::npos;
};

// `inComment`: the line begins inside a block comment.
LineComments ScanComments(std::string_view line, bool inComment) {
    LineComments found;
    if (inComment) {
        found.openBlock = 0;
    }
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        const char next = at + 1 < line.size() ? line[at + 1] : '\0';
        if (found.openBlock != std::string_view::npos) {
            if (c == '*' && next == '/') {
                found.openBlock = std::string_view::npos;
                ++at;
            }
        } else if (c == '"' || c == '\'') {
            for (++at; at < line.size() && line[at] != c; ++at) {
                if (line[at] == '\\') {
                    ++at;
                }
            }
        } else if (c == '#' || (c == '/' && next == '/')) {
            // Inside a statement the browsers take # for an error, not a comment; either way
            // nothing after it on the line is read.
            found.lineComment = at;
            return found;
        } else if (c == '/' && next == '*') {
            found.openBlock = at;
            ++at;
        }
    }
    return found;
}

// Where the block comment that is still open at the end of `line` begins (0 when the line
// begins inside it, as `inComment` says), or npos when none is open there.
std::size_t OpenCommentStart(std::string_view line, bool inComment) {
    return ScanComments(line, inComment).openBlock;
}

// Whether a block comment is still open at the end of `line`, which begins inside one when
// `inComment` is set.
bool EndsInComment(std::string_view line, bool inComment) {
    return OpenCommentStart(line, inComment) != std::string_view::npos;
}

// The line without the line comment that ends it (a line outside any block comment).
std::string_view CodeOf(std::string_view line) {
    return line.substr(0, ScanComments(line, false).lineComment);
}

// Takes the statement that begins on line `first` out of `lines`, with the `continuation`
// lines after it. A block comment that its line opens and leaves open stays, from its opener
// on, in the statement's place, or the lines below would turn from comment into settings
// (such a line has no continuation: see ContinuationLines); returns whether it did.
bool RemoveStatement(std::vector<std::string>& lines, std::size_t first, std::size_t continuation) {
    const std::size_t opener = OpenCommentStart(lines[first], false);
    if (opener != std::string_view::npos) {
        lines[first].erase(0, opener);
        return true;
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                lines.begin() + static_cast<std::ptrdiff_t>(first + continuation + 1));
    return false;
}

// For each line, whether it begins inside a block comment /* ... */: the browser reads
// nothing there, so no such line is a setting, and no new line may go there.
std::vector<bool> CommentedLines(const std::vector<std::string>& lines) {
    std::vector<bool> commented;
    commented.reserve(lines.size());
    bool inComment = false;
    for (const std::string& line : lines) {
        commented.push_back(inComment);
        inComment = EndsInComment(line, inComment);
    }
    return commented;
}

// Where a line goes that is to stand before the last line: there, or higher when the last
// lines lie inside a block comment or continue a statement split over lines, so that the new
// line is read and cuts no statement in two.
std::size_t BeforeLastLine(const std::vector<std::string>& lines) {
    const std::vector<bool> commented = CommentedLines(lines);
    std::vector<bool> continued(lines.size(), false);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (!commented[at] && LineBeginsWith(lines[at], "user_pref(")) {
            const std::size_t more = ContinuationLines(lines, at);
            for (std::size_t next = at + 1; next <= at + more; ++next) {
                continued[next] = true;
            }
        }
    }
    std::size_t at = lines.size() - 1;
    while (at > 0 && (commented[at] || continued[at])) {
        --at;
    }
    return at;
}

// Lines end at CR, LF or CR LF, none belonging to the line; a last line without an ending
// counts too. `eol` receives the file's first line end (CR LF when it has none).
std::vector<std::string> SplitLines(const std::string& content, std::string& eol) {
    std::vector<std::string> lines;
    eol.clear();
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        std::size_t next = end + 1;
        if (content[end] == '\r' && next < content.size() && content[next] == '\n') {
            ++next;
        }
        if (eol.empty()) {
            eol = content.substr(end, next - end);
        }
        start = next;
    }
    if (eol.empty()) {
        eol = "\r\n";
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
    // A folder, FIFO or device is no preference file (and a FIFO would hold the read), also
    // when one takes the file's place after this look.
    if (!fs::is_regular_file(host, ec)) {
        throw Error(kErrPathFileAccess);
    }
    winsys::FileRefusal refusal = winsys::FileRefusal::None;
    std::optional<std::string> content = winsys::ReadRegularFile(host.string(), SIZE_MAX, &refusal);
    switch (refusal) {
        case winsys::FileRefusal::None:
            return std::move(*content);
        case winsys::FileRefusal::Folder:
        case winsys::FileRefusal::NotAFile:
            throw Error(kErrPathFileAccess);
        case winsys::FileRefusal::Unreadable:
            throw Error(errno == EIO ? kErrDeviceIO : kErrPermissionDenied);
        default:
            throw Error(kErrPermissionDenied);
    }
}

// Writes the whole text in place of the file, flushed to the disk before it takes the
// file's place, so that a failed write or a power loss leaves the old file as it was.
void ReplaceFile(const std::string& path, const std::string& content) {
    const fs::path host = HostFile(path);
    std::error_code ec;
    if (!fs::is_directory(host.parent_path(), ec)) {
        throw Error(kErrPathNotFound);
    }
    const winsys::DWORD attributes = winsys::GetFileAttributesA(path.c_str());
    if (attributes != winsys::INVALID_FILE_ATTRIBUTES &&
        (attributes & winsys::FILE_ATTRIBUTE_READONLY) != 0) {
        throw Error(kErrPathFileAccess);
    }
    switch (winsys::ReplaceFile(host, content)) {
        case winsys::ReplaceError::None:
            return;
        case winsys::ReplaceError::NotAFile:
        case winsys::ReplaceError::ReadOnly:
            throw Error(kErrPathFileAccess);
        case winsys::ReplaceError::DiskFull:
            throw Error(kErrDiskFull);
        case winsys::ReplaceError::WriteFailed:
            break;
    }
    throw Error(kErrPermissionDenied);
}

}  // namespace

NavigatorPrefsLib::NavigatorPrefsLib(int lockWaitMs) : mintLockWaitMs(lockWaitMs) {}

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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // Bounded: a holder that never lets go (a hung program) must fail this apply, not hang
    // it and every apply that waits behind it.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(mintLockWaitMs);
    if (!winsys::FlockUntil(fd, deadline)) {
        ::close(fd);
        const std::size_t slash = path.find_last_of('\\');
        const std::string name = slash == std::string::npos ? path : path.substr(0, slash);
        throw RaisedError(
            kErrPermissionDenied,
            "Permission denied: the folder " + name + " stayed locked by another program", kSource);
    }
    mintFolderLock = fd;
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
        mobjLines = SplitLines(ReadWholeFile(path), mstrEol);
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
                content += mstrEol;
            }
            ReplaceFile(mstrFile, content);
        }
        DiscardPrefsFile();
    } catch (...) {
        Fail("clsNavigatorPrefs:ClosePrefsFile - ",
             "Error in clsNavigatorPrefs:closePrefsFile:", std::current_exception());
    }
}

void NavigatorPrefsLib::DiscardPrefsFile() {
    mobjLines.reset();
    mstrFile.clear();
    mblnWritePrefsOnClose = false;
    UnlockFolder();
}

std::size_t NavigatorPrefsLib::FindIndex(const std::string& key) const {
    if (!mobjLines) {
        throw Error(kErrObjectNotSet);
    }
    std::size_t index = 0;
    bool inComment = false;
    for (const std::string& line : *mobjLines) {
        ++index;
        if (!inComment && LineBeginsWith(line, key)) {
            return index;
        }
        inComment = EndsInComment(line, inComment);
    }
    return 0;
}

std::size_t NavigatorPrefsLib::GetIndex(const std::string& key) {
    try {
        return FindIndex(key);
    } catch (...) {
        Fail("clsNavigatorPrefs:GetIndex - ",
             "Error in clsNavigatorPrefs:getIndex:", std::current_exception());
        return 0;
    }
}

std::string NavigatorPrefsLib::GetSetting(const std::string& name) {
    try {
        const std::string key = SearchKey(name);
        const std::size_t index = GetIndex(key);
        if (index == 0) {
            return {};
        }
        return StatementValue(*mobjLines, index - 1, key).text;
    } catch (...) {
        Fail("clsNavigatorPrefs:GetSetting - ",
             "Error in clsNavigatorPrefs:getSetting:", std::current_exception());
        return {};
    }
}

std::optional<std::string> NavigatorPrefsLib::ReadSetting(const std::string& name) const {
    try {
        const std::string key = SearchKey(name);
        const std::size_t index = FindIndex(key);
        if (index == 0) {
            return std::string();
        }
        return StatementValue(*mobjLines, index - 1, key).text;
    } catch (...) {
        return std::nullopt;
    }
}

void NavigatorPrefsLib::PlaceLine(const std::string& name, const std::string& value, bool literal) {
    const std::string key = SearchKey(name);
    const std::size_t index = GetIndex(key);
    if (!mobjLines) {
        throw Error(kErrObjectNotSet);
    }
    std::vector<std::string>& lines = *mobjLines;
    std::size_t continuation = 0;
    if (index > 0) {
        // A line that already holds the value stays as it is, byte for byte: an apply must
        // not change what it did not change.
        // Otherwise the line is replaced together with the lines that continue its statement
        // (a damaged line with what looks like its continuation).
        try {
            const PrefValue stored = StatementValue(lines, index - 1, key, &continuation);
            if (stored.literal == literal && stored.text == value) {
                return;
            }
        } catch (const RaisedError&) {
        }
    }
    RefuseLineBreaks(name, value);
    const std::string line = PrefLine(name, literal ? Literal(value) : value);
    if (index > 0) {
        const std::size_t position = index;
        if (RemoveStatement(lines, position - 1, continuation)) {
            // Before the comment its line left open.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position - 1), line);
            return;
        }
        if (lines.empty()) {
            // The only line: the new one takes its place instead of being lost.
            lines.push_back(line);
        } else if (position > lines.size()) {
            // The old line was the last: the new one goes before the line now last.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(BeforeLastLine(lines)), line);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position - 1), line);
        }
        return;
    }
    // A new setting goes before the last line, which stays last; an empty file has none.
    if (lines.empty()) {
        throw Error(kErrInvalidCall);
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(BeforeLastLine(lines)), line);
}

void NavigatorPrefsLib::SaveSettingStr(const std::string& name, const std::string& value) {
    try {
        PlaceLine(name, value, true);
    } catch (...) {
        Fail("clsNavigatorPrefs:SaveSettingStr - ",
             "Error in clsNavigatorPrefs:saveSettingStr:", std::current_exception());
    }
}

void NavigatorPrefsLib::SaveSettingInt(const std::string& name, std::int32_t value) {
    try {
        PlaceLine(name, std::to_string(value), false);
    } catch (...) {
        Fail("clsNavigatorPrefs:SaveSettingInt - ",
             "Error in clsNavigatorPrefs:saveSettingInt:", std::current_exception());
    }
}

void NavigatorPrefsLib::SaveSettingBoolean(const std::string& name, bool value) {
    try {
        PlaceLine(name, value ? "true" : "false", false);
    } catch (...) {
        Fail("clsNavigatorPrefs:SaveSettingBoolean - ",
             "Error in clsNavigatorPrefs:saveSettingBln:", std::current_exception());
    }
}

void NavigatorPrefsLib::DeleteSetting(const std::string& name) {
    try {
        const std::string key = SearchKey(name);
        const std::size_t index = GetIndex(key);
        if (index > 0) {
            // The whole statement goes, so that no part of a split one is left behind (a
            // statement without a value still tells how many lines it spans).
            std::size_t continuation = 0;
            try {
                (void)StatementValue(*mobjLines, index - 1, key, &continuation);
            } catch (const RaisedError&) {
            }
            (void)RemoveStatement(*mobjLines, index - 1, continuation);
        }
    } catch (...) {
        Fail("clsNavigatorPrefs:DeleteSetting - ", "Error in clsNavigatorPrefs:deleteSetting",
             std::current_exception());
    }
}

}  // namespace browsers
