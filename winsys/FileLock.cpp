/*
 * Polls a non-blocking flock until it succeeds, fails for another reason or the deadline passes.
 */
#include "winsys/FileLock.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace winsys {

bool FlockUntil(int fd, std::chrono::steady_clock::time_point deadline,
                const std::function<void()>& busy) {
    using Clock = std::chrono::steady_clock;
    auto delay = std::chrono::milliseconds(1);
    bool told = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        // An interrupted call is retried at once, without sleeping or calling busy.
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return false;
        if (!told && busy)
            busy();
        told = true;
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(delay, deadline - now));
        // Sleeps run 1, 2, 4 ... 64 ms, then 100 ms each, and never past the deadline.
        delay = std::min(delay * 2, std::chrono::milliseconds(100));
    }
}

}  // namespace winsys
