#include "tests/common/SpecialFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace testing_support {

void MakeFifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void ReleaseFifo(const std::filesystem::path& path) {
    // A writer that comes and goes: waiting readers open, then read the end of the stream.
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        ::close(writer);
}

bool EndsWithin(std::chrono::milliseconds limit, const std::filesystem::path& fifo,
                const std::function<void()>& work) {
    std::promise<void> done;
    std::future<void> ended = done.get_future();
    std::thread worker([&] {
        try {
            work();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    const bool inTime = ended.wait_for(limit) == std::future_status::ready;
    while (ended.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        ReleaseFifo(fifo);
    worker.join();
    ended.get();  // what the work threw
    return inTime;
}

}  // namespace testing_support
