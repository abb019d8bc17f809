// The runs of Wdo a person waits for, as whole processes in wall-clock time, against a bare Qt
// program that only shows an empty window (offscreen), all in one run:
//   - the hidden start (`Wdo /hidden`) and the window's start, each against the bare start
//     (aim: at most 1.5 times);
//   - opening a profile (`Wdo /load P /hidden`) against the hidden start (aim: 1.2 times),
//     and opening and applying it (`Wdo /load P /apply /hidden`, aim: 1.5 times).
// The cases run in turns, a round at a time, in an order shuffled anew for each round; each
// case's median makes the ratios. Each Wdo case has a machine of its own, started once before
// it is measured (the first start on a machine also installs the program).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"

extern char** environ;

namespace {

// One start can take a quarter longer than the next on a shared machine; the median of
// fifteen moves far less.
constexpr int kRepetitions = 15;

// Runs the program to its end; false when it could not be started or failed.
bool RunToEnd(const std::vector<std::string>& command,
              const std::vector<std::string>& environment) {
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
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A machine for one case, with the example profile in its program folder, opened without
// applying itself (the case says whether to apply).
struct CaseMachine {
    explicit CaseMachine(const std::string& templateName) : machine(templateName) {
        std::ifstream in(std::string(WENDARO_EXAMPLES) + "/office.wdo", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string profile = text.str();
        const auto autoApply = profile.find("AutoApply=1");
        if (autoApply != std::string::npos)
            profile.replace(autoApply, 11, "AutoApply=0");
        std::ofstream(Profile(), std::ios::binary) << profile;
    }
    std::vector<std::string> Environment() {
        return {"QT_QPA_PLATFORM=offscreen", "WENDARO_MACHINE=" + machine.Get().Folder().string(),
                "WENDARO_PROGRAM_DIR=" + machine.ProgramDir().string()};
    }
    std::string Profile() const { return (machine.ProgramDir() / "office.wdo").string(); }

    testing_support::TestMachine machine;
};

// One machine per case for the whole run, started once before the case is measured.
CaseMachine& MachineFor(const std::string& name, const std::string& templateName) {
    static std::map<std::string, std::unique_ptr<CaseMachine>> machines;
    auto& machine = machines[name];
    if (!machine) {
        machine = std::make_unique<CaseMachine>(templateName);
        (void)RunToEnd({WDO_PATH, "/hidden"}, machine->Environment());
    }
    return *machine;
}

struct Case {
    std::string name;
    std::vector<std::string> command;
    std::vector<std::string> environment;
    std::vector<double> milliseconds;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

// wendaro-bench-startup [ROUNDS]: each round runs every case once, so that a change of the
// machine's load meets all cases alike.
int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRepetitions;
    std::vector<Case> cases;
    cases.push_back({"bare Qt start", {BARE_QT_PATH}, {"QT_QPA_PLATFORM=offscreen"}, {}});
    {
        CaseMachine& m = MachineFor("hidden", "xp");
        cases.push_back({"Wdo /hidden", {WDO_PATH, "/hidden"}, m.Environment(), {}});
    }
    for (const char* templateName : {"xp", "98"}) {
        CaseMachine& m = MachineFor(std::string("window-") + templateName, templateName);
        cases.push_back(
            {std::string("Wdo (window, ") + templateName + ")", {WDO_PATH}, m.Environment(), {}});
    }
    {
        CaseMachine& m = MachineFor("open", "xp");
        cases.push_back({"Wdo /load P /hidden",
                         {WDO_PATH, "/load", m.Profile(), "/hidden"},
                         m.Environment(),
                         {}});
    }
    {
        CaseMachine& m = MachineFor("apply", "xp");
        cases.push_back({"Wdo /load P /apply /hidden",
                         {WDO_PATH, "/load", m.Profile(), "/apply", "/hidden"},
                         m.Environment(),
                         {}});
    }
    // A start is slower right after some others (this machine shows it after the bare start),
    // so each round runs the cases in an order of its own: no case always follows the same one.
    std::vector<std::size_t> order(cases.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::mt19937 shuffle(20261215);
    for (int round = 0; round < rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const std::size_t index : order) {
            Case& c = cases[index];
            const auto start = std::chrono::steady_clock::now();
            if (!RunToEnd(c.command, c.environment)) {
                std::fprintf(stderr, "%s did not run to a clean end\n", c.name.c_str());
                return 1;
            }
            c.milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }

    std::printf("Medians of %d rounds (wall-clock, whole processes, offscreen):\n", rounds);
    std::map<std::string, double> medians;
    for (const Case& c : cases) {
        medians[c.name] = Median(c.milliseconds);
        const auto [low, high] = std::minmax_element(c.milliseconds.begin(), c.milliseconds.end());
        std::printf("  %-30s %8.1f ms  (%.1f to %.1f)\n", c.name.c_str(), medians[c.name], *low,
                    *high);
    }
    struct Ratio {
        const char* what;
        const char* measured;
        const char* yardstick;
        double aim;
    };
    const Ratio ratios[] = {
        {"hidden start / bare Qt start", "Wdo /hidden", "bare Qt start", 1.5},
        {"window start (XP) / bare Qt start", "Wdo (window, xp)", "bare Qt start", 1.5},
        {"window start (98) / bare Qt start", "Wdo (window, 98)", "bare Qt start", 1.5},
        {"open / hidden start", "Wdo /load P /hidden", "Wdo /hidden", 1.2},
        {"open and apply / hidden start", "Wdo /load P /apply /hidden", "Wdo /hidden", 1.5},
    };
    std::printf("Ratios of the medians (aim in brackets):\n");
    for (const Ratio& ratio : ratios) {
        const double value = medians[ratio.measured] / medians[ratio.yardstick];
        std::printf("  %-36s %5.2f  (%.1f)%s\n", ratio.what, value, ratio.aim,
                    value <= ratio.aim ? "" : "  over the aim");
    }
    return 0;
}
