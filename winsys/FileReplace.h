#pragma once
// Replacing a whole file so that a reader, a crash or a power loss never sees it half
// written, and a killed writer leaves nothing behind.
//
// The new content goes into an unnamed temporary file in the file's folder, is flushed to
// the disk, and only then takes the file's place by rename; the folder is flushed after
// it. Where the file system has no unnamed files, a named one ("<file>.tmp<pid>") is used.
// Each replace first removes what writers of that file killed earlier left behind: the
// files "<file>.tmp<pid>" and "<file>.wdo<pid>" of processes that no longer run.

#include <filesystem>
#include <string>

namespace winsys {

// False when the content could not be written or could not take the file's place; the
// old file is then as it was.
bool ReplaceFileContent(const std::filesystem::path& file, const std::string& content);

// Removes the leftovers of killed writers of `file` (see above).
void RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace winsys
