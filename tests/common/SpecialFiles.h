#pragma once
// Files no program should wait on: FIFOs at the places a program reads, and a bound on work
// that might wait on one anyway, so that a test fails instead of hanging the run.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// Something a user or another program may put where a program keeps a file: a FIFO, a
// folder, a symbolic link to a device (/dev/zero and /dev/urandom give bytes without end,
// /dev/null takes every write, /dev/full refuses it) or a link that leads to itself.
struct StrangeFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // puts it at a path
};
const std::vector<StrangeFile>& StrangeFiles();

// Runs `work` in a child process of its own and gives what it returned; nullopt when the
// child did not end by itself within `limit` (it is killed then, with the programs it
// started) or ended otherwise. The
// child may take at most 1 GiB more memory than it started with, so that a reader that reads
// without end fails there rather than filling the host's memory.
std::optional<std::string> ResultInChildWithin(std::chrono::milliseconds limit,
                                               const std::function<std::string()>& work);

}  // namespace testing_support
