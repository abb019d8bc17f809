#pragma once
// One apply of a profile at a time on a machine. Two programs that apply at once (two Quick
// Applies from the tray, or one beside the main window) would each write part of the machine
// and leave a mix of both profiles; an apply that holds this lock over its writing makes the
// other wait for it and then apply its own profile whole.
//
// The lock is a flock on apply.lock in the machine's folder, so a holder that dies gives it
// up. Within a process it counts: the thread that holds it may take it again (an apply
// inside an apply). A wait for it is bounded. Outside the writing it is not held while a
// person is asked something: a question shown on the screen gives it up while it is open
// (ApplyLockPause), so that a hidden run does not wait for somebody to answer another
// program's question. While the machine is written (ApplyLockWriting) a question keeps it:
// another apply let in between the network and the browsers would leave a mix of both
// profiles, so that apply waits (bounded) instead.

#include <functional>
#include <memory>
#include <vector>

namespace winsys {

class Machine;

// How long an apply waits for another program's apply to finish.
inline constexpr int kApplyLockWaitMs = 120000;

class ApplyLock {
public:
    // Takes the machine's apply lock, waiting at most `waitMs` for another holder (another
    // program, or another thread of this one). `beforeWaiting` is called once, before the
    // wait, when the lock is held elsewhere.
    explicit ApplyLock(Machine& machine, const std::function<void()>& beforeWaiting = {},
                       int waitMs = kApplyLockWaitMs);
    ~ApplyLock();
    ApplyLock(const ApplyLock&) = delete;
    ApplyLock& operator=(const ApplyLock&) = delete;

    // Whether the lock was had: false when the wait ran out, or when the lock file cannot be
    // opened (no apply may then count on being alone).
    bool Held() const { return held_; }

    struct State;

private:
    std::shared_ptr<State> state_;
    bool held_ = false;
};

// Marks, for its lifetime, this thread's writing of the machine under its apply lock: a
// pause taken meanwhile gives nothing up.
class ApplyLockWriting {
public:
    ApplyLockWriting();
    ~ApplyLockWriting();
    ApplyLockWriting(const ApplyLockWriting&) = delete;
    ApplyLockWriting& operator=(const ApplyLockWriting&) = delete;
};

// Gives up, for its lifetime, the other programs' share of every apply lock this thread
// holds, unless the thread is writing (ApplyLockWriting): other threads of this program
// still wait. Taken back at the end (waiting as ApplyLock does; when that wait runs out, the
// apply goes on without it).
class ApplyLockPause {
public:
    ApplyLockPause();
    ~ApplyLockPause();
    ApplyLockPause(const ApplyLockPause&) = delete;
    ApplyLockPause& operator=(const ApplyLockPause&) = delete;

private:
    std::vector<std::shared_ptr<ApplyLock::State>> paused_;
};

}  // namespace winsys
