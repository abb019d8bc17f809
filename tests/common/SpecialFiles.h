#pragma once
// Files no program should wait on: FIFOs at the places a program reads, and a bound on work
// that might wait on one anyway, so that a test fails instead of hanging the run.

#include <chrono>
#include <filesystem>
#include <functional>

namespace testing_support {

// Makes a FIFO at `path` (fails the test when it cannot).
void MakeFifo(const std::filesystem::path& path);

// Lets every reader waiting to open the FIFO go on (it then reads an empty stream).
void ReleaseFifo(const std::filesystem::path& path);

// Runs `work` on a thread of its own and waits for it at most `limit`. When it has not
// ended by then, `fifo` is released (which ends a wait on it), the thread is joined and the
// result is false. What `work` throws is thrown again here.
bool EndsWithin(std::chrono::milliseconds limit, const std::filesystem::path& fifo,
                const std::function<void()>& work);

}  // namespace testing_support
