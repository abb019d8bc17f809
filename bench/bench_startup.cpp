// The start of Wdo, as a person starting it waits for it: a new process that builds and
// fills its main window from the running system (offscreen, where it then closes), against
// a bare Qt program that only shows an empty window. Both are whole process runs, measured
// in wall-clock time. Aim: Wdo within 1.5 times the bare start plus 50 ms.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"

extern char** environ;

namespace {

// Runs the program to its end; false when it could not be started or failed.
bool RunToEnd(const char* program, const std::vector<std::string>& environment) {
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            variable.rfind("QT_QPA_PLATFORM=", 0) != 0)
            variables.push_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, const char* program, const std::vector<std::string>& env) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!RunToEnd(program, env)) {
            state.SkipWithError("the program did not run to a clean end");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BareQtStart(benchmark::State& state) {
    Measure(state, BARE_QT_PATH, {"QT_QPA_PLATFORM=offscreen"});
}
BENCHMARK(BareQtStart)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void WdoStart(benchmark::State& state, const char* templateName) {
    testing_support::TestMachine machine(templateName);
    Measure(state, WDO_PATH,
            {"QT_QPA_PLATFORM=offscreen", "WENDARO_MACHINE=" + machine.Get().Folder().string(),
             "WENDARO_PROGRAM_DIR=" + machine.ProgramDir().string()});
}
BENCHMARK_CAPTURE(WdoStart, xp, "xp")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(WdoStart, win98, "98")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
