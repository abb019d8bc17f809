#pragma once
// The real Wdo executable started as a process on a test's machine, without a display, as
// a service, a terminal or the tray program's Quick Apply at a locked screen would start it:
// message boxes go to standard error and every question takes its default answer.

#include <QProcess>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"

namespace app_testing {

struct ProcessRun {
    bool ended = false;  // the program ended by itself within the wait
    int status = -1;     // its exit status (-1 when it crashed or did not end)
    std::string errors;  // what it wrote to standard error
};

// Starts build/app/Wdo with the arguments on `machine` (its program folder as the program's
// folder), in `workDir` when one is given, and fails the test when it does not start. The
// process is killed when it is destroyed still running, so none outlives the test.
std::unique_ptr<QProcess> StartWdo(testing_support::TestMachine& machine,
                                   const std::vector<std::string>& arguments,
                                   const std::filesystem::path& workDir = {});

// Runs build/app/Wdo with the arguments on `machine` (its program folder as the program's
// folder), in `workDir` when one is given; a run that does not end within `waitMs` is
// killed.
ProcessRun RunWdo(testing_support::TestMachine& machine, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workDir = {}, int waitMs = 30000);

// Runs build/app/Wdo with the arguments on the machine in `machineFolder`, which this process
// need not hold open, with `programDir` as the program's folder.
ProcessRun RunWdoOn(const std::filesystem::path& machineFolder,
                    const std::filesystem::path& programDir,
                    const std::vector<std::string>& arguments, int waitMs = 30000);

}  // namespace app_testing
