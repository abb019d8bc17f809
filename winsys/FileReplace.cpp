#include "winsys/FileReplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace winsys {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarks[] = {".tmp", ".wdo"};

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

// The process number at the end of a leftover's name, or 0 when the name is no leftover of
// `base`.
pid_t LeftoverPid(const std::string& name, const std::string& base) {
    if (name.size() <= base.size() + 4 || name.compare(0, base.size(), base) != 0) {
        return 0;
    }
    const std::string_view mark(name.data() + base.size(), 4);
    if (mark != kMarks[0] && mark != kMarks[1]) {
        return 0;
    }
    long long pid = 0;
    for (std::size_t i = base.size() + 4; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 1'000'000'000) {
            return 0;
        }
        pid = pid * 10 + (name[i] - '0');
    }
    return static_cast<pid_t>(pid);
}

bool Running(pid_t pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void RemoveStaleTemporaries(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string base = file.filename().string();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const pid_t pid = LeftoverPid(entry.path().filename().string(), base);
        if (pid > 0 && !Running(pid)) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

bool ReplaceFileContent(const fs::path& file, const std::string& content) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    RemoveStaleTemporaries(file);
    fs::path named = file;
    named += ".tmp" + std::to_string(::getpid());

    // An unnamed file vanishes with a killed writer; it gets its name only once it is
    // complete and on the disk.
    bool unnamed = true;
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        unnamed = false;
        fd = ::open(named.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0) {
            return false;
        }
    }
    std::error_code ec;
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
        ::close(fd);
        if (!unnamed) {
            fs::remove(named, ec);
        }
        return false;
    }
    if (unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        fs::remove(named, ec);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    fs::rename(named, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(named, ignored);
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace winsys
