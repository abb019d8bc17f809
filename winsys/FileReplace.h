#pragma once
// Replacing a whole file so that a reader, a crash or a power loss never sees it half
// written, and a killed writer leaves nothing behind. Every file the programs rewrite goes
// through here: INI files, Netscape's prefs.js, the machine's state files, profiles and
// reports; only content that need not outlive the programs is rewritten in place
// (WriteFileInPlace).
//
// The path may be a symbolic link: the file it leads to gets the new content and the link
// stays. The new content goes into an unnamed temporary file in that file's folder, is
// flushed to the disk, and only then takes the file's place by rename; the folder is
// flushed after it. The temporary file gets its name "<file>.~wendaro-<pid>.tmp" just before
// the rename (from the start where the file system has no unnamed files) and loses it again
// on every failure. A file that exists keeps its permission bits (a private 0600 file stays
// private) and, where the process may set them, its owner and group; a new file gets the
// usual 0666 less the umask.
//
// Each replace first removes what writers of that file killed earlier left behind: the
// files of exactly that name whose process no longer runs. No other file is taken for a
// leftover, however much its name looks like one ("<file>.tmp12", "<file>.wdo2023").

#include <string>

namespace winsys {

enum class ReplaceError {
    None,
    NotAFile,     // the path exists but is no regular file (a folder, FIFO or device)
    ReadOnly,     // the file exists and this process may not write it
    WriteFailed,  // the new content could not be written, flushed or put in place
    DiskFull,     // the same, for want of room on the disk (or of the user's quota)
};

// Replaces the content of `file`. On any error the old file is as it was, byte for byte,
// and no temporary file is left.
[[nodiscard]] ReplaceError ReplaceFile(const std::string& file, const std::string& content);

// ReplaceFile; false on any error.
[[nodiscard]] bool ReplaceFileContent(const std::string& file, const std::string& content);

// Rewrites `file` in place, for files whose content need not outlive a crash of the host (the
// state of running programs, the debug log): nothing is flushed and nothing renamed. A replace
// by rename makes ext4 write the new file out at once, and so does emptying a file on opening
// once it is closed; the next rewrite then waits for those blocks. Instead the content is
// written over the old bytes, a shorter one padded with line ends, and only then is the file
// cut to its length: a writer killed in between leaves the content and blank lines. A new file
// gets 0666 less the umask. False on any error, and for a path that is no regular file.
[[nodiscard]] bool WriteFileInPlace(const std::string& file, const std::string& content);

// Removes the leftovers of killed writers of `file` (see above).
void RemoveStaleTemporaries(const std::string& file);

}  // namespace winsys
