/*
 * Reads a binary profile-registry file into a tree of keys and entries and renders that tree as
 * XML. Load opens the file, then ReadHeader checks the magic number, takes the version fields and
 * the root offset, and ReadNode walks the linked nodes recursively into mobjKeys. Every read goes
 * through ReadBytes, which keeps a current position (offset -1 continues from it) and a cached
 * window of the file; ReadLong and ReadInteger decode little-endian numbers. Limits on depth, node
 * count and text bytes, and a set of visited offsets, stop malformed trees, and failures become
 * RaisedError numbers that end up in mstrLoadError. ToXML needs a tree from a successful
 * ReadHeader and walks it through RecurseToXML.
 */
#include "browsers/KXMozillaLib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/LogLine.h"
#include "platform/RaisedError.h"
#include "platform/modLogging.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"
#include "winsys/RegularFile.h"

namespace browsers {

namespace {

namespace fs = std::filesystem;
using platform::RaisedError;

// The source named in every RaisedError this reader raises.
constexpr const char* kSource = "KXMozillaLib";

// Errors of the language runtime, with the descriptions it gives them.
RaisedError InvalidCall() {
    return RaisedError(5, "Invalid procedure call or argument", kSource);
}
RaisedError ObjectNotSet() {
    return RaisedError(91, "Object variable or With block variable not set", kSource);
}
RaisedError PastEnd() {
    return RaisedError(62, "Input past end of file", kSource);
}
RaisedError BadRecordNumber() {
    return RaisedError(63, "Bad record number", kSource);
}
// A file whose offsets loop or whose tree exceeds the reader's bounds.
RaisedError InvalidFormat() {
    return RaisedError(321, "Invalid file format", kSource);
}

void Trace(const std::string& text) {
    platform::modLogging::LogMessage(text, platform::modLogging::LOG_DEBUG);
}

// Seconds from 1 January 1970 to 1 January 10000: the first moment no date can hold.
constexpr unsigned long long kEndOfDates = 253402300800ULL;

// The calendar date of a day counted from 1 January 1970 (proleptic Gregorian).
void CivilFromDays(long long days, int& year, int& month, int& day) {
    // Moves day 0 to 1 March of year 0, so that a leap day falls at the end of its year. An era is
    // a 400-year cycle of 146097 days, and negative days round down. Day 0 gives era 4, dayOfEra
    // 135080, yearOfEra 369, dayOfYear 306, monthIndex 10, and so 1 January 1970.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

// Lets go of the descriptor, if one is still open.
KXMozillaLib::~KXMozillaLib() {
    CloseFile();
}

// The result is ReadHeader's, so a wrong magic number returns false with the message ReadHeader
// set; anything thrown while opening or reading leaves its description instead.
bool KXMozillaLib::Load(const std::string& Filename) {
    mstrFilename = Filename;
    mstrLoadError.clear();
    try {
        OpenFile();
        return ReadHeader();
    } catch (const RaisedError& e) {
        mstrLoadError = e.Description();
    } catch (...) {
        mstrLoadError = "Unexpected error";
    }
    // A RaisedError with an empty description still leaves a message, so a false return always
    // comes with text.
    if (mstrLoadError.empty()) {
        mstrLoadError = "Unexpected error";
    }
    return false;
}

void KXMozillaLib::OpenFile() {
    // Only one file is held at a time: the one of an earlier Load is let go.
    CloseFile();
    const fs::path host = winsys::ResolvePath(mstrFilename);
    std::error_code ec;
    // A path that resolves to nothing, or to anything but a regular file, counts as not found.
    if (host.empty() || !fs::is_regular_file(host, ec)) {
        throw RaisedError(53, "File not found", kSource);
    }
    // Also when a FIFO or a device took the file's place after that look: refused, not
    // waited on or read without end.
    winsys::FileRefusal refusal = winsys::FileRefusal::None;
    // Release hands the descriptor to mFd, which CloseFile closes; an unreadable file gives error
    // 70 and every other refusal error 53.
    mFd = winsys::OpenRegularFile(host.string(), O_RDONLY, 0, &refusal).Release();
    if (mFd < 0) {
        if (refusal != winsys::FileRefusal::Unreadable) {
            throw RaisedError(53, "File not found", kSource);
        }
        throw RaisedError(70, "Permission denied", kSource);
    }
    struct stat st {};
    // A size that cannot be taken, or a negative one, is refused and the descriptor closed again.
    if (::fstat(mFd, &st) != 0 || st.st_size < 0) {
        CloseFile();
        throw RaisedError(57, "Device I/O error", kSource);
    }
    mFileSize = static_cast<std::int64_t>(st.st_size);
    mPosition = 0;
    mPastEnd = false;
}

// Resets position, size and window as well, so with no file open a call only clears that state.
void KXMozillaLib::CloseFile() {
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
    mPastEnd = false;
    mPosition = 0;
    mFileSize = 0;
    mWindow.clear();
    mWindowAt = 0;
}

// Offset -1 reads at the current position and any other negative offset is error 63. Once a read
// has run past the end, later reads return without touching `out`, so ReadLong and ReadInteger
// then give 0 from their zeroed buffers.
void KXMozillaLib::ReadBytes(std::int64_t offset, std::size_t size, char* out) {
    if (offset < -1) {
        throw BadRecordNumber();
    }
    if (mPastEnd || mFd < 0) {
        return;
    }
    const std::int64_t at = offset == -1 ? mPosition : offset;
    // A zero-length read only moves the position.
    if (size == 0) {
        mPosition = at;
        return;
    }
    // Written as a subtraction so that at + size cannot overflow: in a 100-byte file, at 98 with
    // size 4 gives 4 > 2, which is past the end.
    if (at > mFileSize || static_cast<std::int64_t>(size) > mFileSize - at) {
        // A file cut short, or an offset or length past its end: nothing of it may pass
        // for a name or a value.
        mPastEnd = true;
        throw PastEnd();
    }
    // True when every requested byte lies inside the bytes already cached.
    const auto inWindow = [&] {
        return at >= mWindowAt && at - mWindowAt <= static_cast<std::int64_t>(mWindow.size()) &&
               static_cast<std::int64_t>(size) <=
                   static_cast<std::int64_t>(mWindow.size()) - (at - mWindowAt);
    };
    if (!inWindow()) {
        // The window moves to the record: as much of the file from there as it holds.
        constexpr std::int64_t kWindowBytes = 64 * 1024;
        // At least the requested size, otherwise up to 64 KiB without passing the end: in a
        // 100000-byte file, a 4-byte read at 90000 loads 10000 bytes.
        const std::int64_t wanted =
            std::max(static_cast<std::int64_t>(size), std::min(kWindowBytes, mFileSize - at));
        mWindow.resize(static_cast<std::size_t>(wanted));
        mWindowAt = at;
        std::size_t done = 0;
        // pread may return fewer bytes than asked for, so it is repeated; an interrupted call is
        // retried, and an error or 0 stops the loop, after which the window keeps only what
        // arrived.
        while (done < mWindow.size()) {
            const ssize_t n = ::pread(mFd, mWindow.data() + done, mWindow.size() - done,
                                      static_cast<off_t>(at) + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        mWindow.resize(done);
        if (!inWindow()) {
            // An error, or a file cut short since it was opened.
            mWindow.clear();
            throw RaisedError(57, "Device I/O error", kSource);
        }
    }
    std::memcpy(out, mWindow.data() + (at - mWindowAt), size);
    mPosition = at + static_cast<std::int64_t>(size);
}

std::int32_t KXMozillaLib::ReadLong(std::int64_t offset) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    ReadBytes(offset, sizeof bytes, reinterpret_cast<char*>(bytes));
    // Least significant byte first: bytes 01 00 00 80 give 0x80000001, which as a signed value is
    // -2147483647.
    const std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(value);
}

std::int16_t KXMozillaLib::ReadInteger(std::int64_t offset) {
    unsigned char bytes[2] = {0, 0};
    ReadBytes(offset, sizeof bytes, reinterpret_cast<char*>(bytes));
    const auto value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return static_cast<std::int16_t>(value);
}

// A negative length, such as a 16-bit name length read as negative, is error 5. mTextBytes is
// reset by ReadHeader, so the budget covers one tree.
std::string KXMozillaLib::ReadString(std::int64_t offset, std::int64_t length) {
    if (length < 0) {
        throw InvalidCall();
    }
    // Every name and value of one tree counts against one budget, before anything is
    // allocated for it.
    if (length > kMaxTextBytes - mTextBytes) {
        throw InvalidFormat();
    }
    mTextBytes += length;
    std::string text(static_cast<std::size_t>(length), ' ');
    ReadBytes(offset, text.size(), text.data());
    return text;
}

// Keeps the text before the first NUL, so "abc\0\0" gives "abc"; text without a NUL is returned
// whole.
std::string KXMozillaLib::StripNull(const std::string& text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

// From position 0 the header holds the magic (4 bytes), two 2-byte versions, a 4-byte field and
// the root offset (4 bytes). A file shorter than the magic throws past end here, outside the try,
// and Load catches it.
bool KXMozillaLib::ReadHeader() {
    const std::int32_t magic = ReadLong(-1);
    if (magic != kMagic) {
        mstrLoadError = "Not a profile registry (wrong magic number)";
        return false;
    }
    mlngMagic = magic;
    try {
        mintMajorVersion = ReadInteger(-1);
        mintMinorVersion = ReadInteger(-1);
        mlngFurther = ReadLong(-1);
        mlngRootOffset = ReadLong(-1);
        // A fresh tree, visited set and set of budgets, so a second Load does not add to the first
        // tree.
        mobjKeys.emplace();
        mNodesRead.clear();
        mNodeCount = 0;
        mTextBytes = 0;
        ReadNode(mlngRootOffset, 0, nullptr, 0);
    } catch (const RaisedError& e) {
        mstrLoadError = e.Description();
        return false;
    } catch (...) {
        mstrLoadError = "Unexpected error";
        return false;
    }
    return true;
}

// Siblings are followed through `next` in this loop, and children are read by recursion one level
// deeper. parentMark is the parent node's location field, which is 0 for the root chain.
void KXMozillaLib::ReadNode(std::int32_t offset, std::int32_t parentMark, KXRegKey* parentKey,
                            int depth) {
    if (depth > kMaxDepth) {
        throw InvalidFormat();
    }
    while (offset != 0) {
        // A node met a second time means the offsets loop (or share a subtree): reading on
        // would never end.
        const std::int64_t at = offset == -1 ? mPosition : offset;
        // The position is recorded before the node is read, so a `next` or child offset that
        // points back at any node already read stops the load.
        if (!mNodesRead.insert(at).second) {
            throw InvalidFormat();
        }
        if (++mNodeCount > kMaxNodes) {
            throw InvalidFormat();
        }
        // Nine fields per node: location, name offset, name length (2 bytes), type (2 bytes),
        // next, keys, entries or value, value length, and one field that is not read.
        const std::int32_t location = ReadLong(offset);
        const std::int32_t nameOffset = ReadLong(-1);
        const std::int16_t nameLength = ReadInteger(-1);
        const std::int16_t type = ReadInteger(-1);
        const std::int32_t next = ReadLong(-1);
        const std::int32_t keys = ReadLong(-1);
        const std::int32_t entriesOrValue = ReadLong(-1);
        const std::int32_t valueLength = ReadLong(-1);
        ReadLong(-1);  // the ninth field is not used
        const std::string name = StripNull(ReadString(nameOffset, nameLength));

        // Type bit 0x10 marks an entry, whose value text lies at entriesOrValue; any other node is
        // a key whose entry chain starts at entriesOrValue and whose subkey chain starts at keys.
        if ((type & 0x10) != 0) {
            const std::string value = StripNull(ReadString(entriesOrValue, valueLength));
            if (parentKey == nullptr) {
                throw ObjectNotSet();  // an entry in the root chain belongs to no key
            }
            parentKey->mobjEntries.push_back(KXRegEntry{name, value});
        } else {
            // A key whose parent's location field is 0 goes into the top-level list; any other key
            // goes under its parent, which must exist.
            std::list<KXRegKey>* list = &*mobjKeys;
            if (parentMark != 0) {
                if (parentKey == nullptr) {
                    throw ObjectNotSet();
                }
                list = &parentKey->mobjKeys;
            }
            // std::list keeps this reference valid while siblings are appended and the recursion
            // below fills the key.
            KXRegKey& key = list->emplace_back(name);
            // Entries are read before subkeys, so each key's entries hold the order of their
            // chain.
            if (entriesOrValue != 0) {
                ReadNode(entriesOrValue, location, &key, depth + 1);
            }
            if (keys != 0) {
                ReadNode(keys, location, &key, depth + 1);
            }
        }
        offset = next;
    }
}

// Failures come back as "Error: (number) description" text, not as exceptions; without a tree this
// is error 91, and an empty file name gives "".
std::string KXMozillaLib::ToXML() {
    try {
        if (!mobjKeys) {
            throw ObjectNotSet();
        }
        Trace("KXMozillaLib - ToXML - mobjKeys.Count = " + std::to_string(mobjKeys->size()));
        if (mstrFilename.empty()) {
            return {};
        }
        std::string xml = "<?xml version=\"1.0\"?>\r\n";
        // Each call starts with a fresh trace budget.
        mTracedXml = 0;
        TraceXML("KXMozillaLib - ToXML - strXML = ", xml);
        for (const KXRegKey& key : *mobjKeys) {
            // A top-level key named "/" becomes the element Root.
            const std::string tag = key.mstrName == "/" ? "Root" : EncodeXML(key.mstrName);
            xml += "<" + tag + ">\r\n";
            RecurseToXML(key, 1, xml);
            xml += "</" + tag + ">\r\n";
        }
        return xml;
    } catch (const RaisedError& e) {
        return "Error: (" + std::to_string(e.Number()) + ") " + e.Description();
    } catch (const std::bad_alloc&) {
        return "Error: (7) Out of memory";
    } catch (const std::exception& e) {
        return std::string("Error: (0) ") + e.what();
    }
}

// Text that fits in what is left of kMaxTracedXml, or that is no longer than kTracedXmlTail, is
// logged whole. Anything longer spends the rest of the budget and logs only its last
// kTracedXmlTail characters after "...". The count never passes the maximum, so `left` cannot
// wrap.
void KXMozillaLib::TraceXML(const std::string& label, const std::string& xml) {
    const std::size_t left = kMaxTracedXml - mTracedXml;
    if (xml.size() <= left || xml.size() <= kTracedXmlTail) {
        mTracedXml += std::min(xml.size(), left);
        Trace(label + xml);
        return;
    }
    mTracedXml = kMaxTracedXml;
    Trace(label + "..." + xml.substr(xml.size() - kTracedXmlTail));
}

// Each child key becomes an element indented by `depth` tabs: one with no entries and no subkeys
// is self-closing, otherwise its entries come one tab deeper and then its subkeys through
// recursion. Depth is bounded by the reader's kMaxDepth.
void KXMozillaLib::RecurseToXML(const KXRegKey& aobjKey, int depth, std::string& astrXML) {
    Trace("KXMozillaLib - RecurseToXML - aobjKey.mstrName = " + aobjKey.mstrName);
    Trace("KXMozillaLib - RecurseToXML - aobjKey.mobjKeys.Count = " +
          std::to_string(aobjKey.mobjKeys.size()));
    const std::string tabs(static_cast<std::size_t>(depth), '\t');
    for (const KXRegKey& objKey : aobjKey.mobjKeys) {
        Trace("KXMozillaLib - RecurseToXML - objKey.mstrName = " + objKey.mstrName);
        const std::string tag = EncodeXML(objKey.mstrName);
        if (objKey.mobjKeys.empty() && objKey.mobjEntries.empty()) {
            Trace("KXMozillaLib - RecurseToXML - <EmptyTag/>");
            astrXML += tabs + "<" + tag + "/>\r\n";
            continue;
        }
        Trace("KXMozillaLib - RecurseToXML - <OpenTag> - Count = " +
              std::to_string(objKey.mobjKeys.size()));
        astrXML += tabs + "<" + tag + ">\r\n";
        TraceXML("KXMozillaLib - RecurseToXML - astrXML = ", astrXML);
        for (const KXRegEntry& entry : objKey.mobjEntries) {
            const std::string entryTag = EncodeXML(entry.mstrName);
            // An entry whose name ends in "Time" has its value read as an eight-byte timestamp.
            const bool isTime = entry.mstrName.ends_with("Time");
            astrXML += tabs + "\t<" + entryTag + ">" +
                       (isTime ? ConvertTime(entry.mstrData) : entry.mstrData) + "</" + entryTag +
                       ">\r\n";
        }
        TraceXML("KXMozillaLib - RecurseToXML - astrXML = ", astrXML);
        RecurseToXML(objKey, depth + 1, astrXML);
        astrXML += tabs + "</" + tag + ">\r\n";
    }
}

// Milliseconds round half to even: 1500 gives 2 seconds and 2500 also gives 2. Bytes E8 03 (1000
// ms) give one second, 1970-01-01 00:00:01.
std::string KXMozillaLib::ConvertTime(const std::string& value) {
    // Eight bytes, least significant first, give milliseconds since 1970; a shorter value
    // is filled up with zeros.
    unsigned long long milliseconds = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned long long byte = i < value.size() ? static_cast<unsigned char>(value[i]) : 0;
        milliseconds |= byte << (8 * i);
    }
    unsigned long long seconds = milliseconds / 1000;
    const unsigned long long rest = milliseconds % 1000;
    if (rest > 500 || (rest == 500 && seconds % 2 == 1)) {
        ++seconds;
    }
    // Years past 9999 are error 5.
    if (seconds >= kEndOfDates) {
        throw InvalidCall();  // no date after the year 9999
    }
    winsys::LocalTime time;
    // Whole days go to CivilFromDays, and the remainder gives the time of day: 3661 seconds is
    // 01:01:01.
    CivilFromDays(static_cast<long long>(seconds / 86400), time.year, time.month, time.day);
    const unsigned long long ofDay = seconds % 86400;
    time.hour = static_cast<int>(ofDay / 3600);
    time.minute = static_cast<int>(ofDay / 60 % 60);
    time.second = static_cast<int>(ofDay % 60);
    return platform::modLogging::FormatLogTime(time, platform::modLogging::UserSeparators(), true);
}

// Escapes the five markup characters and turns spaces into underscores, so the key name "My Key"
// becomes My_Key. ToXML uses it for element names only.
std::string KXMozillaLib::EncodeXML(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '"':
                out += "&quot;";
                break;
            case ' ':
                out += '_';
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace browsers
