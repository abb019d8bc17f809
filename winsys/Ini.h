#pragma once
// Private-profile (INI) files with the semantics of the Windows functions:
// section and key names compare without regard to case; blanks around keys and values are
// trimmed; one pair of enclosing double quotes is removed on reading; lines starting with
// ";" are ignored; of two equal keys the first wins; at most size - 1 characters arrive;
// a missing file, section or key, and a key line without "=", give the default. A null key
// lists the section's keys, a null section lists the sections (each NUL-terminated, the
// list ended by a second NUL; an empty name, which would end the list early, is left out).
// CR LF, LF and a lone CR each end a line; a Ctrl-Z followed by nothing but line ends (or
// more of them) is the file's end-of-file mark, no part of its last line.
// Writing replaces a value in place, appends a missing key at the end of its section and a
// missing section at the end of the file, deletes a key (null value) or a whole section
// (null key), creates the file when its folder exists and keeps every other line as it
// was, byte for byte with its own line end (new lines take the file's CR LF, or its only
// kind of line end), and the end-of-file mark last. A write replaces the file atomically
// (temporary file and rename).
//
// A file is parsed once for as long as its text stays the same: each read still reads the
// file, but a text it parsed before costs no new parse, and a section or key is found
// without a scan of the file, so a long file reads as fast as a short one.
//
// File names are Windows paths on the current machine (FileSystem::ResolvePath); a name
// without a folder, or any relative path, means the machine's Windows folder. A path that
// begins with "/" is a host path, which resolves as FileSystem.h says. The functions of
// namespace ini take host paths as the host names them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "winsys/WinTypes.h"

namespace winsys {

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName);
// With no section, key and value: writes what an open IniWriteBatch holds for the file, as
// the call flushes Windows' cache of the file (TRUE when there was nothing to write).
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName);
// WIN.INI in the Windows folder.
DWORD GetProfileStringA(const char* section, const char* key, const char* defaultValue,
                        char* buffer, DWORD size);
BOOL WriteProfileStringA(const char* section, const char* key, const char* value);

// The same rules on a host file, without buffer limits; used by the machine itself.
namespace ini {

// The value, or nullopt when the file, section or key is missing.
std::optional<std::string> Read(const std::filesystem::path& file, const std::string& section,
                                const std::string& key);
std::string Read(const std::filesystem::path& file, const std::string& section,
                 const std::string& key, const std::string& defaultValue);
std::vector<std::string> Sections(const std::filesystem::path& file);
std::vector<std::string> Keys(const std::filesystem::path& file, const std::string& section);
// value null: delete the key; key null: delete the section. False when the file cannot be
// written (folder missing, read-only, I/O error).
[[nodiscard]] bool Write(const std::filesystem::path& file, const char* section, const char* key,
                         const char* value);

// How many lines of files this process has parsed (each read of a text not parsed before
// counts the text's lines); lets a test bound the work of reading a long file.
std::size_t ParsedLineCount();

// How many times this process has opened an INI file to read it (each read outside an
// IniReadScope opens the file); lets a test see that a scope reads a file once.
std::size_t FileReadCount();

// How many lines of parsed files this process has copied to change them (a write changes a
// copy: the parse is shared with readers); lets a test bound the work of a write.
std::size_t CopiedLineCount();

// Drops the parsed files kept for the next reads; the next read of each file parses it
// again. Lets a caller that must end a step with the memory it began with (a fuzz run,
// whose leak check compares allocations per input) do so.
void ForgetParsedFiles();
// A mark of the parsed files kept so far, and the drop of those kept after a mark only.
std::uint64_t ParsedFilesMark();
void ForgetParsedFilesSince(std::uint64_t mark);

}  // namespace ini

// Holds this thread's INI writes from its making until Flush, so that a step that changes
// several values of one file rewrites the file once, with all of them: the file changes whole
// or not at all. Each write still checks at once what it can (the folder exists, the file is
// not read-only) and fails as it would have; reads of this thread see the held values.
// Flush writes each held file in one atomic replace under the folder's lock, applying the
// held changes in their order to the file as it is by then, so that changes other programs
// made meanwhile stay. WritePrivateProfileStringA with no section, key and value flushes one
// file. Batches nest: an inner one joins the outer one, and its Flush writes all held files.
// The end of the outermost batch flushes what is still held (call Flush to learn whether
// that worked).
class IniWriteBatch {
public:
    IniWriteBatch();
    ~IniWriteBatch();
    IniWriteBatch(const IniWriteBatch&) = delete;
    IniWriteBatch& operator=(const IniWriteBatch&) = delete;

    // False when a file could not be written (GetLastError tells why; the other files are
    // still written); its held changes are dropped either way.
    [[nodiscard]] bool Flush();
    // Drops every held write: the files stay as they are.
    void Discard();
};

// Lets one run of INI writes that no other code comes between (a part saving its section
// of a profile, key after key; an apply writing a browser's keys) look once at each file:
// what a write of the run saw of a file in a folder that is there (missing, or there with
// its write bit and attributes) holds for the later writes of the run, without a look at
// the disk per write. Nobody can tell the two apart: whatever removes the folder or makes
// the file read-only meanwhile cannot know which write of the run it came before, and a
// held file still fails at the flush when its folder went away or it became read-only.
// This thread's own file writes (a write made at once, a flush, a change of the machine's
// record of files such as SetFileAttributesA) end what the scope saw. Scopes nest; what
// they saw is forgotten when the outermost ends.
class IniLookScope {
public:
    IniLookScope();
    ~IniLookScope();
    IniLookScope(const IniLookScope&) = delete;
    IniLookScope& operator=(const IniLookScope&) = delete;
};

// Makes this thread's INI reads, from its making to its end, one look at each file: the
// first read of a file in the scope reads and parses it, later reads of the file use that
// parse (and the file name as it was resolved then) without opening the file again. Meant
// for one operation that reads many values of one file. The scope's own writes reach its
// reads: a write made at once, and the held writes of an IniWriteBatch when it flushes.
// Changes other programs make to a file the scope has read are not seen until the scope
// ends; outside a scope every read reads the file. Scopes nest: an inner one joins the
// outer one, and the kept parses are dropped when the outermost ends.
class IniReadScope {
public:
    IniReadScope();
    ~IniReadScope();
    IniReadScope(const IniReadScope&) = delete;
    IniReadScope& operator=(const IniReadScope&) = delete;
};

}  // namespace winsys
