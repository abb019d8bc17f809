#include "winsys/Application.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "winsys/Text.h"

namespace winsys {

namespace {

std::mutex gMutex;
std::string gAppPath;
std::string gTitle = "Wendaro";
std::function<LocalTime()> gClock;

std::string CurrentHostFolder() {
    std::error_code ec;
    return std::filesystem::current_path(ec).native();
}

// The running file's folder, looked up once: a program's file stays where it started, and
// the trace asks for the folder at every line.
std::string ExecutableFolder() {
    static const std::string folder = [] {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : AnsiFromHostPath(exe.parent_path().native());
    }();
    if (!folder.empty()) {
        return folder;
    }
    return AnsiFromHostPath(CurrentHostFolder());
}

}  // namespace

std::string AppPath() {
    std::lock_guard lock(gMutex);
    if (!gAppPath.empty()) {
        return gAppPath;
    }
    if (const char* env = std::getenv("WENDARO_PROGRAM_DIR"); env && *env) {
        // Made absolute: the machine's file calls take a relative path as one of its own.
        std::string path =
            AnsiFromHostPath(env[0] == '/' ? std::string(env) : CurrentHostFolder() + "/" + env);
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        return path;
    }
    return ExecutableFolder();
}

void SetAppPath(const std::string& folder) {
    std::lock_guard lock(gMutex);
    gAppPath = folder;
    while (gAppPath.size() > 1 && gAppPath.back() == '/') {
        gAppPath.pop_back();
    }
}

std::string AppTitle() {
    std::lock_guard lock(gMutex);
    return gTitle;
}

void SetAppTitle(const std::string& title) {
    std::lock_guard lock(gMutex);
    gTitle = title;
}

int AppMajor() {
    return WENDARO_VERSION_MAJOR;
}
int AppMinor() {
    return WENDARO_VERSION_MINOR;
}
int AppRevision() {
    return WENDARO_VERSION_REVISION;
}

// A thread keeps its id, and every trace line asks for it: asked of the system once per
// thread. A forked child's thread has an id of its own, so the child forgets the parent's.
thread_local std::uint32_t tThreadID = 0;

std::uint32_t AppThreadID() {
    static const bool forgetOnFork = [] {
        return ::pthread_atfork(nullptr, nullptr, [] { tThreadID = 0; }) == 0;
    }();
    if (tThreadID == 0 || !forgetOnFork) {
        tThreadID = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    }
    return tThreadID;
}

LocalTime Now() {
    {
        std::lock_guard lock(gMutex);
        if (gClock) {
            return gClock();
        }
    }
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

void SetClockForTesting(std::function<LocalTime()> clock) {
    std::lock_guard lock(gMutex);
    gClock = std::move(clock);
}

}  // namespace winsys
