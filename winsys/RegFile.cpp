/*
 * Reads and writes registry contents as REGEDIT4 text through a Registry. For import, SplitLines
 * turns the text into logical lines and joins continued hex data. Importer::Run then checks the
 * header and passes each [key] line to KeyLine, which makes that key the current one (key_), and
 * each value line to ValueLine, which writes into it. Errors are collected with their line numbers
 * and the run goes on, so one import reports every bad line; ImportRegText wraps the run in a
 * transaction. For export, ExportRegText picks the starting keys, and Exporter::Key writes a key's
 * values through FormatValue and then its subkeys, depth first.
 */
#include "winsys/RegFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "winsys/Registry.h"
#include "winsys/WinTypes.h"

namespace winsys {
namespace {

// Import compares the first non-blank logical line with this exactly, after trimming, so
// "regedit4" is refused.
constexpr const char* kHeader = "REGEDIT4";
constexpr const char* kEol = "\r\n";
// What export writes in place of a key or value whose name holds a line break; import
// refuses it.
constexpr const char* kUncarriedName = "!uncarried";
// Hex data is wrapped once a line reaches this column; with the trailing "\" no line
// gets longer than 80 characters unless the value's name alone is.
constexpr std::size_t kWrapColumn = 76;

struct RootName {
    const char* longName;
    const char* shortName;
    HKEY key;
};

// Import accepts either name of each root; export always writes the long one.
constexpr RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", "HKU", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG},
    {"HKEY_DYN_DATA", "HKDD", HKEY_DYN_DATA},
};

// Case is folded with std::toupper; texts of different lengths never match.
bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A trailing CR is dropped because lines are split at LF only, so CRLF text trims the same as LF
// text; a leading CR is kept.
std::string_view TrimView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// A key path split into its predefined root and the rest ("" for the root itself).
struct KeyName {
    // Points into kRoots; stays null until ParseKeyName succeeds.
    const RootName* root = nullptr;
    std::string rest;
};

// Accepts the long and the short root names, a leading "\" and one trailing "\". With
// `exact` (a [key] line) only the blanks before the root are dropped: a key name may end
// in a blank, a tab or a CR.
bool ParseKeyName(std::string_view path, KeyName* out, bool exact = false) {
    // "hkcu\Software\Foo\" gives HKEY_CURRENT_USER and "Software\Foo", and "\HKLM" gives
    // HKEY_LOCAL_MACHINE and an empty rest. An unknown first part returns false and leaves out
    // untouched.
    if (exact) {
        while (!path.empty() && (path.front() == ' ' || path.front() == '\t')) {
            path.remove_prefix(1);
        }
    } else {
        path = TrimView(path);
    }
    if (!path.empty() && path.front() == '\\') {
        path.remove_prefix(1);
    }
    if (path.size() > 1 && path.back() == '\\') {
        path.remove_suffix(1);
    }
    std::size_t slash = path.find('\\');
    std::string_view rootText = path.substr(0, slash);
    for (const RootName& root : kRoots) {
        if (SameAscii(rootText, root.longName) || SameAscii(rootText, root.shortName)) {
            out->root = &root;
            out->rest = slash == std::string_view::npos ? std::string()
                                                        : std::string(path.substr(slash + 1));
            return true;
        }
    }
    return false;
}

// Closes a key handle of `registry` when it goes out of scope.
class KeyHandle {
public:
    // Holds 0 while no key is open; out() lets a registry call store the handle. Copying is
    // deleted so each handle is closed once.
    explicit KeyHandle(Registry& registry) : registry_(registry) {}
    ~KeyHandle() {
        if (key_ != 0) {
            registry_.CloseKey(key_);
        }
    }
    KeyHandle(const KeyHandle&) = delete;
    KeyHandle& operator=(const KeyHandle&) = delete;
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    Registry& registry_;
    HKEY key_ = 0;
};

std::string LineError(std::size_t line, const std::string& text) {
    return "line " + std::to_string(line) + ": " + text;
}

std::string CodeText(LONG code) {
    return " (error " + std::to_string(code) + ")";
}

// ---- import ----------------------------------------------------------------------------

// One logical line: physical lines joined where one ended with "\".
struct LogicalLine {
    std::size_t number = 0;  // the first physical line's number
    std::string text;
};

// Declared ahead of IsHexValueLine, which uses it.
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// Only hex data goes on over several lines: a "\" that ends a [key] line or a quoted text
// (a value "C:\\", say) is part of it.
bool IsHexValueLine(std::string_view line) {
    if (line.empty() || (line[0] != '"' && line[0] != '@')) {
        return false;
    }
    std::size_t at = 1;
    if (line[0] == '"') {
        while (at < line.size() && line[at] != '"') {
            at += line[at] == '\\' ? 2 : 1;
        }
        ++at;
    }
    if (at >= line.size()) {
        return false;
    }
    std::string_view rest = TrimView(line.substr(at));
    if (rest.empty() || rest[0] != '=') {
        return false;
    }
    rest = TrimView(rest.substr(1));
    return StartsWithNoCase(rest, "hex:") || StartsWithNoCase(rest, "hex(");
}

std::vector<LogicalLine> SplitLines(const std::string& text) {
    std::vector<LogicalLine> lines;
    std::size_t number = 0;
    std::size_t pos = 0;
    bool continuing = false;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string_view raw(text.data() + pos,
                             (end == std::string::npos ? text.size() : end) - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        ++number;
        std::string_view line = TrimView(raw);
        if (continuing) {
            lines.back().text.append(line);
        } else {
            lines.push_back({number, std::string(line)});
        }
        std::string& joined = lines.back().text;
        // The test runs on the joined text, so a line that continues a hex value is still
        // recognised as one; comment lines never continue.
        continuing = !joined.empty() && joined.front() != ';' && joined.back() == '\\' &&
                     IsHexValueLine(joined);
        if (continuing) {
            joined.pop_back();
        }
    }
    return lines;
}

// Reads a quoted text starting at s[*pos] == '"' with the escapes \\ and \". On success
// *pos is just past the closing quote.
bool ParseQuoted(std::string_view s, std::size_t* pos, std::string* out, std::string* error) {
    // Precondition: s[*pos] is the opening quote. Any other escape is an error rather than a
    // literal backslash; on failure *pos is left as it was.
    std::size_t i = *pos + 1;
    out->clear();
    while (i < s.size()) {
        char c = s[i];
        if (c == '"') {
            *pos = i + 1;
            return true;
        }
        if (c == '\\') {
            if (i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
                out->push_back(s[i + 1]);
                i += 2;
                continue;
            }
            *error = "bad escape in quoted text (write \\\\ for a backslash)";
            return false;
        }
        out->push_back(c);
        ++i;
    }
    *error = "missing closing quote";
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// 1 to 8 hex digits, nothing else.
bool ParseHexNumber(std::string_view s, DWORD* out) {
    // At most eight digits fit a DWORD, so value never overflows. No "0x" prefix, sign or blank is
    // taken, so callers trim first.
    if (s.empty() || s.size() > 8) {
        return false;
    }
    DWORD value = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0) {
            return false;
        }
        value = value * 16 + static_cast<DWORD>(d);
    }
    *out = value;
    return true;
}

// Comma-separated bytes of one or two hex digits; blanks around them and one trailing
// comma are allowed, an empty list is zero-length data.
bool ParseHexBytes(std::string_view s, std::vector<BYTE>* out) {
    // " 01, a ,ff," gives 01 0a ff. Only one trailing comma is dropped, so "01,," leaves an empty
    // token and fails, as does any token of three digits.
    out->clear();
    s = TrimView(s);
    if (s.empty()) {
        return true;
    }
    if (s.back() == ',') {
        s.remove_suffix(1);
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = s.find(',', start);
        std::string_view token =
            TrimView(s.substr(start, comma == std::string_view::npos ? s.npos : comma - start));
        DWORD value = 0;
        if (token.size() > 2 || !ParseHexNumber(token, &value)) {
            return false;
        }
        out->push_back(static_cast<BYTE>(value));
        if (comma == std::string_view::npos) {
            return true;
        }
        start = comma + 1;
    }
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameAscii(s.substr(0, prefix.size()), prefix);
}

struct ParsedValue {
    std::string name;
    bool remove = false;
    // REG_NONE until ParseValueLine sets the type; remove marks a "name"=- line.
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

bool ParseValueLine(std::string_view line, ParsedValue* value, std::string* error) {
    std::size_t pos = 0;
    // Precondition: the line is non-empty and starts with '"' or '@', which Run guarantees. "@"
    // names the default value, kept as an empty name.
    if (line[0] == '@') {
        value->name.clear();
        pos = 1;
    } else if (!ParseQuoted(line, &pos, &value->name, error)) {
        *error = "value name: " + *error;
        return false;
    }
    std::string_view rest = TrimView(line.substr(pos));
    if (rest.empty() || rest[0] != '=') {
        *error = "\"=\" expected after the value name";
        return false;
    }
    rest = TrimView(rest.substr(1));
    if (rest == "-") {
        value->remove = true;
        return true;
    }
    if (!rest.empty() && rest[0] == '"') {
        std::size_t end = 0;
        std::string text;
        if (!ParseQuoted(rest, &end, &text, error)) {
            return false;
        }
        if (!TrimView(rest.substr(end)).empty()) {
            *error = "text after the closing quote";
            return false;
        }
        value->type = REG_SZ;
        value->data.assign(text.begin(), text.end());
        // Text data gets its terminating NUL: "ab" becomes 61 62 00.
        value->data.push_back(0);
        return true;
    }
    if (StartsWithNoCase(rest, "dword:")) {
        DWORD number = 0;
        if (!ParseHexNumber(TrimView(rest.substr(6)), &number)) {
            *error = "dword: needs 1 to 8 hex digits";
            return false;
        }
        value->type = REG_DWORD;
        // Stored little-endian: dword:00000102 gives 02 01 00 00.
        value->data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                       static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
        return true;
    }
    std::string_view bytes;
    if (StartsWithNoCase(rest, "hex:")) {
        value->type = REG_BINARY;
        bytes = rest.substr(4);
    } else if (StartsWithNoCase(rest, "hex(")) {
        // The type number is hex: "hex(a):01" sets type 10 with the single byte 01.
        std::size_t close = rest.find("):");
        if (close == std::string_view::npos ||
            !ParseHexNumber(rest.substr(4, close - 4), &value->type)) {
            *error = "hex(N): needs a hex type number";
            return false;
        }
        bytes = rest.substr(close + 2);
    } else {
        *error = "unknown value data";
        return false;
    }
    if (!ParseHexBytes(bytes, &value->data)) {
        *error = "hex data must be bytes of two hex digits separated by commas";
        return false;
    }
    return true;
}

// Deletes `name` below `parent` with everything under it: the NT family refuses to delete
// a key that still has subkeys.
LONG DeleteTree(Registry& registry, HKEY parent, const std::string& name) {
    // Child names are collected before any is deleted, because deleting while enumerating by index
    // would shift the indexes. A child that is already gone is passed over.
    std::vector<std::string> children;
    {
        KeyHandle key(registry);
        LONG rc = registry.OpenKeyEx(parent, name.c_str(), 0, KEY_ALL_ACCESS, key.out());
        if (rc != ERROR_SUCCESS) {
            return rc;
        }
        std::vector<char> buffer(1024);
        for (DWORD index = 0;; ++index) {
            DWORD cch = static_cast<DWORD>(buffer.size());
            rc = registry.EnumKeyEx(key.get(), index, buffer.data(), &cch, nullptr, nullptr,
                                    nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS) {
                break;
            }
            // The buffer grows fourfold (1024 to 4096 bytes) and the same index is read again,
            // since --index cancels the loop's ++index.
            if (rc == ERROR_MORE_DATA) {
                buffer.resize(buffer.size() * 4);
                --index;
                continue;
            }
            if (rc != ERROR_SUCCESS) {
                return rc;
            }
            children.emplace_back(buffer.data(), cch);
        }
        for (const std::string& child : children) {
            rc = DeleteTree(registry, key.get(), child);
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
                return rc;
            }
        }
    }
    // The key's own handle was closed at the end of the block above, before the key is deleted
    // from its parent.
    return registry.DeleteKey(parent, name.c_str());
}

class Importer {
public:
    explicit Importer(Registry& registry) : registry_(registry), key_(registry) {}

    RegFileResult Run(const std::string& text) {
        std::vector<LogicalLine> lines = SplitLines(text);
        std::size_t i = 0;
        while (i < lines.size() && lines[i].text.empty()) {
            ++i;
        }
        if (i == lines.size() || lines[i].text != kHeader) {
            Fail(i == lines.size() ? 1 : lines[i].number, "the text does not begin with REGEDIT4");
            return std::move(result_);
        }
        // Every line is handled even after a failure, so one run lists every error.
        for (++i; i < lines.size(); ++i) {
            const LogicalLine& line = lines[i];
            if (line.text.empty() || line.text[0] == ';') {
                continue;
            }
            if (line.text[0] == '[') {
                KeyLine(line);
            } else if (line.text[0] == '"' || line.text[0] == '@') {
                ValueLine(line);
            } else if (line.text.rfind(kUncarriedName, 0) == 0) {
                Fail(line.number, "the name of a" + line.text.substr(std::strlen(kUncarriedName)) +
                                      " holds a line break, which the text cannot carry");
            } else {
                Fail(line.number, "not understood: " + line.text);
            }
        }
        return std::move(result_);
    }

private:
    void Fail(std::size_t line, const std::string& text) {
        result_.ok = false;
        result_.errors.push_back(LineError(line, text));
    }

    void KeyLine(const LogicalLine& line) {
        // The previous key is closed first. So after a failed or a removing [key] line there is no
        // current key, and the values under it are skipped without further errors.
        CloseCurrent();
        keyLine_ = line.number;
        // The line starts with '[' here; "[]" reaches ParseKeyName with an empty name and is
        // refused as an unknown root.
        if (line.text.back() != ']') {
            Fail(line.number, "missing \"]\" after the key name");
            return;
        }
        std::string_view inner(line.text.data() + 1, line.text.size() - 2);
        bool remove = !inner.empty() && inner[0] == '-';
        if (remove) {
            inner.remove_prefix(1);
        }
        // A NUL would cut the name where the registry takes it: such a name is refused.
        if (inner.find('\0') != std::string_view::npos) {
            Fail(line.number, "a NUL character in the key name");
            return;
        }
        KeyName name;
        if (!ParseKeyName(inner, &name, true)) {
            Fail(line.number, "unknown root key in [" + std::string(inner) + "]");
            return;
        }
        if (remove) {
            RemoveKey(line.number, name);
            return;
        }
        DWORD disposition = 0;
        LONG rc =
            registry_.CreateKeyEx(name.root->key, name.rest.c_str(), 0, "", REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, key_.out(), &disposition);
        if (rc != ERROR_SUCCESS) {
            *key_.out() = 0;
            Fail(line.number, "cannot create key " + std::string(inner) + CodeText(rc));
        }
    }

    void RemoveKey(std::size_t lineNumber, const KeyName& name) {
        if (name.rest.empty()) {
            Fail(lineNumber, std::string("a root key cannot be deleted: ") + name.root->longName);
            return;
        }
        // "Software\A\B" opens "Software\A" and deletes "B" with its subtree; "Software" opens the
        // empty path below the root and deletes "Software".
        std::size_t slash = name.rest.rfind('\\');
        std::string parentPath = slash == std::string::npos ? "" : name.rest.substr(0, slash);
        std::string leaf = slash == std::string::npos ? name.rest : name.rest.substr(slash + 1);
        KeyHandle parent(registry_);
        LONG rc = registry_.OpenKeyEx(name.root->key, parentPath.c_str(), 0, KEY_ALL_ACCESS,
                                      parent.out());
        if (rc == ERROR_SUCCESS) {
            rc = DeleteTree(registry_, parent.get(), leaf);
        }
        // A key that is already gone is what the line asks for.
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
            Fail(lineNumber, std::string("cannot delete key ") + name.root->longName + "\\" +
                                 name.rest + CodeText(rc));
        }
    }

    void ValueLine(const LogicalLine& line) {
        ParsedValue value;
        std::string error;
        if (!ParseValueLine(line.text, &value, &error)) {
            Fail(line.number, error);
            return;
        }
        // Checked before the current key, so such a line is reported even under a failed [key]
        // line.
        if (value.name.find('\0') != std::string::npos) {
            Fail(line.number, "a NUL character in the value name");
            return;
        }
        if (key_.get() == 0) {
            // The key line has been reported already when it failed.
            if (keyLine_ == 0) {
                Fail(line.number, "value before the first [key] line");
            }
            return;
        }
        if (value.remove) {
            LONG rc = registry_.DeleteValue(key_.get(), value.name.c_str());
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
                Fail(line.number, "cannot delete value \"" + value.name + "\"" + CodeText(rc));
            }
            return;
        }
        // Empty data still passes a non-null pointer with size 0, since an empty vector's data()
        // may be null.
        static const BYTE kNoData = 0;
        LONG rc = registry_.SetValueEx(key_.get(), value.name.c_str(), 0, value.type,
                                       value.data.empty() ? &kNoData : value.data.data(),
                                       static_cast<DWORD>(value.data.size()));
        if (rc != ERROR_SUCCESS) {
            Fail(line.number, "cannot set value \"" + value.name + "\"" + CodeText(rc));
        }
    }

    // Zeroing after closing keeps KeyHandle's destructor from closing the handle a second time.
    void CloseCurrent() {
        if (key_.get() != 0) {
            registry_.CloseKey(key_.get());
            *key_.out() = 0;
        }
    }

    Registry& registry_;
    KeyHandle key_;
    std::size_t keyLine_ = 0;  // line of the latest [key] line, 0 before the first
    RegFileResult result_;
};

// ---- export ----------------------------------------------------------------------------

std::string EscapeQuoted(const std::string& text) {
    // The inverse of ParseQuoted: C:\x"y becomes "C:\\x\"y".
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// REG_SZ data that the "text" form gives back byte for byte: one closing NUL, no other NUL,
// and no line break that would end the line.
bool IsPlainText(const std::vector<BYTE>& data) {
    // 61 62 00 is written as the text "ab". 61 62 without a NUL, or 61 00 62 00, is written as
    // hex(1) instead, so import restores the same bytes.
    if (data.empty() || data.back() != 0) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] == 0 || data[i] == '\r' || data[i] == '\n') {
            return false;
        }
    }
    return true;
}

void AppendHexData(std::string& line, const std::vector<BYTE>& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::size_t lineStart = line.rfind('\n');
    // The column counts from the last line break in line, so the value's name and prefix count on
    // the first line. After "@=hex:" (column 6) the first break follows the 24th byte and its
    // comma at column 78, and that line ends with "\" as its 79th character.
    std::size_t column = lineStart == std::string::npos ? line.size() : line.size() - lineStart - 1;
    for (std::size_t i = 0; i < data.size(); ++i) {
        line.push_back(kDigits[data[i] >> 4]);
        line.push_back(kDigits[data[i] & 0x0F]);
        column += 2;
        if (i + 1 < data.size()) {
            line.push_back(',');
            ++column;
            if (column >= kWrapColumn) {
                line += "\\";
                line += kEol;
                // Continuation lines start with two blanks, which SplitLines trims away before
                // joining.
                line += "  ";
                column = 2;
            }
        }
    }
}

std::string FormatValue(const std::string& name, DWORD type, const std::vector<BYTE>& data) {
    std::string line = name.empty() ? "@" : EscapeQuoted(name);
    line.push_back('=');
    // The text form is chosen only when it gives back the same bytes. REG_DWORD takes the dword
    // form only with exactly 4 bytes; other sizes fall through to hex(4):.
    if (type == REG_SZ && IsPlainText(data)) {
        line += EscapeQuoted(std::string(data.begin(), data.end() - 1));
    } else if (type == REG_DWORD && data.size() == 4) {
        char digits[9];
        // data[3] is widened before the shift so that a byte of 0x80 or more does not shift into
        // an int's sign bit; bytes 02 01 00 00 print as dword:00000102.
        std::snprintf(digits, sizeof digits, "%08x",
                      static_cast<unsigned>(data[0] | data[1] << 8 | data[2] << 16 |
                                            static_cast<DWORD>(data[3]) << 24));
        line += "dword:";
        line += digits;
    } else {
        // Empty data is written as "hex:" or "hex(N):" with nothing after, which ParseHexBytes
        // reads back as zero bytes.
        if (type == REG_BINARY) {
            line += "hex:";
        } else {
            char prefix[20];
            std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(type));
            line += prefix;
        }
        AppendHexData(line, data);
    }
    line += kEol;
    return line;
}

class Exporter {
public:
    explicit Exporter(Registry& registry) : registry_(registry) {}

    void Key(HKEY key, const std::string& header) {
        if (header.find('\n') != std::string::npos) {
            // The line cannot carry the name: a line that every import refuses stands in for
            // the key and all below it, so that the text is never taken for another key.
            out_ += std::string(kUncarriedName) + " key" + kEol + kEol;
            return;
        }
        out_ += "[" + header + "]" + kEol;
        DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxNameLen = 0, maxValueLen = 0;
        // A key whose information cannot be read is written as a bare header and a blank line,
        // without values or subkeys.
        if (registry_.QueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKeyLen, nullptr,
                                   &values, &maxNameLen, &maxValueLen, nullptr,
                                   nullptr) != ERROR_SUCCESS) {
            out_ += kEol;
            return;
        }
        // Sized from the queried maxima, plus one for the terminator.
        std::vector<char> name(maxNameLen + 1);
        std::vector<BYTE> data(maxValueLen + 1);
        for (DWORD index = 0;; ++index) {
            DWORD cchName = static_cast<DWORD>(name.size());
            DWORD cbData = static_cast<DWORD>(data.size());
            DWORD type = 0;
            LONG rc = registry_.EnumValue(key, index, name.data(), &cchName, nullptr, &type,
                                          data.data(), &cbData);
            // Both buffers grow and the same index is read again; any other failure,
            // ERROR_NO_MORE_ITEMS included, ends the list.
            if (rc == ERROR_MORE_DATA) {
                // Another process made a value longer since the key was queried.
                name.resize(name.size() * 2 + 256);
                data.resize(std::max<std::size_t>(data.size() * 2, cbData + 1));
                --index;
                continue;
            }
            if (rc != ERROR_SUCCESS) {
                break;
            }
            const std::string valueName(name.data(), cchName);
            if (valueName.find('\n') != std::string::npos) {
                out_ += std::string(kUncarriedName) + " value" + kEol;
                continue;
            }
            out_ += FormatValue(valueName, type,
                                std::vector<BYTE>(data.begin(), data.begin() + cbData));
        }
        // A blank line closes each key's section before its subkeys follow.
        out_ += kEol;

        std::vector<std::string> children;
        std::vector<char> childName(maxSubKeyLen + 1);
        for (DWORD index = 0;; ++index) {
            DWORD cch = static_cast<DWORD>(childName.size());
            LONG rc = registry_.EnumKeyEx(key, index, childName.data(), &cch, nullptr, nullptr,
                                          nullptr, nullptr);
            if (rc == ERROR_MORE_DATA) {
                childName.resize(childName.size() * 2 + 256);
                --index;
                continue;
            }
            if (rc != ERROR_SUCCESS) {
                break;
            }
            children.emplace_back(childName.data(), cch);
        }
        // Names are collected before recursing. Each child is written under header plus its name;
        // one that cannot be opened is left out with everything below it.
        for (const std::string& child : children) {
            KeyHandle sub(registry_);
            if (registry_.OpenKeyEx(key, child.c_str(), 0, KEY_READ, sub.out()) == ERROR_SUCCESS) {
                Key(sub.get(), header + "\\" + child);
            }
        }
    }

    // Moves the text out; ExportRegText calls it once, after the last Key.
    std::string Take() { return std::move(out_); }

private:
    Registry& registry_;
    std::string out_;
};

// The requested key's path below its root as stored (with the names' own case), or the
// path as given when the registry cannot tell.
std::string StoredRest(Registry& registry, HKEY root, HKEY key, const std::string& given) {
    KeyHandle rootKey(registry);
    if (registry.OpenKeyEx(root, nullptr, 0, KEY_READ, rootKey.out()) != ERROR_SUCCESS) {
        return given;
    }
    std::string rootPath = registry.KeyPath(rootKey.get());
    std::string keyPath = registry.KeyPath(key);
    // The stored path is used only when its length equals the root's path, one separator and given
    // together, and it begins with the root's path regardless of case. So given "software\foo" for
    // a key stored as "Software\Foo" yields the stored spelling.
    if (rootPath.empty() || keyPath.size() != rootPath.size() + 1 + given.size() ||
        !SameAscii(std::string_view(keyPath).substr(0, rootPath.size()), rootPath)) {
        return given;
    }
    return keyPath.substr(rootPath.size() + 1);
}

}  // namespace

// One import is one transaction: a text with a line that cannot be imported, or an import
// that is interrupted, changes nothing. Inside a transaction of the caller it is part of
// that one.
RegFileResult ImportRegText(Registry& registry, const std::string& text) {
    // Only a call made outside a transaction opens and ends its own; inside the caller's
    // transaction, the caller's end settles the outcome.
    const bool own = !registry.InTransaction();
    if (own && !registry.BeginTransaction()) {
        // Line by line, each write would wait on its own and some would land: nothing is
        // written instead.
        RegFileResult refused;
        refused.ok = false;
        refused.errors.push_back(
            registry.LastBeginWasBusy()
                ? "the registry is busy: another program holds it for writing; nothing was "
                  "imported"
                : "the registry cannot be written; nothing was imported");
        return refused;
    }
    RegFileResult result = Importer(registry).Run(text);
    // A failed end adds an error only when the run had succeeded, since a failed run has already
    // reported its own lines.
    if (own && !registry.EndTransaction(result.ok) && result.ok) {
        result.ok = false;
        result.errors.push_back("the import could not be committed; nothing was imported");
    }
    return result;
}

std::string ExportRegText(Registry& registry, const std::string& keyPath) {
    Exporter exporter(registry);
    // An empty or "\" path exports every root that opens, in the order HKEY_LOCAL_MACHINE,
    // HKEY_USERS, HKEY_DYN_DATA, under their long names; when none opens the result is empty.
    if (TrimView(keyPath).empty() || TrimView(keyPath) == "\\") {
        bool any = false;
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_DYN_DATA}) {
            KeyHandle key(registry);
            // HKEY_DYN_DATA exists on the 95/98/ME family only.
            if (registry.OpenKeyEx(root, nullptr, 0, KEY_READ, key.out()) != ERROR_SUCCESS) {
                continue;
            }
            for (const RootName& name : kRoots) {
                if (name.key == root) {
                    exporter.Key(key.get(), name.longName);
                }
            }
            any = true;
        }
        return any ? std::string(kHeader) + kEol + kEol + exporter.Take() : std::string();
    }
    KeyName name;
    // An unknown root or a key that cannot be opened gives an empty text, not a header alone.
    if (!ParseKeyName(keyPath, &name)) {
        return std::string();
    }
    KeyHandle key(registry);
    if (registry.OpenKeyEx(name.root->key, name.rest.c_str(), 0, KEY_READ, key.out()) !=
        ERROR_SUCCESS) {
        return std::string();
    }
    // The header always uses the long root name: "hkcu\software" exports as
    // [HKEY_CURRENT_USER\Software] when the registry reports that spelling.
    std::string header = name.root->longName;
    if (!name.rest.empty()) {
        header += "\\" + StoredRest(registry, name.root->key, key.get(), name.rest);
    }
    exporter.Key(key.get(), header);
    return std::string(kHeader) + kEol + kEol + exporter.Take();
}

}  // namespace winsys
