// One apply at a time on a machine: another program or thread waits for the holder, the
// holder may take the lock again, a pause lets the others in, and a holder that dies lets go.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>

#include "tests/common/ChildProcess.h"
#include "tests/common/TestMachine.h"
#include "winsys/ApplyLock.h"

namespace {

using winsys::ApplyLock;

// Whether another program has the lock at once (it does not wait).
bool FreeForAnotherProgram(winsys::Machine& machine, bool expected) {
    testing_support::RunInChildren({[&] { return ApplyLock(machine, {}, 0).Held() == expected; }});
    return !::testing::Test::HasFailure();
}

class ApplyLockTest : public ::testing::Test {
protected:
    testing_support::TestMachine m{"xp"};
};

TEST_F(ApplyLockTest, TheHolderTakesItAgainWithoutWaiting) {
    bool waited = false;
    const ApplyLock outer(m.Get());
    ASSERT_TRUE(outer.Held());
    {
        const ApplyLock inner(m.Get(), [&] { waited = true; });
        EXPECT_TRUE(inner.Held());
    }
    EXPECT_FALSE(waited);
    // Still held after the inner release: another program does not get it.
    EXPECT_TRUE(FreeForAnotherProgram(m.Get(), false));
}

TEST_F(ApplyLockTest, AnotherProgramWaitsWhileItIsHeldAndNotAfter) {
    EXPECT_TRUE(FreeForAnotherProgram(m.Get(), true));
    {
        const ApplyLock lock(m.Get());
        EXPECT_TRUE(FreeForAnotherProgram(m.Get(), false));
    }
    EXPECT_TRUE(FreeForAnotherProgram(m.Get(), true));
}

TEST_F(ApplyLockTest, APauseLetsAnotherProgramInAndTakesItBack) {
    const ApplyLock lock(m.Get());
    {
        const winsys::ApplyLockPause pause;
        EXPECT_TRUE(FreeForAnotherProgram(m.Get(), true));
    }
    EXPECT_TRUE(FreeForAnotherProgram(m.Get(), false));
}

// While the machine is written, a question keeps the lock: another program let in between
// two parts of an apply would leave a mix of two profiles.
TEST_F(ApplyLockTest, APauseWhileWritingGivesNothingUp) {
    const ApplyLock lock(m.Get());
    {
        const winsys::ApplyLockWriting writing;
        const winsys::ApplyLockPause pause;
        EXPECT_TRUE(FreeForAnotherProgram(m.Get(), false));
    }
    const winsys::ApplyLockPause after;
    EXPECT_TRUE(FreeForAnotherProgram(m.Get(), true));
}

// A lock file that cannot be opened is no lock had, not a lock nobody else can hold.
TEST_F(ApplyLockTest, ALockFileThatCannotBeOpenedIsNotHeld) {
    const std::filesystem::path file = m->StatePath("apply.lock");
    std::filesystem::remove(file);
    // Names a file in a folder that is not there: neither made nor opened.
    std::filesystem::create_symlink(m->StatePath("no folder") / "apply.lock", file);
    EXPECT_FALSE(ApplyLock(m.Get(), {}, 0).Held());
}

TEST_F(ApplyLockTest, AHolderThatDiesLetsGo) {
    testing_support::RunInChildren({[&] {
        // Never released: the process ends holding it.
        return (new ApplyLock(m.Get()))->Held();
    }});
    const ApplyLock lock(m.Get(), {}, 0);
    EXPECT_TRUE(lock.Held());
}

TEST_F(ApplyLockTest, AnotherThreadWaitsForTheHolder) {
    std::promise<void> waiting;
    std::atomic<bool> had{false};
    std::optional<ApplyLock> lock(std::in_place, m.Get());
    std::thread other([&] {
        const ApplyLock second(m.Get(), [&] { waiting.set_value(); });
        had = second.Held();
    });
    waiting.get_future().wait();
    EXPECT_FALSE(had);
    lock.reset();
    other.join();
    EXPECT_TRUE(had);
}

}  // namespace
