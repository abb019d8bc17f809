/*
 * Keeps the process ids of programs a test started, took over or adopted, and ends them with the
 * guard. Start and TakeOver record ids in started_. Kill, and the destructor, end those with a
 * signal and wait on them through winsys. Adopted ids are not this process's children, so the
 * destructor sends them SIGKILL and polls until they are gone.
 */
#include "tests/common/StartedPrograms.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "winsys/Process.h"

namespace testing_support {

StartedPrograms::~StartedPrograms() {
    // The loop iterates over a copy because Kill erases each id from started_ as it goes.
    for (const winsys::DWORD processId : std::vector<winsys::DWORD>(started_))
        Kill(processId);
    // Their parents are gone now, so whoever reaps orphans reaps them.
    for (const winsys::DWORD processId : adopted_) {
        // An adopted id is not this process's child, so it cannot be reaped here. The loop below
        // only polls until the process is gone.
        const auto pid = static_cast<pid_t>(processId);
        ::kill(pid, SIGKILL);
        // Signal 0 only tests whether the process still exists. The poll gives up after 1000
        // rounds of 10 ms, about 10 s.
        for (int wait = 0; wait < 1000 && ::kill(pid, 0) == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void StartedPrograms::TakeOver(winsys::DWORD processId) {
    // Id 0 means nothing was started, and it is never recorded.
    if (processId != 0)
        started_.push_back(processId);
}

void StartedPrograms::Adopt(winsys::DWORD processId) {
    if (processId != 0)
        adopted_.push_back(processId);
}

winsys::DWORD StartedPrograms::Start(const std::string& commandLine, int showCommand) {
    const winsys::DWORD processId = winsys::StartProcess(commandLine, showCommand);
    if (processId != 0)
        started_.push_back(processId);
    return processId;
}

void StartedPrograms::Kill(winsys::DWORD processId) {
    // Ids the guard does not hold are ignored, so killing the same program twice does nothing the
    // second time.
    if (std::find(started_.begin(), started_.end(), processId) == started_.end())
        return;
    // The machine's process table reaps the program; its end is awaited here.
    if (!winsys::WaitForProcessEnd(processId, 0)) {
        ::kill(static_cast<pid_t>(processId), SIGKILL);
        (void)winsys::WaitForProcessEnd(processId, -1);
    }
    // erase removes every copy of the id, including one recorded twice through Start and TakeOver.
    std::erase(started_, processId);
}

}  // namespace testing_support
