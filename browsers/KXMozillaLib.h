#pragma once
// Reads Mozilla's binary profile registry (registry.dat) into a tree of keys and entries
// and renders that tree as XML text. Only reads: the file is never written.
//
// Load keeps the file open, read-only, until the next Load or the reader's end. It never
// raises and shows nothing; false means the file could not be opened, its magic number did
// not match, or its tree could not be read completely (the keys read before the fault stay).
// ToXML never raises either: a failure comes back as "Error: (<number>) <description>".
//
// Every byte of the file is outside input. A file cut short, or one whose offsets or lengths
// point past its end, is unreadable (Load false): nothing of it is taken for a name or a
// value. A file counts as unreadable too when its
// offsets lead back to a node already read, when its tree is deeper than kMaxDepth, holds
// more than kMaxNodes nodes, or asks for more than kMaxTextBytes bytes of names and values
// in all. A real profile registry is a few kilobytes and far inside these bounds.
//
// The rendering traces the XML built so far at every key that has content, so the log would
// grow with the square of the tree. The traced text of one ToXML is therefore held to
// kMaxTracedXml characters in all; once they are spent, such a trace line carries only the
// last kTracedXmlTail characters of the text behind "...". A real profile registry never
// comes near the budget, and its traces stay whole.

#include <cstdint>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "browsers/KXRegKey.h"

namespace browsers {

class KXMozillaLib {
public:
    static constexpr std::int32_t kMagic = 0x76644441;  // the bytes 41 44 64 76
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxNodes = 4096;
    static constexpr std::int64_t kMaxTextBytes = 256 * 1024;
    static constexpr std::size_t kMaxTracedXml = 1024 * 1024;
    static constexpr std::size_t kTracedXmlTail = 256;

    KXMozillaLib() = default;
    ~KXMozillaLib();
    KXMozillaLib(const KXMozillaLib&) = delete;
    KXMozillaLib& operator=(const KXMozillaLib&) = delete;

    // The path given to the last Load.
    const std::string& Filename() const { return mstrFilename; }

    // True when the file (a path of the machine) was opened, its magic number matched and
    // its whole tree was read.
    bool Load(const std::string& Filename);
    // Why the last Load gave false ("" after one that succeeded).
    const std::string& LoadError() const { return mstrLoadError; }

    // The tree as XML: the declaration, then per top-level key its sub-keys and their
    // entries, one element per line, nested by tabs, CR LF after every line. "" when the
    // last Load had an empty path; the error text when there is no tree.
    std::string ToXML();

private:
    void OpenFile();
    void CloseFile();
    bool ReadHeader();
    void ReadNode(std::int32_t offset, std::int32_t parentMark, KXRegKey* parentKey, int depth);
    // Reads at `offset`, or at the current position when it is -1.
    std::int32_t ReadLong(std::int64_t offset);
    std::int16_t ReadInteger(std::int64_t offset);
    std::string ReadString(std::int64_t offset, std::int64_t length);
    // Fills `out` with `size` bytes; a read past the end of the file raises an error.
    void ReadBytes(std::int64_t offset, std::size_t size, char* out);
    static std::string StripNull(const std::string& text);
    void RecurseToXML(const KXRegKey& aobjKey, int depth, std::string& astrXML);
    // Traces `label` with the XML built so far, within the budget of one rendering.
    void TraceXML(const std::string& label, const std::string& xml);
    static std::string ConvertTime(const std::string& value);
    static std::string EncodeXML(const std::string& name);

    std::string mstrFilename;
    std::string mstrLoadError;
    // The open file, read at each record's offset through a window of it: a file of a few
    // kilobytes is read once, not once per record.
    int mFd = -1;
    bool mPastEnd = false;       // a read has gone past the end of the open file
    std::int64_t mPosition = 0;  // where a read at the current position starts
    std::int64_t mFileSize = 0;
    std::vector<char> mWindow;  // the bytes of the file from mWindowAt on
    std::int64_t mWindowAt = 0;

    // Header values.
    std::int32_t mlngMagic = 0;
    std::int16_t mintMajorVersion = 0;
    std::int16_t mintMinorVersion = 0;
    std::int32_t mlngFurther = 0;
    std::int32_t mlngRootOffset = 0;

    std::optional<std::list<KXRegKey>> mobjKeys;  // none until a header matched

    // Bounds of one tree read.
    std::set<std::int64_t> mNodesRead;  // offsets of the nodes read inside the file
    std::size_t mNodeCount = 0;
    std::int64_t mTextBytes = 0;

    std::size_t mTracedXml = 0;  // characters of XML traced by the running ToXML
};

}  // namespace browsers
