/*
 * Makes unusual file system objects for tests and puts a time bound on work that might block on
 * one of them. MakeFifo and ReleaseFifo create a FIFO and wake readers stuck opening it.
 * EndsWithin runs work on a thread and, once the limit has passed, keeps releasing the FIFO until
 * that work ends. ResultInChildWithin forks a child with a capped address space and its own
 * process group, collects the child's result through a pipe until a deadline, and kills the whole
 * group when the time runs out. StrangeFiles builds, once, a list of makers for objects that a
 * program may find where it expects a plain file.
 */
#include "tests/common/SpecialFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <future>
#include <thread>

namespace testing_support {

void MakeFifo(const std::filesystem::path& path) {
    // Mode 0600 gives access to the owner only. ASSERT_EQ returns only from this void helper, so a
    // caller that must stop on failure has to check HasFatalFailure itself.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void ReleaseFifo(const std::filesystem::path& path) {
    // A writer that comes and goes: waiting readers open, then read the end of the stream.
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // A failed open means no reader was waiting, and there is nothing to close.
    if (writer >= 0)
        ::close(writer);
}

bool EndsWithin(std::chrono::milliseconds limit, const std::filesystem::path& fifo,
                const std::function<void()>& work) {
    std::promise<void> done;
    std::future<void> ended = done.get_future();
    // The lambda captures `work` and `done` by reference, which stays valid because the thread is
    // always joined before this function returns.
    std::thread worker([&] {
        try {
            work();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    // Only this first wait decides the result. The loop below runs whether or not the work ended
    // in time.
    const bool inTime = ended.wait_for(limit) == std::future_status::ready;
    // The FIFO is released again every 100 ms because one release can come before the work reaches
    // its open. The loop ends only when the work itself has ended.
    while (ended.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        ReleaseFifo(fifo);
    worker.join();
    // get() rethrows after the join, so a late exception still reaches the caller after the result
    // has been decided.
    ended.get();  // what the work threw
    return inTime;
}

// The static vector is built once, on the first call, and the same reference is returned to every
// caller.
const std::vector<StrangeFile>& StrangeFiles() {
    const auto linkTo = [](const char* target) {
        // The captured pointer refers to a string literal, which has static storage, so the
        // returned lambda can outlive this call.
        return [target](const std::filesystem::path& path) {
            std::filesystem::create_symlink(target, path);
        };
    };
    static const std::vector<StrangeFile> files = {
        {"FIFO", [](const std::filesystem::path& path) { MakeFifo(path); }},
        {"folder",
         [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
        {"link to /dev/zero", linkTo("/dev/zero")},
        {"link to /dev/urandom", linkTo("/dev/urandom")},
        {"link to /dev/null", linkTo("/dev/null")},
        {"link to /dev/full", linkTo("/dev/full")},
        {"link to itself",
         [](const std::filesystem::path& path) {
             // The target is the link's own name, relative to its folder, so resolving the link
             // leads back to itself and fails with a loop error.
             std::filesystem::create_symlink(path.filename(), path);
         }},
    };
    return files;
}

namespace {

// What the process has mapped now, in bytes.
unsigned long long MappedBytes() {
    // The first field of /proc/self/statm is the total program size in pages. It stays 0 when the
    // file cannot be read, and then the cap becomes 1 GiB alone.
    unsigned long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    // For example, 50000 pages of 4096 bytes give 204800000 bytes.
    return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

std::optional<std::string> ResultInChildWithin(std::chrono::milliseconds limit,
                                               const std::function<std::string()>& work) {
    int channel[2];
    // O_CLOEXEC keeps the write end out of programs the child starts with exec. Without it, the
    // parent would not see end of file until those programs ended as well.
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the child's result";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        ADD_FAILURE() << "the child could not be started";
        return std::nullopt;
    }
    if (child == 0) {
        // A group of its own: the programs it starts end with it.
        ::setpgid(0, 0);
        ::close(channel[0]);
        // The soft limit is the current mapping plus 1073741824 bytes, and the hard limit stays
        // unlimited. An allocation past the cap that throws ends the child with status 2.
        const rlimit memory{MappedBytes() + (1ULL << 30), RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &memory);
        std::string result;
        try {
            // A throw exits with 2 and a failed write with 3. The parent treats every non-zero
            // status alike and returns nullopt.
            result = work();
        } catch (...) {
            ::_exit(2);
        }
        // write may take only part of the buffer, so the loop advances by what each call took
        // until the whole result is sent.
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(channel[1], result.data() + done, result.size() - done);
            if (n <= 0)
                ::_exit(3);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::setpgid(child, child);  // also here: the child may not have come to it yet
    ::close(channel[1]);
    // The deadline is fixed once, so time spent between reads counts against the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string result;
    bool ended = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The remainder is truncated to whole milliseconds, so less than 1 ms left ends the loop.
        if (left.count() <= 0)
            break;
        pollfd ready{channel[0], POLLIN, 0};
        // A timeout (0) or an interrupted poll (-1) goes back to the deadline check rather than
        // reading.
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char piece[4096];
        const ssize_t n = ::read(channel[0], piece, sizeof piece);
        // read returns 0 only once no write end is open. The parent closed its own copy above, so
        // this 0 comes from the child's side.
        if (n <= 0) {
            ended = true;  // the child closed its end: it is ending
            break;
        }
        result.append(piece, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    // The negative id signals the whole process group the child was put into, so the programs it
    // started die with it.
    if (!ended)
        ::kill(-child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A result counts only when the pipe closed before the deadline and the child exited normally
    // with status 0.
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

}  // namespace testing_support
