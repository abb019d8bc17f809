#include "winsys/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace winsys {

namespace {

FileRefusal RefusalOfOpen(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileRefusal::Missing;
        case EISDIR:
            return FileRefusal::Folder;
        // A FIFO opened for writing while nobody reads it, a device without its driver.
        case ENXIO:
        case ENODEV:
            return FileRefusal::NotAFile;
        default:
            return FileRefusal::Unreadable;
    }
}

// Opens without waiting, whatever the path holds, and looks at what was opened; -1 with
// errno set when either fails.
int OpenWithoutWaiting(const char* path, int flags, mode_t mode, struct stat* st) {
    int fd = -1;
    do {
        fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 && ::fstat(fd, st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::optional<std::string> ReadAll(int fd, std::size_t maxSize, FileRefusal* why) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *why = FileRefusal::Unreadable;
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        *why = FileRefusal::TooLarge;
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(st.st_size));
    char piece[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            *why = FileRefusal::Unreadable;
            return std::nullopt;
        }
        if (n == 0) {
            return content;
        }
        // The file may grow while it is read.
        if (static_cast<std::size_t>(n) > maxSize - content.size()) {
            *why = FileRefusal::TooLarge;
            return std::nullopt;
        }
        content.append(piece, static_cast<std::size_t>(n));
    }
}

}  // namespace

Descriptor OpenRegularFile(const std::string& path, int flags, mode_t mode, FileRefusal* why) {
    FileRefusal refusal = FileRefusal::None;
    struct stat st {};
    Descriptor fd(OpenWithoutWaiting(path.c_str(), flags, mode, &st));
    if (!fd.Valid()) {
        refusal = RefusalOfOpen(errno);
    } else if (S_ISDIR(st.st_mode)) {
        fd = Descriptor(-1);
        refusal = FileRefusal::Folder;
        errno = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        fd = Descriptor(-1);
        refusal = FileRefusal::NotAFile;
        errno = ENXIO;
    }
    // The descriptor stays non-blocking: for a regular file (or a folder) that changes
    // nothing, and taking the flag back cost two more calls on every log line.
    if (why != nullptr) {
        *why = refusal;
    }
    return fd;
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxSize,
                                           FileRefusal* why) {
    FileRefusal refusal = FileRefusal::None;
    std::optional<std::string> content;
    const Descriptor fd = OpenRegularFile(path, O_RDONLY, 0, &refusal);
    if (fd.Valid()) {
        content = ReadAll(fd.Get(), maxSize, &refusal);
    }
    if (why != nullptr) {
        *why = refusal;
    }
    return content;
}

int OpenFileOrFolderWithoutWaiting(const char* path, int flags, mode_t mode) {
    struct stat st {};
    const int fd = OpenWithoutWaiting(path, flags, mode, &st);
    if (fd < 0) {
        return -1;
    }
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        return fd;
    }
    ::close(fd);
    errno = ENXIO;
    return -1;
}

}  // namespace winsys
