/*
 * Counts whole writes of one file through an inotify watch on its folder: the constructor watches
 * for renames into the folder and for closes after writing, and Count drains the queued events,
 * adding those that name the file to a running total.
 */
#include "tests/common/FileWriteWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {

FileWriteWatch::FileWriteWatch(const std::filesystem::path& file)
    : name_(file.filename().string()) {
    // Non-blocking, so the read in Count returns at once when the queue is empty.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0 ||
        ::inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        throw std::runtime_error("cannot watch " + file.parent_path().string());
    }
}

FileWriteWatch::~FileWriteWatch() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int FileWriteWatch::Count() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            return count_;
        }
        for (ssize_t at = 0; at < n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof(inotify_event);
            if (event.len > 0 && name_ == name) {
                ++count_;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

}  // namespace testing_support
