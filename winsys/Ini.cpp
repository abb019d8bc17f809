#include "winsys/Ini.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string_view>

#include "winsys/Descriptor.h"
#include "winsys/FileReplace.h"
#include "winsys/FileSystem.h"
#include "winsys/Machine.h"
#include "winsys/RegularFile.h"
#include "winsys/Text.h"

namespace winsys {

namespace fs = std::filesystem;

namespace {

std::string_view TrimView(std::string_view s) {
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

// The parts one after the other in one allocation (for the text and its count); `size`
// receives the length.
template <std::size_t N>
std::shared_ptr<const char[]> Joined(const std::string_view (&parts)[N], std::size_t& size) {
    size = 0;
    for (const std::string_view part : parts) {
        size += part.size();
    }
    auto text = std::make_shared_for_overwrite<char[]>(size);
    std::size_t at = 0;
    for (const std::string_view part : parts) {
        if (!part.empty()) {
            std::memcpy(text.get() + at, part.data(), part.size());
            at += part.size();
        }
    }
    return text;
}

// A file as its lines, with what each line is. A line is a view of the text the file was
// parsed from, or of a text of its own when a write made it: parsing and copying a file
// copy no line.
struct IniLine {
    enum Kind { Other, Section, Key } kind = Other;
    // The line end the line had in the file, written back as it was: a file may mix them,
    // and a rewrite changes only the lines it means to. A line a write made takes the
    // file's; the last line of a file may have none.
    enum End : std::uint8_t { FileEnd, CrLf, Lf, Cr, None } end = FileEnd;
    // A key line without "=": a name and no value, so that a read gives the default.
    bool noValue = false;
    std::string_view text;              // the line as it stands, without its line end
    std::shared_ptr<const char[]> own;  // the text of a line a write made
    // Where in `text` the section or key name (trimmed) and the key value (trimmed, quotes
    // kept) are.
    std::size_t nameAt = 0;
    std::size_t nameSize = 0;
    std::size_t valueAt = 0;
    std::size_t valueSize = 0;

    std::string_view Name() const { return text.substr(nameAt, nameSize); }
    std::string_view Value() const { return text.substr(valueAt, valueSize); }

    // A line of `size` characters at `at` of a text a write made: `before` name `between`
    // value, where `before` and `between` have the sizes given.
    static IniLine Of(Kind kind, std::shared_ptr<const char[]> own, std::size_t at,
                      std::size_t size, std::size_t before, std::size_t nameSize,
                      std::size_t valueSize) {
        IniLine line;
        line.kind = kind;
        line.text = std::string_view(own.get() + at, size);
        line.own = std::move(own);
        line.nameAt = before;
        line.nameSize = nameSize;
        line.valueAt = size - valueSize;
        line.valueSize = valueSize;
        return line;
    }

    // A line of its own: `before` name `between` value, e.g. "[" name "]" or name "=" value.
    static IniLine Made(Kind kind, const char* before, std::string_view name, const char* between,
                        std::string_view value) {
        const std::string_view parts[] = {before, name, between, value};
        std::size_t size = 0;
        auto text = Joined(parts, size);
        return Of(kind, std::move(text), 0, size, parts[0].size(), name.size(), value.size());
    }
};

struct IniFile {
    std::vector<IniLine> lines;
    std::string eol = "\r\n";
    bool exists = false;
    std::shared_ptr<const std::string> content;  // the text the lines were parsed from
    // The Ctrl-Z that ends the text (the end-of-file mark that DOS tools append), with what
    // follows it (more of them, line ends): no part of a line, and still the file's last
    // bytes after a write. A view of `content`.
    std::string_view tail;
};

IniFile Parse(std::shared_ptr<const std::string> text) {
    IniFile file;
    file.exists = true;
    file.content = std::move(text);
    const std::string& content = *file.content;
    if (content.find("\r\n") == std::string::npos) {
        if (content.find('\n') != std::string::npos) {
            file.eol = "\n";
        } else if (content.find('\r') != std::string::npos) {
            file.eol = "\r";
        }
    }
    // The end-of-file mark is the first Ctrl-Z after which the text holds nothing but more of
    // them and line ends (an editor may end the line after it).
    std::string_view all(content);
    std::size_t tailAt = all.size();
    for (std::size_t at = all.size(); at > 0;) {
        const char c = all[--at];
        if (c == '\x1A') {
            tailAt = at;
        } else if (c != '\r' && c != '\n') {
            break;
        }
    }
    file.tail = all.substr(tailAt);
    all = all.substr(0, tailAt);
    // CR LF, LF and a lone CR each end a line.
    file.lines.reserve(CountOf(all, '\n') + 1);
    ByteFinder<2> breaks(all, "\r\n");
    std::size_t pos = 0;
    while (pos < all.size()) {
        const std::size_t end = breaks.Next(pos);
        const std::string_view raw =
            all.substr(pos, end == std::string_view::npos ? all.npos : end - pos);
        IniLine::End lineEnd = IniLine::None;
        if (end == std::string_view::npos) {
            pos = all.size();
        } else if (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') {
            pos = end + 2;
            lineEnd = IniLine::CrLf;
        } else {
            pos = end + 1;
            lineEnd = all[end] == '\r' ? IniLine::Cr : IniLine::Lf;
        }
        IniLine& line = file.lines.emplace_back();
        line.text = raw;
        line.end = lineEnd;
        const auto name = [&](std::string_view part) {
            line.nameAt = static_cast<std::size_t>(part.data() - raw.data());
            line.nameSize = part.size();
        };
        const std::string_view t = TrimView(raw);
        if (!t.empty() && t[0] == '[') {
            const std::size_t close = t.find(']');
            line.kind = IniLine::Section;
            name(TrimView(t.substr(1, close == std::string_view::npos ? t.npos : close - 1)));
        } else if (!t.empty() && t[0] != ';') {
            const std::size_t eq = t.find('=');
            line.kind = IniLine::Key;
            if (eq == std::string_view::npos) {
                name(t);
                line.noValue = true;
            } else {
                name(TrimView(t.substr(0, eq)));
                const std::string_view value = TrimView(t.substr(eq + 1));
                line.valueAt = static_cast<std::size_t>(value.data() - raw.data());
                line.valueSize = value.size();
            }
        }
    }
    return file;
}

// One past the last line of the section that starts at header `h`.
std::size_t SectionEnd(const IniFile& f, std::size_t h) {
    std::size_t i = h + 1;
    while (i < f.lines.size() && f.lines[i].kind != IniLine::Section) {
        ++i;
    }
    return i;
}

// The lines of a file with the first header of each section, and the first line of each
// key below that header, found through a sorted table of hashes of their upper-case names:
// a lookup scans nothing, and making the table costs no allocation per line.
class IndexedIni {
public:
    explicit IndexedIni(IniFile file) : file_(std::move(file)) { Reindex(); }

    // A copy with room for `room` more lines (and as many names) without a move.
    IndexedIni(const IndexedIni& other, std::size_t room)
        : file_{WithRoom(other.file_.lines, room), other.file_.eol, other.file_.exists,
                other.file_.content, other.file_.tail},
          sections_(WithRoom(other.sections_, room)),
          keys_(WithRoom(other.keys_, room)),
          lastHeader_(other.lastHeader_),
          stale_(other.stale_) {}

    const IniFile& File() const { return file_; }
    // The lines to change; `namesChange` when lines come or go or names change, which the
    // index must then learn.
    IniFile& Edit(bool namesChange) {
        stale_ = stale_ || namesChange;
        return file_;
    }

    // The first header of a section: its line and its place among the file's headers.
    struct Header {
        std::size_t line = std::string::npos;
        std::size_t ordinal = std::string::npos;
    };

    // The first header of `section` (line npos when there is none). Names are compared
    // without the blanks around them, as the file's own names are read.
    Header FindHeader(std::string_view section) const {
        const std::string_view name = TrimView(section);
        const Slot* slot = First(sections_, HashOf(kNoHeader, name), [&](const Slot& s) {
            return EqualsNoCase(file_.lines[s.line].Name(), name);
        });
        return slot == nullptr ? Header{} : Header{slot->line, slot->header};
    }

    // Index of the first header of `section`, or npos.
    std::size_t FindSection(std::string_view section) const { return FindHeader(section).line; }

    // The line of `key` below the first header of `section`, or npos.
    std::size_t FindKey(std::string_view section, std::string_view key) const {
        return FindKey(FindHeader(section), key);
    }
    std::size_t FindKey(const Header& header, std::string_view key) const {
        if (header.line == std::string::npos) {
            return std::string::npos;
        }
        const std::string_view name = TrimView(key);
        const Slot* slot = First(keys_, HashOf(header.ordinal, name), [&](const Slot& s) {
            return s.header == header.ordinal && EqualsNoCase(file_.lines[s.line].Name(), name);
        });
        return slot == nullptr ? std::string::npos : slot->line;
    }

    // Adds a line at the end of the file and to an index that is up to date, without a
    // scan: a file written key by key grows at its end, and a reindex per key would make
    // writing it quadratic.
    void Append(IniLine line) {
        Refresh();
        const std::size_t at = file_.lines.size();
        if (line.kind == IniLine::Section) {
            const std::size_t ordinal = sections_.size();
            Insert(sections_, Slot{HashOf(kNoHeader, line.Name()), at, ordinal}, kFewSections);
            lastHeader_ = at;
        } else if (line.kind == IniLine::Key && lastHeader_ != kNoHeader) {
            const std::size_t ordinal = sections_.size() - 1;
            Insert(keys_, Slot{HashOf(ordinal, line.Name()), at, ordinal}, kManyLines);
        }
        Grow(file_.lines, kManyLines);
        file_.lines.push_back(std::move(line));
    }

    // Puts a key's line at `at`, within the section of `header` (found in the index as it
    // is now), and moves the lines below it in the index by one: the apply of a profile
    // adds keys inside its sections and reads each back, and a reindex per key would parse
    // the names of the whole file again each time.
    void InsertKey(std::size_t at, IniLine line, const Header& header) {
        Refresh();
        for (std::vector<Slot>* slots : {&sections_, &keys_}) {
            for (Slot& slot : *slots) {
                if (slot.line >= at) {
                    ++slot.line;
                }
            }
        }
        if (lastHeader_ != kNoHeader && lastHeader_ >= at) {
            ++lastHeader_;
        }
        Insert(keys_, Slot{HashOf(header.ordinal, line.Name()), at, header.ordinal}, kManyLines);
        file_.lines.insert(file_.lines.begin() + static_cast<long>(at), std::move(line));
    }

    // One past the last line of the section whose header is line `h`; the end of the file
    // without a scan for the last section, which a file written key by key grows.
    std::size_t SectionEnd(std::size_t h) const {
        if (!stale_ && h == lastHeader_) {
            return file_.lines.size();
        }
        return winsys::SectionEnd(file_, h);
    }

    // Brings the index up to the edits; lookups need it after an edit of names.
    void Refresh() {
        if (stale_) {
            Reindex();
        }
    }

private:
    static constexpr std::size_t kNoHeader = std::string::npos;

    // A header's slot holds its place among the headers; a key's slot the place of the
    // header it is below (which, unlike the header's line, no key added above it moves).
    struct Slot {
        std::uint64_t hash;
        std::size_t line;
        std::size_t header;
        bool operator<(const Slot& other) const {
            return hash != other.hash ? hash < other.hash : line < other.line;
        }
    };

    // FNV-1a over the header's place among the headers and the upper-case name.
    static std::uint64_t HashOf(std::size_t header, std::string_view name) {
        std::uint64_t hash = 14695981039346656037ull;
        const auto mix = [&hash](unsigned char byte) {
            hash ^= byte;
            hash *= 1099511628211ull;
        };
        for (std::size_t i = 0; i < sizeof header; ++i) {
            mix(static_cast<unsigned char>(header >> (8 * i)));
        }
        for (char c : name) {
            mix(static_cast<unsigned char>(UpperAnsi(c)));
        }
        return hash;
    }

    // The first slot, in file order, of the slots of `hash` that `matches`, or null.
    template <typename Matches>
    static const Slot* First(const std::vector<Slot>& slots, std::uint64_t hash, Matches matches) {
        auto it = std::lower_bound(slots.begin(), slots.end(), Slot{hash, 0, 0});
        for (; it != slots.end() && it->hash == hash; ++it) {
            if (matches(*it)) {
                return &*it;
            }
        }
        return nullptr;
    }

    // Room for many more: a file written key by key grows by one line at a time, and a new
    // file would otherwise move its lines at 1, 2, 4, 8, ... of them. At least `least`: a
    // profile holds dozens of lines in a few sections.
    static constexpr std::size_t kManyLines = 64;
    static constexpr std::size_t kFewSections = 8;
    template <typename T>
    static void Grow(std::vector<T>& items, std::size_t least) {
        if (items.size() == items.capacity()) {
            items.reserve(std::max(least, 2 * items.size()));
        }
    }

    template <typename T>
    static std::vector<T> WithRoom(const std::vector<T>& items, std::size_t room) {
        std::vector<T> copy;
        copy.reserve(items.size() + room);
        copy.insert(copy.end(), items.begin(), items.end());
        return copy;
    }

    static void Insert(std::vector<Slot>& slots, const Slot& slot, std::size_t least) {
        Grow(slots, least);
        slots.insert(std::upper_bound(slots.begin(), slots.end(), slot), slot);
    }

    void Reindex() {
        sections_.clear();
        keys_.clear();
        keys_.reserve(file_.lines.size());
        std::size_t header = kNoHeader;
        for (std::size_t i = 0; i < file_.lines.size(); ++i) {
            const IniLine& line = file_.lines[i];
            if (line.kind == IniLine::Section) {
                header = i;
                sections_.push_back(Slot{HashOf(kNoHeader, line.Name()), i, sections_.size()});
            } else if (line.kind == IniLine::Key && header != kNoHeader) {
                const std::size_t ordinal = sections_.size() - 1;
                keys_.push_back(Slot{HashOf(ordinal, line.Name()), i, ordinal});
            }
        }
        std::sort(sections_.begin(), sections_.end());
        std::sort(keys_.begin(), keys_.end());
        lastHeader_ = header;
        stale_ = false;
    }

    IniFile file_;
    std::vector<Slot> sections_;
    std::vector<Slot> keys_;
    std::size_t lastHeader_ = kNoHeader;  // the last header line of the file
    bool stale_ = false;
};

// Reads from `offset` on; the count, or -1 on an error.
ssize_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset) {
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, size, offset);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

// The whole text of a file; nullopt when it cannot be read.
std::optional<std::string> ReadText(int fd) {
    std::string content;
    struct stat st {};
    // One read of the size the file has, and more only when it grew meanwhile.
    std::size_t size = ::fstat(fd, &st) == 0 && st.st_size > 0
                           ? static_cast<std::size_t>(st.st_size) + 1
                           : std::size_t{4096};
    std::size_t done = 0;
    for (;;) {
        content.resize(size);
        const ssize_t n = ReadAt(fd, content.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
        if (done == size) {
            size *= 2;
        }
    }
    content.resize(done);
    return content;
}

enum class Comparison { Same, Different, Unreadable };

// Whether the file holds exactly `content`, read piece by piece: a file that did not change
// costs no copy of its text.
Comparison CompareText(int fd, const std::string& content) {
    thread_local std::vector<char> piece(64 * 1024);
    std::size_t done = 0;
    for (;;) {
        const ssize_t n = ReadAt(fd, piece.data(), piece.size(), static_cast<off_t>(done));
        if (n < 0) {
            return Comparison::Unreadable;
        }
        if (n == 0) {
            return done == content.size() ? Comparison::Same : Comparison::Different;
        }
        const auto count = static_cast<std::size_t>(n);
        if (done + count > content.size() ||
            std::memcmp(piece.data(), content.data() + done, count) != 0) {
            return Comparison::Different;
        }
        done += count;
    }
}

// The files parsed last, by host path, with the text each was parsed from. A read compares
// the file's text with the kept one, which is exact whatever the file's times say, and costs
// far less than parsing a long file again.
class ParsedFiles {
public:
    using Entry = std::shared_ptr<const IndexedIni>;

    // The parsed file; a missing or unreadable file gives an empty one that does not exist.
    Entry Get(const std::string& path) {
        static const Entry missing = std::make_shared<IndexedIni>(IniFile{});
        fileReads_.fetch_add(1, std::memory_order_relaxed);
        // A FIFO in a file's place would hold the open until some writer came, and a device
        // such as /dev/zero would be read without end: either reads as a missing file, and a
        // write refuses it.
        const Descriptor fd = OpenRegularFile(path, O_RDONLY);
        if (!fd.Valid()) {
            return missing;
        }
        const std::string& key = path;
        if (const std::shared_ptr<const Kept> kept = Find(key)) {
            switch (CompareText(fd.Get(), *kept->content)) {
                case Comparison::Same:
                    return kept->parsed;
                case Comparison::Unreadable:
                    return missing;
                case Comparison::Different:
                    break;
            }
        }
        std::optional<std::string> content = ReadText(fd.Get());
        if (!content) {
            return missing;
        }
        auto text = std::make_shared<const std::string>(std::move(*content));
        Entry parsed = std::make_shared<IndexedIni>(Parse(text));
        {
            std::lock_guard guard(mutex_);
            parsedLines_ += parsed->File().lines.size();
        }
        Keep(key, std::move(text), parsed);
        return parsed;
    }

    // Keeps `parsed` as the parse of `content`, the text the file now holds (this process
    // just wrote it): the next read compares and finds it without parsing it again.
    void Keep(const std::string& path, std::shared_ptr<const std::string> content, Entry parsed) {
        auto kept = std::make_shared<Kept>();
        kept->path = path;
        kept->parsed = std::move(parsed);
        kept->content = std::move(content);
        std::lock_guard guard(mutex_);
        kept->mark = ++mark_;
        std::erase_if(kept_, [&](const auto& other) { return other->path == path; });
        kept_.push_front(std::move(kept));
        if (kept_.size() > kCapacity) {
            kept_.pop_back();
        }
    }

    std::size_t ParsedLines() {
        std::lock_guard guard(mutex_);
        return parsedLines_;
    }

    std::size_t FileReads() const { return fileReads_.load(std::memory_order_relaxed); }

    std::uint64_t Mark() {
        std::lock_guard guard(mutex_);
        return mark_;
    }

    void ForgetSince(std::uint64_t mark) {
        std::lock_guard guard(mutex_);
        std::erase_if(kept_, [mark](const auto& kept) { return kept->mark > mark; });
    }

private:
    static constexpr std::size_t kCapacity = 8;

    // Shared with readers and never changed: a writer edits a copy.
    struct Kept {
        std::string path;
        std::shared_ptr<const std::string> content;
        Entry parsed;
        std::uint64_t mark = 0;  // the count of files kept when it was kept
    };

    // The kept file of `key`, now the most recently used one; null when none is kept.
    std::shared_ptr<const Kept> Find(const std::string& key) {
        std::lock_guard guard(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if ((*it)->path == key) {
                kept_.splice(kept_.begin(), kept_, it);
                return kept_.front();
            }
        }
        return nullptr;
    }

    std::mutex mutex_;
    std::list<std::shared_ptr<const Kept>> kept_;
    std::size_t parsedLines_ = 0;
    std::uint64_t mark_ = 0;
    std::atomic<std::size_t> fileReads_{0};
};

ParsedFiles& Parsed() {
    static ParsedFiles files;
    return files;
}

std::atomic<std::size_t> gCopiedLines{0};

// A copy to change: the parsed file itself is shared with readers.
// `room`: how many lines the writes to come may add at most, when known.
std::shared_ptr<IndexedIni> EditableCopy(const IndexedIni& parsed, std::size_t room = 0) {
    gCopiedLines.fetch_add(parsed.File().lines.size(), std::memory_order_relaxed);
    return std::make_shared<IndexedIni>(parsed, room);
}

// A value as a read gives it: without one pair of enclosing quotation marks.
std::string_view Unquoted(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return v;
}

// Whether a file whose owner's write bit is as given refuses this process's writes.
bool ReadOnlyMode(bool ownerMayWrite) {
    return !ownerMayWrite && ::geteuid() != 0;
}

bool ReadOnlyOnMachine(const std::string& host) {
    // Attributes are kept by the machine; a read-only file refuses writes as on Windows.
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && ReadOnlyMode((st.st_mode & S_IWUSR) != 0);
}

// Serialises read-modify-write of one folder's INI files between processes.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_EX);
        }
    }
    // Whether the folder could be opened (and so is a folder) and is locked.
    bool Held() const { return fd_ >= 0; }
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

// Writes the lines; `out` receives the text written. The error is the one Windows gives:
// a full disk, or access denied for every other failure.
DWORD Save(const std::string& path, const IniFile& f, std::string& out) {
    const std::size_t count = f.lines.size();
    const auto endOf = [&](std::size_t i) -> std::string_view {
        switch (f.lines[i].end) {
            case IniLine::CrLf:
                return "\r\n";
            case IniLine::Lf:
                return "\n";
            case IniLine::Cr:
                return "\r";
            case IniLine::None:
                // Only the last line may go without one.
                return i + 1 == count ? std::string_view() : std::string_view(f.eol);
            case IniLine::FileEnd:
                break;
        }
        return f.eol;
    };
    std::size_t size = f.tail.size();
    for (std::size_t i = 0; i < count; ++i) {
        size += f.lines[i].text.size() + endOf(i).size();
    }
    out.clear();
    out.reserve(size);
    for (std::size_t i = 0; i < count; ++i) {
        out += f.lines[i].text;
        out += endOf(i);
    }
    out += f.tail;
    switch (ReplaceFile(path, out)) {
        case ReplaceError::None:
            return ERROR_SUCCESS;
        case ReplaceError::DiskFull:
            return ERROR_DISK_FULL;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

// A line break inside a name or value would add lines of its own to the file (a forged
// key or section), so only the text before the first one is written.
std::string_view OneLine(const char* text) {
    const std::string_view line(text);
    return line.substr(0, FindLineBreak(line));
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file of the folder whose name equals `path`'s without regard to case (the exact
// name first), or `path` itself when there is none. Called under the folder lock: two
// programs that create one file through names differing in case must meet in one file.
std::string ExistingSpelling(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return path;
    }
    const std::string folder = HostFolderOf(path);
    const std::optional<std::string> name = AnsiFromHostName(HostFileNameOf(path));
    if (!name) {
        return path;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (HostNameEqualsNoCase(entry.path().filename().native(), *name)) {
            return entry.path().native();
        }
    }
    return path;
}

// One write: a key's value, a key deleted (no value) or a section deleted (no key). Its
// names and value (each up to its first line break) are kept in one text laid out as the
// lines that appending the key makes, "[section]key=value": a profile is saved key by key
// into a new file, and each key then takes one allocation for all it needs.
class IniWrite {
public:
    IniWrite(const char* section, const char* key, const char* value)
        : hasKey_(key != nullptr), hasValue_(key != nullptr && value != nullptr) {
        const std::string_view parts[] = {"[", OneLine(section),
                                          "]", hasKey_ ? OneLine(key) : std::string_view(),
                                          "=", hasValue_ ? OneLine(value) : std::string_view()};
        sectionSize_ = parts[1].size();
        keySize_ = parts[3].size();
        valueSize_ = parts[5].size();
        std::size_t size = 0;
        text_ = Joined(parts, size);
    }

    std::string_view Section() const { return {text_.get() + 1, sectionSize_}; }
    bool HasKey() const { return hasKey_; }
    bool HasValue() const { return hasValue_; }
    std::string_view Key() const { return {text_.get() + sectionSize_ + 2, keySize_}; }
    std::string_view Value() const {
        return {text_.get() + sectionSize_ + 3 + keySize_, valueSize_};
    }

    // The header of a new section, "[section]", and the line of a new key, "key=value": as
    // IniLine::Made makes them, a view of this write's text when the name needs no trimming.
    IniLine HeaderLine() const {
        const std::string_view name = TrimView(Section());
        if (name.size() != sectionSize_) {
            return IniLine::Made(IniLine::Section, "[", name, "]", {});
        }
        return IniLine::Of(IniLine::Section, text_, 0, sectionSize_ + 2, 1, sectionSize_, 0);
    }
    IniLine KeyLine() const {
        const std::string_view name = TrimView(Key());
        if (name.size() != keySize_) {
            return IniLine::Made(IniLine::Key, "", name, "=", Value());
        }
        return IniLine::Of(IniLine::Key, text_, sectionSize_ + 2, keySize_ + 1 + valueSize_, 0,
                           keySize_, valueSize_);
    }

private:
    std::shared_ptr<const char[]> text_;
    std::size_t sectionSize_ = 0;
    std::size_t keySize_ = 0;
    std::size_t valueSize_ = 0;
    bool hasKey_ = false;
    bool hasValue_ = false;
};

// Applies the write to the lines; false when it changes nothing (what it deletes is not there).
bool Apply(IndexedIni& indexed, const IniWrite& write) {
    indexed.Refresh();
    const auto header = indexed.FindHeader(write.Section());
    const std::size_t h = header.line;
    if (!write.HasKey()) {
        if (h == std::string::npos) {
            return false;
        }
        IniFile& f = indexed.Edit(true);
        f.lines.erase(f.lines.begin() + static_cast<long>(h),
                      f.lines.begin() + static_cast<long>(SectionEnd(f, h)));
        return true;
    }
    const std::size_t k = indexed.FindKey(header, write.Key());
    if (!write.HasValue()) {
        if (k == std::string::npos) {
            return false;
        }
        IniFile& f = indexed.Edit(true);
        f.lines.erase(f.lines.begin() + static_cast<long>(k));
        return true;
    }
    const std::string_view value = write.Value();
    if (k != std::string::npos) {
        // Keep the key as the file spells it; only the value changes.
        IniLine& line = indexed.Edit(false).lines[k];
        const IniLine::End end = line.end;
        line = IniLine::Made(IniLine::Key, "", line.Name(), "=", value);
        line.end = end;
        return true;
    }
    IniLine line = write.KeyLine();
    if (h == std::string::npos) {
        indexed.Append(write.HeaderLine());
        indexed.Append(std::move(line));
        return true;
    }
    // After the section's last non-blank line, so blank separators stay below it.
    const IniFile& lines = indexed.File();
    std::size_t at = indexed.SectionEnd(h);
    while (at > h + 1 && TrimView(lines.lines[at - 1].text).empty()) {
        --at;
    }
    if (at == lines.lines.size()) {
        indexed.Append(std::move(line));
        return true;
    }
    indexed.InsertKey(at, std::move(line), header);
    return true;
}

// The writes one file has taken in the open batch, and the file as its reads now see it:
// the parse the view was copied from (`base`) with the writes applied.
struct HeldFile {
    std::string path;
    bool windowsName = false;
    std::vector<IniWrite> writes;
    std::shared_ptr<const IndexedIni> base;
    std::shared_ptr<IndexedIni> view;
    bool changed = false;  // whether a write changed the view
};

struct HeldWrites {
    int depth = 0;
    std::vector<HeldFile> files;

    HeldFile* Find(const std::string& path) {
        for (auto& file : files) {
            if (file.path == path) {
                return &file;
            }
        }
        return nullptr;
    }
};

thread_local HeldWrites tHeld;

// The writes a step makes to one file: a part saves or applies dozens of values.
constexpr std::size_t kStepWrites = 64;

// Entries that a scope ends with their text's room kept for the next scope: a part opens
// a scope for each step, and each entry would otherwise copy its names again.
template <typename Entry>
class ReusedEntries {
public:
    Entry* begin() { return entries_.data(); }
    Entry* end() { return entries_.data() + used_; }

    // A new entry: one the last scope left, or a new one; the caller sets all of it.
    Entry& Add() {
        if (used_ == entries_.size()) {
            entries_.emplace_back();
        }
        return entries_[used_++];
    }

    // Ends the entries that `ends` tells (and clears them by `clear`), keeping their room.
    template <typename Ends, typename Clear>
    void EndIf(Ends ends, Clear clear) {
        for (std::size_t i = 0; i < used_;) {
            if (ends(entries_[i])) {
                clear(entries_[i]);
                std::swap(entries_[i], entries_[--used_]);
            } else {
                ++i;
            }
        }
    }

private:
    std::vector<Entry> entries_;
    std::size_t used_ = 0;
};

// The files this thread's open IniReadScope has read, by host path, and the file names it
// has resolved. Few files per operation: a list is searched fastest.
struct ReadScope {
    struct File {
        std::string path;
        std::shared_ptr<const IndexedIni> parsed;
    };
    struct Name {
        std::string full;
        std::string host;
        std::string key;  // CanonicalFileKey of `full`, once a write asked for it
        bool keyKnown = false;
    };

    int depth = 0;
    ReusedEntries<File> files;
    ReusedEntries<Name> names;

    std::shared_ptr<const IndexedIni>* Find(const std::string& path) {
        for (File& file : files) {
            if (file.path == path) {
                return &file.parsed;
            }
        }
        return nullptr;
    }

    void Add(const std::string& path, std::shared_ptr<const IndexedIni> parsed) {
        File& file = files.Add();
        file.path.assign(path);
        file.parsed = std::move(parsed);
    }

    // What the scope's own write left in the file (null: unknown, read it again).
    void Written(const std::string& path, std::shared_ptr<const IndexedIni> parsed) {
        if (depth == 0) {
            return;
        }
        if (auto* kept = Find(path)) {
            *kept = std::move(parsed);
        } else if (parsed) {
            Add(path, std::move(parsed));
        }
        files.EndIf([](const File& file) { return file.parsed == nullptr; }, [](File&) {});
    }

    // The end of the outermost scope: the parses go, the room of the names stays.
    void End() {
        files.EndIf([](const File&) { return true; }, [](File& file) { file.parsed.reset(); });
        names.EndIf([](const Name&) { return true; }, [](Name&) {});
    }
};

thread_local ReadScope tRead;

// The files this thread's open IniLookScope looked at in a folder that is there, by host
// path: what the look saw and the attributes it found. Few files per scope: a list is
// searched fastest.
struct LookScope {
    struct Seen {
        std::string path;
        HostPathState look;
        DWORD attributes = INVALID_FILE_ATTRIBUTES;
    };

    int depth = 0;
    std::vector<Seen> seen;

    const Seen* Find(const std::string& path) const {
        for (const Seen& file : seen) {
            if (file.path == path) {
                return &file;
            }
        }
        return nullptr;
    }
};

thread_local LookScope tLook;

// The file as it is now, or, in a read scope, as the scope first read it.
std::shared_ptr<const IndexedIni> Current(const std::string& path) {
    if (tRead.depth == 0) {
        return Parsed().Get(path);
    }
    if (auto* kept = tRead.Find(path)) {
        return *kept;
    }
    auto parsed = Parsed().Get(path);
    tRead.Add(path, parsed);
    return parsed;
}

// The file as this thread's reads see it: with the held writes of an open batch.
std::shared_ptr<const IndexedIni> View(const std::string& path) {
    if (HeldFile* held = tHeld.Find(path)) {
        held->view->Refresh();
        return held->view;
    }
    return Current(path);
}

// Writes `writes` into the file in one replace, under the folder's lock. `held`, when
// given, is the batch's view of the file: while the file still holds exactly the parse the
// view began from, the view is the result and the writes need not be applied again.
bool WriteNow(const std::string& givenPath, bool windowsName, const std::vector<IniWrite>& writes,
              DWORD* error, HeldFile* held = nullptr) {
    *error = ERROR_SUCCESS;
    // A file written may be one a look scope saw (or one of another spelling).
    tLook.seen.clear();
    const std::string folder = HostFolderOf(givenPath);
    // A folder that opens is one; only one that does not is looked at again.
    FolderLock lock(folder);
    if (!lock.Held() && !IsFolder(folder)) {
        *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    const std::string path = windowsName ? ExistingSpelling(givenPath) : givenPath;
    // The file as it is now, even in a read scope: what others wrote meanwhile stays. The
    // parse cache gives the same parse only for the same text.
    const std::shared_ptr<const IndexedIni> now = Parsed().Get(path);
    if (now->File().exists && ReadOnlyOnMachine(path)) {
        *error = ERROR_ACCESS_DENIED;
        return false;
    }
    std::shared_ptr<IndexedIni> edited;
    bool changed = false;
    if (held != nullptr && held->base == now && held->view) {
        edited = std::move(held->view);
        changed = held->changed;
    } else {
        // A write adds two lines at most: a header and a key.
        edited = EditableCopy(*now, 2 * writes.size());
        for (const IniWrite& write : writes) {
            changed = Apply(*edited, write) || changed;
        }
    }
    std::string text;
    if (changed && (*error = Save(path, edited->File(), text)) != ERROR_SUCCESS) {
        tRead.Written(givenPath, nullptr);
        tRead.Written(path, nullptr);
        return false;
    }
    if (changed || tRead.depth > 0) {
        std::shared_ptr<const IndexedIni> written = now;
        if (changed) {
            edited->Refresh();
            written = std::move(edited);
            // The next read finds the text it wrote parsed already.
            Parsed().Keep(path, std::make_shared<const std::string>(std::move(text)), written);
        }
        // The scope's later reads see the file as written, without reading it again.
        if (path != givenPath) {
            tRead.Written(givenPath, nullptr);
        }
        tRead.Written(path, std::move(written));
    }
    return true;
}

// `look` is what a look at `givenPath` just saw, when the caller had one.
bool WriteHost(const std::string& givenPath, const char* rawSection, const char* rawKey,
               const char* rawValue, DWORD* error, bool windowsName = false,
               const HostPathState* look = nullptr) {
    *error = ERROR_SUCCESS;
    if (rawSection == nullptr) {
        *error = ERROR_INVALID_PARAMETER;
        return false;
    }
    IniWrite write(rawSection, rawKey, rawValue);
    if (tHeld.depth == 0) {
        return WriteNow(givenPath, windowsName, {write}, error);
    }
    // Held: what can fail now fails now; the file is written by the flush. One look at the
    // file tells whether its folder is there and, when the file is, its name and write bit.
    const HostPathState state = look != nullptr ? *look : LookAtHostPath(givenPath);
    if (!state.folderIsDirectory) {
        *error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    const auto spelling = [&] {
        return windowsName && !state.exists ? ExistingSpelling(givenPath) : givenPath;
    };
    HeldFile* held = tHeld.Find(givenPath);
    if (held == nullptr) {
        // Seen as this thread's reads saw it so far (in a read scope, as the scope read it).
        std::shared_ptr<const IndexedIni> base = Current(spelling());
        // With room for the lines a step's writes add (dozens of keys, a few headers): the
        // first line added would otherwise copy every line to make room.
        auto view = EditableCopy(*base, kStepWrites);
        tHeld.files.push_back(
            HeldFile{givenPath, windowsName, {}, std::move(base), std::move(view)});
        held = &tHeld.files.back();
    }
    if (held->view->File().exists &&
        (state.exists ? ReadOnlyMode(state.ownerMayWrite) : ReadOnlyOnMachine(spelling()))) {
        *error = ERROR_ACCESS_DENIED;
        return false;
    }
    held->changed = Apply(*held->view, write) || held->changed;
    if (held->writes.empty()) {
        held->writes.reserve(kStepWrites);
    }
    held->writes.push_back(std::move(write));
    return true;
}

// Writes the held files (all of them, or the one of `only`); false when one failed, with
// its error in *error.
bool FlushHeld(const std::string* only, DWORD* error) {
    *error = ERROR_SUCCESS;
    bool ok = true;
    std::vector<HeldFile> files;
    if (only == nullptr) {
        files = std::move(tHeld.files);
        tHeld.files.clear();
    } else if (HeldFile* held = tHeld.Find(*only)) {
        files.push_back(std::move(*held));
        std::erase_if(tHeld.files, [&](const HeldFile& file) { return file.path == *only; });
    }
    for (HeldFile& file : files) {
        DWORD fileError = ERROR_SUCCESS;
        if (!WriteNow(file.path, file.windowsName, file.writes, &fileError, &file) && ok) {
            ok = false;
            *error = fileError;
        }
    }
    return ok;
}

DWORD CopyText(std::string_view text, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    DWORD n = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

// The full name of an INI file into `out`: a host path as it stands, a Windows path with a
// drive or root as it stands, anything else in the Windows folder.
void IniFullName(const char* fileName, std::string& out) {
    const std::string_view name = fileName ? fileName : "";
    const bool hostPath = !name.empty() && name[0] == '/';
    const bool hasDrive = name.size() >= 2 && name[1] == ':';
    const bool isRooted = !name.empty() && (name[0] == '\\');
    if (hostPath || hasDrive || isRooted) {
        out.assign(name);
        return;
    }
    out = CurrentMachine().Identity().windowsDir;
    out += '\\';
    out += name;
}

// The names of one INI call: the full name (as IniFullName gives it), the host path and,
// when a write has asked for it, the key of the file's attributes (CanonicalFileKey).
struct IniNames {
    std::string full;
    std::string host;
    std::string key;
    bool keyKnown = false;
    // The read scope's entry of these names, when a scope is open.
    ReadScope::Name* scoped = nullptr;
};

// The names of an INI file; in a read scope, the host path as the scope first resolved it.
// Kept per thread and filled anew by each call (no INI call runs inside another): a part
// reads and writes dozens of values per step, each of which would copy both names again.
IniNames& ResolveIniName(const char* fileName) {
    thread_local IniNames names;
    IniFullName(fileName, names.full);
    names.keyKnown = false;
    names.scoped = nullptr;
    const auto resolve = [] { names.host = ResolveHostPath(names.full); };
    if (tRead.depth == 0) {
        resolve();
        return names;
    }
    for (ReadScope::Name& name : tRead.names) {
        if (name.full == names.full) {
            names.host.assign(name.host);
            if (name.keyKnown) {
                names.key.assign(name.key);
                names.keyKnown = true;
            }
            names.scoped = &name;
            return names;
        }
    }
    resolve();
    ReadScope::Name& name = tRead.names.Add();
    name.full.assign(names.full);
    name.host.assign(names.host);
    name.keyKnown = false;
    names.scoped = &name;
    return names;
}

// The key of the file's attributes; in a read scope, made once for the scope as its host
// path is: each held write of a step asks for the attributes of the same file.
const std::string& AttributesKeyOf(IniNames& names) {
    if (!names.keyKnown) {
        names.key = CanonicalFileKey(names.full);
        names.keyKnown = true;
        if (names.scoped != nullptr) {
            names.scoped->key.assign(names.key);
            names.scoped->keyKnown = true;
        }
    }
    return names.key;
}

// The value of the key as a read gives it, as a view of `f`; none when the key is missing.
std::optional<std::string_view> ValueIn(const IndexedIni& f, std::string_view section,
                                        std::string_view key) {
    const std::size_t k = f.FindKey(section, key);
    if (k == std::string::npos || f.File().lines[k].noValue) {
        return std::nullopt;
    }
    return Unquoted(f.File().lines[k].Value());
}

// The readers on a host path given as text.
std::optional<std::string> ReadHost(const std::string& file, std::string_view section,
                                    std::string_view key) {
    const auto f = View(file);
    const auto value = ValueIn(*f, section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

// Calls `visit` with each name of the sections (null `section`) or of the keys of
// `section`, as views of `f`, in file order. An empty name ("[]", "=value") is left out: in
// the NUL-separated list it would read as the list's end, and hide every name after it.
template <typename Visit>
void ForEachName(const IndexedIni& f, const char* section, Visit visit) {
    const IniFile& lines = f.File();
    if (section == nullptr) {
        for (const auto& line : lines.lines) {
            if (line.kind == IniLine::Section && !line.Name().empty()) {
                visit(line.Name());
            }
        }
        return;
    }
    const std::size_t h = f.FindSection(section);
    if (h == std::string::npos) {
        return;
    }
    const std::size_t end = f.SectionEnd(h);
    for (std::size_t i = h + 1; i < end; ++i) {
        if (lines.lines[i].kind == IniLine::Key && !lines.lines[i].Name().empty()) {
            visit(lines.lines[i].Name());
        }
    }
}

// Copies the names as a NUL-separated list into the buffer as GetPrivateProfileString
// does: when it does not fit, the last name is cut and the buffer still ends with two NULs.
// Straight from the lines, without a list of its own: every part lists the keys of each
// section it reads.
DWORD CopyList(const IndexedIni& f, const char* section, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t total = 0;
    ForEachName(f, section, [&total](std::string_view name) { total += name.size() + 1; });
    const bool fits = total + 1 <= size;
    const std::size_t limit = fits ? total : size - 2;
    std::size_t at = 0;
    ForEachName(f, section, [&](std::string_view name) {
        if (at >= limit) {
            return;
        }
        const std::size_t n = std::min(name.size(), limit - at);
        std::memcpy(buffer + at, name.data(), n);
        at += n;
        if (at < limit) {
            buffer[at++] = '\0';
        }
    });
    buffer[limit] = '\0';
    if (fits) {
        if (total == 0) {
            buffer[1] = '\0';
        }
        return static_cast<DWORD>(total);
    }
    buffer[size - 1] = '\0';
    return size - 2;
}

std::vector<std::string> NamesHost(const std::string& file, const char* section) {
    const auto f = View(file);
    std::vector<std::string> names;
    ForEachName(*f, section, [&names](std::string_view name) { names.emplace_back(name); });
    return names;
}

}  // namespace

namespace ini {

std::optional<std::string> Read(const fs::path& file, const std::string& section,
                                const std::string& key) {
    return ReadHost(file.native(), section, key);
}

std::string Read(const fs::path& file, const std::string& section, const std::string& key,
                 const std::string& defaultValue) {
    auto v = ReadHost(file.native(), section, key);
    return v ? *v : defaultValue;
}

std::vector<std::string> Sections(const fs::path& file) {
    return NamesHost(file.native(), nullptr);
}

std::vector<std::string> Keys(const fs::path& file, const std::string& section) {
    return NamesHost(file.native(), section.c_str());
}

bool Write(const fs::path& file, const char* section, const char* key, const char* value) {
    // The machine's record of files (their attributes among them) may change what a look
    // scope saw.
    tLook.seen.clear();
    DWORD error = 0;
    return WriteHost(file.native(), section, key, value, &error);
}

std::size_t ParsedLineCount() {
    return Parsed().ParsedLines();
}

std::size_t FileReadCount() {
    return Parsed().FileReads();
}

std::size_t CopiedLineCount() {
    return gCopiedLines.load(std::memory_order_relaxed);
}

void ForgetParsedFiles() {
    Parsed().ForgetSince(0);
}

std::uint64_t ParsedFilesMark() {
    return Parsed().Mark();
}

void ForgetParsedFilesSince(std::uint64_t mark) {
    Parsed().ForgetSince(mark);
}

}  // namespace ini

IniReadScope::IniReadScope() {
    ++tRead.depth;
}

IniReadScope::~IniReadScope() {
    if (--tRead.depth == 0) {
        tRead.End();
    }
}

IniLookScope::IniLookScope() {
    ++tLook.depth;
}

IniLookScope::~IniLookScope() {
    if (--tLook.depth == 0) {
        tLook.seen.clear();
    }
}

IniWriteBatch::IniWriteBatch() {
    ++tHeld.depth;
}

IniWriteBatch::~IniWriteBatch() {
    if (--tHeld.depth == 0) {
        DWORD ignored = 0;
        (void)FlushHeld(nullptr, &ignored);
    }
}

void IniWriteBatch::Discard() {
    tHeld.files.clear();
}

bool IniWriteBatch::Flush() {
    DWORD error = 0;
    const bool flushed = FlushHeld(nullptr, &error);
    SetLastError(error);
    return flushed;
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName) {
    const std::string& path = ResolveIniName(fileName).host;
    if (section == nullptr || key == nullptr) {
        const auto f = View(path);
        return CopyList(*f, section, buffer, size);
    }
    if (!path.empty()) {
        // Copied from the parsed line itself, without a string of its own.
        const auto f = View(path);
        if (const auto value = ValueIn(*f, section, key)) {
            SetLastError(ERROR_SUCCESS);
            return CopyText(*value, buffer, size);
        }
    }
    // The default loses its trailing blanks, as Windows does.
    std::string_view def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ') {
        def.remove_suffix(1);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyText(def, buffer, size);
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName) {
    IniNames& names = ResolveIniName(fileName);
    const std::string& path = names.host;
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (section == nullptr && key == nullptr && value == nullptr) {
        DWORD error = 0;
        const bool flushed = FlushHeld(&path, &error);
        SetLastError(error);
        return flushed ? TRUE : FALSE;
    }
    HostPathState look;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    if (const LookScope::Seen* seen = tLook.depth > 0 ? tLook.Find(path) : nullptr) {
        look = seen->look;
        attributes = seen->attributes;
    } else {
        look = LookAtHostPath(path);
        // A missing file has no attributes to look up, and no key is made for it.
        static const std::string kNoKey;
        attributes = FileAttributesOfKey(look.exists ? AttributesKeyOf(names) : kNoKey, path, look);
        if (tLook.depth > 0 && look.folderIsDirectory) {
            tLook.seen.push_back({path, look, attributes});
        }
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD error = 0;
    const bool windowsName = fileName == nullptr || fileName[0] != '/';
    bool ok = WriteHost(path, section, key, value, &error, windowsName, &look);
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
