#include "winsys/ApplyLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "winsys/FileLock.h"
#include "winsys/Machine.h"

namespace winsys {

using Clock = std::chrono::steady_clock;

// One machine's lock as this process sees it: which thread holds it, how often, and the
// descriptor that holds the flock for the other programs.
struct ApplyLock::State {
    std::string path;
    pid_t process = ::getpid();
    std::mutex mutex;
    std::condition_variable free;
    std::thread::id owner;
    int depth = 0;
    int pauses = 0;
    int fd = -1;
};

namespace {

std::mutex gStatesMutex;
// By lock file, so that two Machine objects of one folder share one lock.
std::map<std::string, std::shared_ptr<ApplyLock::State>> gStates;
// The locks this thread holds, for a pause.
thread_local std::vector<std::shared_ptr<ApplyLock::State>> tHeld;
// How many ApplyLockWriting scopes of this thread are open.
thread_local int tWriting = 0;

std::shared_ptr<ApplyLock::State> StateOf(const std::string& path) {
    const std::lock_guard<std::mutex> guard(gStatesMutex);
    std::shared_ptr<ApplyLock::State>& state = gStates[path];
    // A child made by fork shares no lock with its parent, whatever it inherited.
    if (!state || state->process != ::getpid()) {
        state = std::make_shared<ApplyLock::State>();
        state->path = path;
    }
    return state;
}

int OpenLockFile(const std::string& path) {
    // Only locked, never read or written; opened without waiting, since a FIFO in its place
    // that only allows reading would hold the read-only open until some writer came.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    return fd;
}

}  // namespace

ApplyLock::ApplyLock(Machine& machine, const std::function<void()>& beforeWaiting, int waitMs)
    : state_(StateOf(machine.StatePath("apply.lock").string())) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    const auto self = std::this_thread::get_id();
    bool told = false;
    const auto tell = [&] {
        if (!told && beforeWaiting)
            beforeWaiting();
        told = true;
    };

    std::unique_lock<std::mutex> lock(state_->mutex);
    if (state_->owner == self) {
        ++state_->depth;
        held_ = true;
        return;
    }
    while (state_->owner != std::thread::id()) {
        lock.unlock();
        tell();
        lock.lock();
        if (!state_->free.wait_until(lock, deadline,
                                     [&] { return state_->owner == std::thread::id(); }))
            return;
    }
    // Claimed within the process; the other programs are waited for without the mutex.
    state_->owner = self;
    lock.unlock();
    const int fd = OpenLockFile(state_->path);
    // A lock file that cannot be opened (another user's) is no lock had: writing on would
    // risk the mix the lock is for.
    const bool had = fd >= 0 && FlockUntil(fd, deadline, tell);
    lock.lock();
    if (!had) {
        if (fd >= 0)
            ::close(fd);
        state_->owner = std::thread::id();
        state_->free.notify_all();
        return;
    }
    state_->fd = fd;
    state_->depth = 1;
    state_->pauses = 0;
    held_ = true;
    tHeld.push_back(state_);
}

ApplyLock::~ApplyLock() {
    if (!held_)
        return;
    const std::lock_guard<std::mutex> guard(state_->mutex);
    if (--state_->depth > 0)
        return;
    if (state_->fd >= 0) {
        ::flock(state_->fd, LOCK_UN);
        ::close(state_->fd);
    }
    state_->fd = -1;
    state_->owner = std::thread::id();
    state_->free.notify_all();
    const auto held = std::find(tHeld.begin(), tHeld.end(), state_);
    if (held != tHeld.end())
        tHeld.erase(held);
}

ApplyLockWriting::ApplyLockWriting() {
    ++tWriting;
}

ApplyLockWriting::~ApplyLockWriting() {
    --tWriting;
}

ApplyLockPause::ApplyLockPause() {
    if (tWriting > 0)
        return;
    for (const auto& state : tHeld) {
        if (state->process == ::getpid())
            paused_.push_back(state);
    }
    for (const auto& state : paused_) {
        const std::lock_guard<std::mutex> guard(state->mutex);
        if (state->pauses++ == 0 && state->fd >= 0)
            ::flock(state->fd, LOCK_UN);
    }
}

ApplyLockPause::~ApplyLockPause() {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kApplyLockWaitMs);
    for (const auto& state : paused_) {
        int fd = -1;
        {
            const std::lock_guard<std::mutex> guard(state->mutex);
            if (--state->pauses == 0)
                fd = state->fd;
        }
        // Only this thread, the holder, changes the descriptor; the others wait on the
        // owner and need not wait on the mutex as well.
        if (fd >= 0)
            (void)FlockUntil(fd, deadline, {});
    }
}

}  // namespace winsys
