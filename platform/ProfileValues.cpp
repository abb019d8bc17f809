/*
 * Reads and writes profile values so that each one reads back exactly as it was written: line
 * breaks are escaped, and values that the private-profile reader would alter are wrapped in
 * quotes. ReadValue and WriteValue first look for a MemoryProfile redirected from the file name in
 * a process-wide list, searched newest first. Only when none matches do they fall back to the
 * private-profile functions. A MemoryProfile keeps ordered sections of ordered key lines and can
 * render them as file text. Its Redirect handles add list entries and remove them by id, and the
 * profile's destructor removes any of its entries still left. SectionKeys lists a section's keys
 * once and keeps the list.
 */
#include "platform/ProfileValues.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/modUtilities.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"
#include "winsys/WinTypes.h"

namespace platform::profile {

namespace {

// Marks an escaped stored form. Any stored value that starts with it is decoded on reading, so a
// plain value that happens to start with it must itself be escaped.
constexpr std::string_view kEscaped = "{ESCAPED}";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// What the private-profile reader takes away: blanks around the value, then one pair of
// enclosing quotation marks; and a Ctrl-Z at the end of the file's last line, which it takes
// for the end-of-file mark.
bool ReaderChanges(std::string_view text) {
    // The reader leaves an empty value as it is, so it needs no quotes.
    if (text.empty()) {
        return false;
    }
    if (IsBlank(text.front()) || IsBlank(text.back()) || text.back() == '\x1A') {
        return true;
    }
    // A value such as 'abc' or "abc" would come back as abc, so a value enclosed in a matching
    // pair of either quote character counts as changed. A single quote character (size 1) does not
    // count.
    return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
           text.back() == text.front();
}

// Whether the value is its own stored form, as nearly every value is: it is then written
// without a copy.
bool StoredAsItStands(std::string_view value) {
    return winsys::FindLineBreak(value) == std::string_view::npos && !StartsWith(value, kEscaped) &&
           !ReaderChanges(value);
}

// Applies the reader's trimming to text kept in a MemoryProfile, so that a redirected read returns
// what a file read of the same text would give. Unlike the file reader, it also drops trailing
// CRs. Example: `  "a b"  ` becomes `"a b"` after the blanks go, then `a b` after the quotes go.
std::string AsReaderGivesIt(const std::string& stored) {
    std::size_t begin = 0;
    std::size_t end = stored.size();
    while (begin < end && IsBlank(stored[begin])) {
        ++begin;
    }
    while (end > begin && (IsBlank(stored[end - 1]) || stored[end - 1] == '\r')) {
        --end;
    }
    std::string text = stored.substr(begin, end - begin);
    // Only one pair of quotes is taken away: `""x""` gives `"x"`.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

// A name as a file line holds it: up to its first line break, without blanks around it.
std::string NameAsWritten(const char* name) {
    std::string text(name);
    // FindLineBreak gives npos when there is no line break, so the min keeps the whole name.
    text.resize(std::min(text.size(), winsys::FindLineBreak(text)));
    const std::size_t first = text.find_first_not_of(" \t");
    // A name made only of blanks becomes empty; find_last_not_of would otherwise give npos for the
    // length.
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// --- Redirects ------------------------------------------------------------------------

struct RedirectEntry {
    // Tells entries apart, so that one Redirect removes only its own entry even when the same
    // profile is redirected from the same file name twice.
    std::size_t id;
    std::string file;
    MemoryProfile* profile;
};

// A function-local static, so the list is built on first use. Entries are appended in order of
// creation, which lets the newest redirect be found by searching from the back.
std::vector<RedirectEntry>& Redirects() {
    static std::vector<RedirectEntry> redirects;
    return redirects;
}

MemoryProfile* RedirectedProfile(const std::string& file) {
    const auto& redirects = Redirects();
    // Searched from the back, so the most recent redirect of a name wins. The file name must match
    // exactly, case included; another spelling of the same path reaches the real file.
    for (auto entry = redirects.rbegin(); entry != redirects.rend(); ++entry) {
        if (entry->file == file) {
            return entry->profile;
        }
    }
    return nullptr;
}

}  // namespace

// Escapes first, then quotes. Example: "a\nb" becomes {ESCAPED}a\nb, with a backslash and an n in
// place of the LF. " x" is not escaped but starts with a blank, so it becomes "\" x\"". "a\n " is
// escaped and still ends with a blank, so the escaped text is quoted as well.
std::string StoredForm(std::string_view value) {
    std::string text;
    if (winsys::FindLineBreak(value) != std::string_view::npos || StartsWith(value, kEscaped)) {
        // Runs without a character to escape are copied whole: a value may be long.
        text.reserve(kEscaped.size() + value.size() + value.size() / 8 + 2);
        text = kEscaped;
        // Backslash, CR and LF are the only bytes escaped. The backslash has to be among them, so
        // that a literal backslash-n already in the value reads back as two characters and not as
        // an LF.
        winsys::ByteFinder<3> escapes(value, "\\\r\n");
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = escapes.Next(from);
            // With npos as the length, substr takes the rest of the value, so the last run is
            // appended whole before the loop ends.
            text.append(value.substr(from, at == std::string_view::npos ? at : at - from));
            if (at == std::string_view::npos) {
                break;
            }
            text += value[at] == '\\' ? "\\\\" : value[at] == '\r' ? "\\r" : "\\n";
            from = at + 1;
        }
    } else {
        text = value;
    }
    // Checked on the escaped text and not on the value, because the escaped form can still end
    // with a blank or a Ctrl-Z.
    if (ReaderChanges(text)) {
        text.insert(text.begin(), '"');
        text += '"';
    }
    return text;
}

// Undoes StoredForm's escaping only: its quotes have already been removed by the reader, or by
// AsReaderGivesIt. An unknown escape such as backslash-t, or a lone backslash at the very end, is
// kept as written.
std::string ValueOfStored(const std::string& read) {
    if (!StartsWith(read, kEscaped)) {
        return read;
    }
    std::string value;
    value.reserve(read.size() - kEscaped.size());
    std::size_t from = kEscaped.size();
    for (;;) {
        const std::size_t at = read.find('\\', from);
        if (at == std::string::npos || at + 1 == read.size()) {
            value.append(read, from, std::string::npos);
            return value;
        }
        value.append(read, from, at - from);
        const char next = read[at + 1];
        if (next == '\\' || next == 'r' || next == 'n') {
            value += next == '\\' ? '\\' : (next == 'r' ? '\r' : '\n');
            from = at + 2;
        } else {
            value += '\\';
            from = at + 1;
        }
    }
}

// The system call returns the number of characters copied, and that count reaches size - 1 when
// the value was cut. So the loop grows the buffer fourfold (1024, 4096, 16384, ...) and reads
// again. Example: a 1022-character value gives 1022 + 1 < 1024 and is returned, while a
// 1023-character one is read again at 4096. The grown buffer is kept for later reads on the same
// thread.
std::string ReadIniValue(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& defaultValue) {
    // One buffer per thread, kept at the largest size a value needed: a part reads dozens of
    // values per step.
    thread_local std::string buffer(1024, '\0');
    for (;;) {
        const auto size = static_cast<winsys::DWORD>(buffer.size());
        const winsys::DWORD length = winsys::GetPrivateProfileStringA(
            section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(), size, file.c_str());
        // A value that fills the buffer may have been cut: read it again with room to spare.
        if (length + 1 < size) {
            // substr copies out of the per-thread buffer, so the next read cannot overwrite the
            // returned text.
            return buffer.substr(0, length);
        }
        buffer.assign(buffer.size() * 4, '\0');
    }
}

std::string ReadValue(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& defaultValue) {
    if (const MemoryProfile* memory = RedirectedProfile(file)) {
        std::string stored;
        if (!memory->Find(section, key, &stored)) {
            // The default loses its trailing blanks, as from a file.
            std::string value = defaultValue;
            // Only spaces are trimmed, not TABs. For a default made only of spaces,
            // find_last_not_of gives npos, npos + 1 wraps to 0, and the whole default is erased.
            value.erase(value.find_last_not_of(' ') + 1);
            return value;
        }
        // The kept line is first trimmed as a file read would trim it, then unescaped.
        return ValueOfStored(AsReaderGivesIt(stored));
    }
    std::string read = ReadIniValue(file, section, key, defaultValue);
    if (!StartsWith(read, kEscaped)) {
        return read;  // as stored, without a copy
    }
    return ValueOfStored(read);
}

// A null value, or a value that is already its own stored form, is passed through unchanged. Any
// other value has its stored form built and kept alive in `stored` for the length of the call. On
// a redirected file a null section is refused with ERROR_INVALID_PARAMETER, and a successful write
// sets ERROR_SUCCESS, so the last error always reflects this call.
bool WriteValue(const std::string& file, const char* section, const char* key, const char* value) {
    std::string stored;
    const char* text = value;
    if (value != nullptr && !StoredAsItStands(value)) {
        stored = StoredForm(value);
        text = stored.c_str();
    }
    if (MemoryProfile* memory = RedirectedProfile(file)) {
        if (section == nullptr) {
            winsys::SetLastError(winsys::ERROR_INVALID_PARAMETER);
            return false;
        }
        memory->Write(section, key, text);
        winsys::SetLastError(winsys::ERROR_SUCCESS);
        return true;
    }
    // A nonzero result means success; on failure the last error is the one the system set.
    return winsys::WritePrivateProfileStringA(section, key, text, file.c_str()) != 0;
}

bool WriteValue(const std::string& file, const std::string& section, const std::string& key,
                const std::string& value) {
    return WriteValue(file, section.c_str(), key.c_str(), value.c_str());
}

// --- MemoryProfile ----------------------------------------------------------------------

MemoryProfile::~MemoryProfile() {
    // Removes every redirect that still points at this profile, so that no read or write can reach
    // a destroyed profile even when a Redirect outlives it.
    std::erase_if(Redirects(),
                  [this](const RedirectEntry& entry) { return entry.profile == this; });
}

MemoryProfile::Redirect MemoryProfile::RedirectFrom(const std::string& file) {
    // Ids start at 1, because 0 marks a moved-from Redirect.
    static std::size_t lastId = 0;
    Redirects().push_back({++lastId, file, this});
    return Redirect(lastId);
}

MemoryProfile::Redirect::Redirect(Redirect&& other) noexcept : id_(other.id_) {
    // Zeroed, so that the moved-from handle's destructor removes nothing.
    other.id_ = 0;
}

MemoryProfile::Redirect::~Redirect() {
    if (id_ != 0) {
        // Removes only the entry with this id; other redirects of the same file or of the same
        // profile stay.
        std::erase_if(Redirects(), [this](const RedirectEntry& entry) { return entry.id == id_; });
    }
}

// Names are normalized as a file line would hold them, then compared without regard to case. Only
// the first matching section is searched: a key missing there answers false without looking any
// further.
bool MemoryProfile::Find(const std::string& section, const std::string& key,
                         std::string* stored) const {
    const std::string sectionName = NameAsWritten(section.c_str());
    const std::string keyName = NameAsWritten(key.c_str());
    for (const Section& candidate : sections_) {
        if (!winsys::EqualsNoCase(candidate.name, sectionName)) {
            continue;
        }
        for (const auto& [name, value] : candidate.keys) {
            if (winsys::EqualsNoCase(name, keyName)) {
                *stored = value;
                return true;
            }
        }
        return false;
    }
    return false;
}

// Follows the private-profile writer. A null key removes the whole section, and a null value
// removes one key. Deleting from a missing section creates nothing. A new section or key goes at
// the end. An existing key keeps its place and its first spelling, and only its value is replaced.
void MemoryProfile::Write(const char* section, const char* key, const char* stored) {
    const std::string sectionName = NameAsWritten(section);
    auto found = std::find_if(sections_.begin(), sections_.end(), [&](const Section& candidate) {
        return winsys::EqualsNoCase(candidate.name, sectionName);
    });
    if (key == nullptr) {
        if (found != sections_.end()) {
            sections_.erase(found);
        }
        return;
    }
    const std::string keyName = NameAsWritten(key);
    if (found == sections_.end()) {
        if (stored == nullptr) {
            return;
        }
        sections_.push_back(Section{sectionName, {}});
        found = sections_.end() - 1;
    }
    auto& keys = found->keys;
    auto line = std::find_if(keys.begin(), keys.end(), [&](const auto& entry) {
        return winsys::EqualsNoCase(entry.first, keyName);
    });
    if (stored == nullptr) {
        if (line != keys.end()) {
            keys.erase(line);
        }
        return;
    }
    std::string value(stored);
    // A value is cut at its first line break, because a file line cannot hold one.
    value.resize(std::min(value.size(), winsys::FindLineBreak(value)));
    if (line != keys.end()) {
        line->second = std::move(value);
    } else {
        keys.emplace_back(keyName, std::move(value));
    }
}

// Example: section A holding x=1, followed by an empty section B, gives "[A]\r\nx=1\r\n[B]\r\n".
std::string MemoryProfile::Text() const {
    std::string text;
    for (const Section& section : sections_) {
        text += "[" + section.name + "]\r\n";
        for (const auto& [name, value] : section.keys) {
            text += name + "=" + value + "\r\n";
        }
    }
    return text;
}

SectionKeys::SectionKeys(std::string file, std::string section)
    : file_(std::move(file)), section_(std::move(section)) {}

// The key list is fetched on the first call and then reused, so keys written to the file
// afterwards are not seen by this object.
bool SectionKeys::Holds(std::string_view key) const {
    if (!names_) {
        names_ = modUtilities::GetProfileKeyList(file_, section_);
    }
    const std::string_view names(*names_);
    // Walks the NUL-separated names one at a time; each name ends at the next NUL.
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = names.find('\0', at);
        if (winsys::EqualsNoCase(names.substr(at, end - at), key)) {
            // A key line without "=" is listed but has no value: it holds no more than a
            // missing key does. No value read from a line holds a line break.
            const std::string absent = "\n";
            return ReadIniValue(file_, section_, std::string(key), absent) != absent;
        }
        at = end + 1;
    }
    return false;
}

}  // namespace platform::profile
