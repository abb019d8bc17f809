#pragma once
// Private-profile (INI) files with the semantics of the Windows functions:
// section and key names compare without regard to case; blanks around keys and values are
// trimmed; one pair of enclosing double quotes is removed on reading; lines starting with
// ";" are ignored; of two equal keys the first wins; at most size - 1 characters arrive;
// a missing file, section or key gives the default. A null key lists the section's keys,
// a null section lists the sections (each NUL-terminated, the list ended by a second NUL).
// Writing replaces a value in place, appends a missing key at the end of its section and a
// missing section at the end of the file, deletes a key (null value) or a whole section
// (null key), creates the file when its folder exists and keeps every other line as it
// was. A write replaces the file atomically (temporary file and rename).
//
// File names are Windows paths on the current machine (FileSystem::ResolvePath); a name
// without a folder, or any relative path, means the machine's Windows folder. A path that
// begins with "/" is a host path and is used as it stands.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "winsys/WinTypes.h"

namespace winsys {

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName);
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

}  // namespace ini
}  // namespace winsys
