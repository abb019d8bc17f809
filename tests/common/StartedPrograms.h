#pragma once
// Programs a test starts on its machine (winsys::StartProcess), ended with the test: when the
// guard goes out of scope, on every way out of the test (a failed assertion included), each
// program still running is killed and reaped, so no program outlives the test or keeps the
// test run's output open.

#include <string>
#include <vector>

#include "winsys/WinTypes.h"

namespace testing_support {

class StartedPrograms {
public:
    StartedPrograms() = default;
    ~StartedPrograms();
    StartedPrograms(const StartedPrograms&) = delete;
    StartedPrograms& operator=(const StartedPrograms&) = delete;

    // winsys::StartProcess; the process id (0 when nothing started), which the guard keeps.
    winsys::DWORD Start(const std::string& commandLine, int showCommand);
    // A program that the code under test started in this process (winsys::StartProcess):
    // kept like one the guard started.
    void TakeOver(winsys::DWORD processId);
    // A program that a started program started (its id from the journal): killed as well,
    // and awaited until it is gone.
    void Adopt(winsys::DWORD processId);
    // Kills one program now and waits for its end.
    void Kill(winsys::DWORD processId);

private:
    std::vector<winsys::DWORD> started_;
    std::vector<winsys::DWORD> adopted_;
};

}  // namespace testing_support
