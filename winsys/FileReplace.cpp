#include "winsys/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>

#include "winsys/Descriptor.h"
#include "winsys/FileSystem.h"
#include "winsys/RegularFile.h"

namespace winsys {

namespace {

// Symbolic links followed at most, as the kernel does.
constexpr int kMaxLinks = 40;

bool WriteAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The temporary file of a replace is "<file>.~wendaro-<pid>.tmp": the marker sets it apart
// from whatever a user keeps beside the file ("<file>.tmp1", "<file>.wdo2023", ...), so that
// no such file is ever taken for a leftover. The file's name is cut where the whole would
// be longer than a name may be.
constexpr std::string_view kMarker = ".~wendaro-";
constexpr std::string_view kEnd = ".tmp";

std::string TemporaryName(std::string_view base, pid_t pid) {
    const std::string number = std::to_string(pid);
    const std::size_t room = NAME_MAX - kMarker.size() - number.size() - kEnd.size();
    std::string name(base.substr(0, room));
    name += kMarker;
    name += number;
    name += kEnd;
    return name;
}

// The process number in `name` when it is exactly the name of a temporary file of `base`
// (TemporaryName), else 0.
pid_t LeftoverPid(std::string_view name, std::string_view base) {
    if (name.size() <= kEnd.size() || name.substr(name.size() - kEnd.size()) != kEnd) {
        return 0;
    }
    const std::string_view rest = name.substr(0, name.size() - kEnd.size());
    const std::size_t digits = rest.find_last_not_of("0123456789") + 1;
    if (digits == rest.size() || rest.size() - digits > 10 || rest[digits] == '0') {
        return 0;
    }
    long long pid = 0;
    for (const char c : rest.substr(digits)) {
        pid = pid * 10 + (c - '0');
    }
    if (pid > INT_MAX || TemporaryName(base, static_cast<pid_t>(pid)) != name) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

bool Running(pid_t pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// What the symbolic link `link` holds; false when it cannot be read. A link holds less
// than PATH_MAX bytes.
bool ReadLink(const std::string& link, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof buffer) {
        return false;
    }
    target.assign(buffer, static_cast<std::size_t>(n));
    return true;
}

// The file that `file` stands for: the end of its chain of symbolic links (which need not
// exist yet), or nullopt for a chain that loops or cannot be read. `*found` tells whether
// the end exists, and `*st` is then what stat says of it (a look that is no link is one).
std::optional<std::string> FollowLinks(std::string file, bool* found, struct stat* st) {
    std::string target;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        if (::lstat(file.c_str(), st) != 0) {
            *found = false;
            return errno == ENOENT ? std::optional<std::string>(std::move(file)) : std::nullopt;
        }
        if (!S_ISLNK(st->st_mode)) {
            *found = true;
            return file;
        }
        if (!ReadLink(file, target)) {
            return std::nullopt;
        }
        if (!target.empty() && target.front() == '/') {
            file = target;
        } else {
            std::string folder = HostFolderOf(file);
            if (folder.back() != '/') {
                folder += '/';
            }
            file = folder + target;
        }
    }
    return std::nullopt;
}

// Closes the descriptor and removes the named temporary file unless it was handed on.
class Temporary {
public:
    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!named.empty()) {
            (void)::unlink(named.c_str());
        }
    }

    int fd = -1;
    std::string named;  // set while a file of that name exists that is ours to remove
};

}  // namespace

namespace {

int OpenFolder(const std::string& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// RemoveStaleTemporaries in the folder open as `folder`, read from its start.
void RemoveStaleTemporariesIn(int folder, std::string_view file) {
    const std::string_view base = HostFileNameOf(file);
    // Every replace looks through the folder: read in pieces on the stack, not through a
    // directory stream that takes a large buffer each time.
    alignas(dirent64) char entries[4096];
    for (;;) {
        const ssize_t n = ::getdents64(folder, entries, sizeof entries);
        if (n <= 0) {
            break;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            const pid_t pid = LeftoverPid(entry->d_name, base);
            if (pid > 0 && !Running(pid)) {
                ::unlinkat(folder, entry->d_name, 0);
            }
        }
    }
}

}  // namespace

void RemoveStaleTemporaries(const std::string& file) {
    const Descriptor folder(OpenFolder(HostFolderOf(file)));
    if (folder.Get() >= 0) {
        RemoveStaleTemporariesIn(folder.Get(), file);
    }
}

namespace {

// What made a write fail, told from errno at once: the user can free room on a full disk.
ReplaceError WriteFailure() {
    return errno == ENOSPC || errno == EDQUOT ? ReplaceError::DiskFull : ReplaceError::WriteFailed;
}

}  // namespace

ReplaceError ReplaceFile(const std::string& given, const std::string& content) {
    struct stat old {};
    bool exists = false;
    const std::optional<std::string> resolved = FollowLinks(given, &exists, &old);
    if (!resolved) {
        return ReplaceError::NotAFile;
    }
    const std::string& file = *resolved;
    if (exists && !S_ISREG(old.st_mode)) {
        return ReplaceError::NotAFile;
    }
    if (exists && ::access(file.c_str(), W_OK) != 0) {
        return ReplaceError::ReadOnly;
    }
    const std::string folder = HostFolderOf(file);
    // Opened once: looked through for leftovers, the place of the unnamed file, and flushed
    // at the end.
    const Descriptor openFolder(OpenFolder(folder));
    if (openFolder.Get() >= 0) {
        RemoveStaleTemporariesIn(openFolder.Get(), file);
    }
    std::string named = folder;
    if (named.back() != '/') {
        named += '/';
    }
    named += TemporaryName(HostFileNameOf(file), ::getpid());

    // An unnamed file vanishes with a killed writer; it gets its name only once it is
    // complete and on the disk. The content of a file that exists is nobody else's to read
    // until it has the old file's permissions.
    const mode_t createMode = exists ? 0600 : 0666;
    Temporary temporary;
    bool unnamed = true;
    temporary.fd = openFolder.Get() >= 0 ? ::openat(openFolder.Get(), ".",
                                                    O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode)
                                         : -1;
    if (temporary.fd < 0) {
        unnamed = false;
        // A leftover as below; a folder of that name stays and fails the exclusive open.
        (void)::unlink(named.c_str());
        temporary.fd =
            ::open(named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, createMode);
        if (temporary.fd < 0) {
            return WriteFailure();
        }
        temporary.named = named;
    }
    if (exists) {
        // Owner first: a change of owner clears the set-id bits that the mode then restores.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            (void)::fchown(temporary.fd, old.st_uid, old.st_gid);
        }
        if (::fchmod(temporary.fd, old.st_mode & 07777) != 0) {
            return WriteFailure();
        }
    }
    if (!WriteAll(temporary.fd, content) || ::fsync(temporary.fd) != 0) {
        return WriteFailure();
    }
    if (unnamed) {
        char self[32];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", temporary.fd);
        const auto link = [&] {
            return ::linkat(AT_FDCWD, self, AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0;
        };
        // A file or link of that name is a leftover of this program under this process
        // number: this process's own, or one of an earlier process that had the number and is
        // gone. A folder of that name is not (unlink keeps it), and the write fails.
        if (!link()) {
            if (errno != EEXIST || ::unlink(named.c_str()) != 0 || !link()) {
                return WriteFailure();
            }
        }
        temporary.named = named;
    }
    if (::close(temporary.fd) != 0) {
        temporary.fd = -1;
        return WriteFailure();
    }
    temporary.fd = -1;
    if (::rename(named.c_str(), file.c_str()) != 0) {
        return WriteFailure();
    }
    temporary.named.clear();
    if (openFolder.Get() >= 0) {
        ::fsync(openFolder.Get());
    }
    return ReplaceError::None;
}

bool WriteFileInPlace(const std::string& file, const std::string& content) {
    // Like a replace, refused for a FIFO or a device: neither waits nor passes for written.
    Descriptor opened = OpenRegularFile(file, O_WRONLY | O_CREAT, 0666);
    if (!opened.Valid()) {
        return false;
    }
    const int fd = opened.Release();
    struct stat st {};
    std::string out = content;
    if (::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) > out.size()) {
        out.append(static_cast<std::size_t>(st.st_size) - out.size(), '\n');
    }
    const bool ok = WriteAll(fd, out) && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0;
    return ::close(fd) == 0 && ok;
}

bool ReplaceFileContent(const std::string& file, const std::string& content) {
    return ReplaceFile(file, content) == ReplaceError::None;
}

}  // namespace winsys
