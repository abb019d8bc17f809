/*
 * Runs test work in forked child processes, which report back only through their exit status.
 * RunInChildren forks one child per piece and waits for them in order;
 * ExpectKilledRewritesLeaveOldOrNew forks an endless rewriter, kills it once stat shows the file
 * changing and checks what the file holds.
 */
#include "tests/common/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/common/TestMachine.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// A file that stat cannot find gets the default state (inode 0, size -1), so the file appearing or
// vanishing also counts as a change.
struct FileState {
    ino_t inode = 0;
    off_t size = -1;
    long long modified = 0;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return {};
    }
    // E.g. 5 s and 20 ns give 5000000020, so writes within one second still differ.
    return {st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

}  // namespace

void RunInChildren(const std::vector<std::function<bool()>>& work) {
    std::vector<pid_t> children;
    for (const auto& piece : work) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A thrown exception counts as failure; _exit runs no atexit handlers or static
            // destructors copied from the parent.
            bool ok = false;
            try {
                ok = piece();
            } catch (...) {
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "a writer did not end normally";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a writer saw a failed write";
    }
}

pid_t GoneProcess() {
    // Reaped at once, so the number names neither a running process nor a zombie.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    return gone;
}

void ExpectKilledRewritesLeaveOldOrNew(const fs::path& file,
                                       const std::function<void(int)>& rewrite,
                                       const std::vector<std::string>& valid, int rounds) {
    ASSERT_NE(std::find(valid.begin(), valid.end(), ReadFile(file)), valid.end())
        << "the file does not hold one of the texts before the first round";
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                rewrite(i);
            }
        }
        // The kill comes as soon as the file shows that it is being written (another file,
        // size or time), or a little later, so that it falls inside a rewrite.
        const FileState before = StateOf(file);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Busy-waits for a change, at most 2 s, so a writer that never touches the file is still
        // killed.
        while (StateOf(file) == before && std::chrono::steady_clock::now() < deadline) {
        }
        // Adds 0, 300 or 600 µs by round (round 4 waits 300 µs) to spread the kills over different
        // points of a rewrite.
        std::this_thread::sleep_for(std::chrono::microseconds((round % 3) * 300));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const std::string text = ReadFile(file);
        const auto found = std::find(valid.begin(), valid.end(), text);
        ASSERT_NE(found, valid.end()) << "round " << round << ": the file holds " << text.size()
                                      << " bytes, neither the old nor the new text";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
            if (entry.path() != file) {
                fs::remove_all(entry.path(), ec);
            }
        }
    }
}

std::string LargeLines(const std::string& prefix, const std::string& infix,
                       const std::string& suffix, std::size_t bytes) {
    std::string text;
    const std::string filler(4000, 'x');
    // With empty prefix, infix and suffix each line is 4003 bytes, so bytes = 10000 gives three
    // lines (12009 bytes); bytes = 0 gives an empty text.
    for (int n = 0; text.size() < bytes; ++n) {
        text += prefix + std::to_string(n) + infix + filler + suffix + "\r\n";
    }
    return text;
}

}  // namespace testing_support
