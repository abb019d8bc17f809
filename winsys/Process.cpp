/*
 * Starts a program from a Windows-style command line with posix_spawn and keeps its exit code for
 * later waits. ParseCommandLine finds the program through ExistingFile and splits off the argument
 * text. StartProcess checks that the program is executable, spawns it with the current machine's
 * environment and hands the pid to WaitInBackground. That detached thread reaps the child and
 * stores its exit code in the table from EndedTable, whose condition variable wakes
 * WaitForProcessEnd, so only processes started here can be waited for.
 */
#include "winsys/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "winsys/FileSystem.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/Text.h"
#include "winsys/WinUser.h"

extern char** environ;

namespace winsys {

namespace {

namespace fs = std::filesystem;

// Exit codes of the processes started here, filled by one waiting thread per process.
struct Ended {
    // Storing and checking both hold this mutex, and the wait takes its predicate under it, so a
    // code stored between a waiter's check and its sleep is never missed.
    std::mutex mutex;
    std::condition_variable changed;
    // Keyed by process id; each entry is written by that process's waiting thread and never erased
    // here, so waiting again for the same id returns the stored code at once.
    std::map<DWORD, int> exitCodes;
};

Ended& EndedTable() {
    static Ended table;
    return table;
}

fs::path ExistingFile(const std::string& candidate) {
    std::vector<std::string> names{candidate};
    const auto slash = candidate.find_last_of("\\/");
    const auto dot = candidate.find_last_of('.');
    // ".exe" is tried first only when the last dot is missing or lies in a directory part:
    // "C:\Tools\run" tries "C:\Tools\run.exe" and then "C:\Tools\run", "C:\a.b\run" gets the
    // ".exe" try too, and "run.com" is tried only as it stands.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        // Windows adds ".exe"; a program of this host may carry no extension at all.
        names.insert(names.begin(), candidate + ".exe");
    }
    for (const auto& name : names) {
        const fs::path host = ResolvePath(name);
        std::error_code ec;
        if (!host.empty() && fs::is_regular_file(host, ec)) {
            return host;
        }
    }
    return {};
}

struct Parsed {
    fs::path program;
    std::string arguments;
};

Parsed ParseCommandLine(const std::string& commandLine) {
    Parsed parsed;
    std::size_t end = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        const std::size_t close = commandLine.find('"', 1);
        end = close == std::string::npos ? commandLine.size() : close + 1;
        parsed.program = ExistingFile(
            commandLine.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else {
        std::size_t pos = 0;
        while (pos <= commandLine.size()) {
            std::size_t blank = commandLine.find(' ', pos);
            if (blank == std::string::npos) {
                blank = commandLine.size();
            }
            // A leading blank gives an empty prefix, which is skipped. For "C:\Program Files\X.exe
            // -q" the code tries "C:\Program" and then "C:\Program Files\X.exe", and the second
            // sets end at the blank that follows it.
            if (blank > 0) {
                parsed.program = ExistingFile(commandLine.substr(0, blank));
                if (!parsed.program.empty()) {
                    end = blank;
                    break;
                }
            }
            pos = blank + 1;
        }
    }
    // Arguments are kept only when a program was found: "X.exe   -q a" gives "-q a", with any
    // trailing blanks kept.
    if (!parsed.program.empty()) {
        std::size_t start = end;
        while (start < commandLine.size() &&
               (commandLine[start] == ' ' || commandLine[start] == '\t')) {
            ++start;
        }
        parsed.arguments = commandLine.substr(start);
    }
    return parsed;
}

// The environment of the new process: this one's, on the current machine.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        // 16 is the length of "WENDARO_MACHINE=". Any inherited setting is dropped, so exactly
        // one, naming the current machine's folder, reaches the child.
        if (std::strncmp(*entry, "WENDARO_MACHINE=", 16) != 0) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back("WENDARO_MACHINE=" + CurrentMachine().Folder().string());
    return variables;
}

void WaitInBackground(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child killed by a signal gets 128 plus the signal number, e.g. 137 for SIGKILL (9).
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        Ended& table = EndedTable();
        {
            std::lock_guard guard(table.mutex);
            table.exitCodes[static_cast<DWORD>(pid)] = code;
        }
        table.changed.notify_all();
    }).detach();
}

}  // namespace

DWORD StartProcess(const std::string& commandLine, int showCommand) {
    const Parsed parsed = ParseCommandLine(commandLine);
    LONG result = ERROR_SUCCESS;
    pid_t pid = 0;
    if (parsed.program.empty()) {
        result = ERROR_FILE_NOT_FOUND;
    } else if (::access(parsed.program.c_str(), X_OK) != 0) {
        result = ERROR_BAD_EXE_FORMAT;
    } else {
        const std::string program = parsed.program.string();
        // The host hands its programs UTF-8 arguments; the command line is 1252 text.
        std::string arguments = AnsiToUtf8(parsed.arguments);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        // The whole argument text goes to the child as one argv entry and is not split at blanks;
        // with no arguments argv holds only the program path.
        if (!arguments.empty()) {
            argv.push_back(arguments.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> variables = ChildEnvironment();
        std::vector<char*> envp;
        for (auto& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        // Any spawn failure is reported as ERROR_NOT_ENOUGH_MEMORY, and pid is reset so the
        // journal records 0.
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
            result = ERROR_NOT_ENOUGH_MEMORY;
            pid = 0;
        } else {
            WaitInBackground(pid);
        }
    }
    Journal("CreateProcess", {{"commandLine", commandLine},
                              {"program", AnsiFromHostPath(parsed.program.native())},
                              {"show", ShowCommandName(showCommand)},
                              {"result", std::to_string(result)},
                              {"pid", std::to_string(pid)}});
    if (result != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(result));
        return 0;
    }
    SetLastError(0);
    return static_cast<DWORD>(pid);
}

bool WaitForProcessEnd(DWORD processId, int timeoutMs, int* exitCode) {
    Ended& table = EndedTable();
    std::unique_lock lock(table.mutex);
    const auto ended = [&] { return table.exitCodes.count(processId) != 0; };
    // A negative timeout waits without limit. wait_for with a predicate returns the predicate's
    // value, so false means the id still had no entry when the time ran out.
    if (timeoutMs < 0) {
        table.changed.wait(lock, ended);
    } else if (!table.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended)) {
        return false;
    }
    if (exitCode != nullptr) {
        *exitCode = table.exitCodes[processId];
    }
    return true;
}

}  // namespace winsys
