#pragma once
// Opening a host file that a user or another program may have put something else in place
// of: the journal, the debug log, the machine's state and INI files, profiles, preference
// files.
//
// A plain open of a FIFO waits until some peer opens its other end; a device such as
// /dev/zero or /dev/urandom gives bytes without end, and /dev/null takes what is written as
// if it kept it; a folder or a loop of symbolic links is no file at all. These opens never
// wait (the descriptor is opened non-blocking, which changes nothing for a regular file
// once it is known to be one) and refuse whatever is no regular file: a reader takes it for
// a file it cannot read, a writer fails as it does when a file cannot be opened. Symbolic
// links are followed.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "winsys/Descriptor.h"

namespace winsys {

// Why a file was not opened or read.
enum class FileRefusal {
    None,
    Missing,     // nothing at the path, or a folder on the way is missing
    Folder,      // the path is a folder
    NotAFile,    // a FIFO, a device or a socket
    TooLarge,    // larger than the reader takes
    Unreadable,  // any other failure to open or read it; errno tells
};

// Opens the regular file at `path` with `flags`: O_RDONLY, or O_WRONLY or O_RDWR with
// O_CREAT and O_APPEND as needed (O_CLOEXEC and O_NOCTTY are added). Never O_TRUNC, which
// would act before the kind of file is known. An invalid descriptor when it fails; `*why`
// (when given) says why, and errno is what the failing call left.
Descriptor OpenRegularFile(const std::string& path, int flags, mode_t mode = 0,
                           FileRefusal* why = nullptr);

// The whole content of the regular file at `path`; nullopt when it cannot be opened or read
// or holds more than `maxSize` bytes (`*why` says which).
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxSize = SIZE_MAX,
                                           FileRefusal* why = nullptr);

// open(2) for a library that opens its files itself (SQLite) and opens folders too, to flush
// them: a regular file or a folder is opened as OpenRegularFile does; for anything else the
// result is -1 with errno ENXIO.
int OpenFileOrFolderWithoutWaiting(const char* path, int flags, mode_t mode);

}  // namespace winsys
