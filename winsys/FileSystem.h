#pragma once
// Files and folders of the current machine.
//
// Windows paths ("C:\Program Files\x.exe", any case, "/" or "\" separators) resolve below
// the machine's drive folder without regard to case: each existing component is matched
// case-insensitively, missing components keep the case given. As on Windows, trailing
// blanks and dots of each component are dropped. A host path (beginning with
// "/") is used as it stands. A relative path is taken from the current directory
// (GetCurrentDirectoryA).
//
// Paths are the programs' text (code page 1252); the host names its files in UTF-8, so a
// resolved host path holds the UTF-8 form of each name. Names that earlier versions wrote
// as the 1252 bytes themselves are still found: on a drive where no name of the UTF-8 form
// is there, and for a host path where only those bytes name an existing file. A path with
// "?" or "*" resolves to nothing: wildcards name no file, and "?" is what a character
// outside the code page became on its way into the programs' text.
//
// Linux files have no attributes or version resources; the machine keeps them in files.ini
// by the file's canonical path (upper-case Windows path, or the host path as given).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "winsys/WinTypes.h"

namespace winsys {

// Host path for a path of the current machine; empty for a path that cannot be resolved
// (an unknown drive, a UNC path).
std::filesystem::path ResolvePath(const std::string& path);
// The same host path as text: callers that only open or look at the file build no path
// object.
std::string ResolveHostPath(const std::string& path);
struct HostPathState;
// The same, with what LookAtHostPath sees of the result in *look: where the path exists as
// written, the look made to resolve it serves.
std::string ResolveHostPath(const std::string& path, HostPathState* look);

// The full name of a path of the current machine, as the file it names is known: a Windows
// path as drive, ":" and its levels after "\" (either separator given, "." and ".." taken
// out, the blanks and dots that end a level dropped, a relative one taken from the current
// directory); a host path, and a relative one while the current directory is a host folder,
// with "/" between the names. A UNC path stays as given.
std::string FullPathName(const std::string& path);

// The levels of a path, split at "\" and "/", empty levels dropped.
std::vector<std::string> SplitPathComponents(const std::string& path);

// The key under which files.ini keeps a file's attributes and version resource.
std::string CanonicalFileKey(const std::string& path);

DWORD GetFileAttributesA(const char* path);
// GetFileAttributesA of `path` when it is already resolved to `host` (ResolveHostPath).
DWORD FileAttributesOf(const std::string& path, const std::string& host);

// What one look at a host path saw: a caller that asks for the attributes and then checks
// the same path itself (the INI writer) looks once.
struct HostPathState {
    bool exists = false;
    bool directory = false;          // the path is a folder
    bool ownerMayWrite = false;      // the owner's write bit of an existing path
    bool folderExists = false;       // the folder the path is in exists
    bool folderIsDirectory = false;  // ... and is a folder (true whenever the path exists)
};
HostPathState LookAtHostPath(const std::string& host);
// The folder of a host path as text, as std::filesystem::path::parent_path names it ("."
// for a bare name, "/" for the root), and the part after its last "/": the writers of files
// name folders often, and a path object takes allocations for each of its parts.
std::string HostFolderOf(std::string_view path);
std::string_view HostFileNameOf(std::string_view path);
// FileAttributesOf with what LookAtHostPath saw of `host`.
DWORD FileAttributesOf(const std::string& path, const std::string& host,
                       const HostPathState& state);
// The same with `key` as CanonicalFileKey(path) gives it: a caller that asks for one file's
// attributes again and again makes its key once.
DWORD FileAttributesOfKey(const std::string& key, const std::string& host,
                          const HostPathState& state);
BOOL SetFileAttributesA(const char* path, DWORD attributes);

// Version resources. The block that GetFileVersionInfoA fills is this layer's own format;
// only VerQueryValueA reads it. Sub-blocks: "\" (the fixed file information, when files.ini
// gives the file a FileVersionNumber "a.b.c.d"), "\VarFileInfo\Translation" (pairs of
// 16-bit language id and code page) and "\StringFileInfo\LLLLCCCC\Name" (a NUL-terminated
// text).
// The fixed file information of the root block "\".
struct VS_FIXEDFILEINFO {
    DWORD dwSignature = 0xFEEF04BD;
    DWORD dwStrucVersion = 0x00010000;
    DWORD dwFileVersionMS = 0;  // major in the high word, minor in the low word
    DWORD dwFileVersionLS = 0;  // build in the high word, revision in the low word
    DWORD dwProductVersionMS = 0;
    DWORD dwProductVersionLS = 0;
    DWORD dwFileFlagsMask = 0x3F;
    DWORD dwFileFlags = 0;
    DWORD dwFileOS = 0x00040004;  // VOS_NT_WINDOWS32
    DWORD dwFileType = 0;
    DWORD dwFileSubtype = 0;
    DWORD dwFileDateMS = 0;
    DWORD dwFileDateLS = 0;
};

DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle);
BOOL GetFileVersionInfoA(const char* path, DWORD handle, DWORD size, void* data);
// On success *buffer points into `block` and *length is the length: in bytes for the
// translation table, in characters including the NUL for a text.
BOOL VerQueryValueA(const void* block, const char* subBlock, const void** buffer, unsigned* length);

// Gives a file of the machine a version resource (templates, tests).
void SetFileVersionResource(const std::string& path,
                            const std::vector<std::pair<WORD, WORD>>& translations,
                            const std::vector<std::pair<std::string, std::string>>& strings);
// Gives a file of the machine the numeric file version of its fixed file information
// ("6.0.2900.2180"; missing parts are 0). Templates write FileVersionNumber in files.ini.
void SetFileVersionNumber(const std::string& path, const std::string& version);

DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL SetCurrentDirectoryA(const char* path);

}  // namespace winsys
