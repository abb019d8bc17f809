#include "fuzz/FuzzMachine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/MessageBox.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Machine.h"

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

class SilentMessageBox : public platform::IMessageBox {
public:
    int Show(const std::string&, int buttons, const std::string&) override {
        return platform::DefaultAnswer(buttons);
    }
};

struct State {
    fs::path root;
    fs::path programDir;
    std::unique_ptr<winsys::ScopedMachine> machine;
    SilentMessageBox boxes;

    ~State() {
        machine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

State* gState = nullptr;

// A folder in memory where the host has one: every input rewrites files of the machine, and
// on a disk each rewrite waits for the disk.
fs::path MemoryFolder() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return fs::temp_directory_path();
}

void Cleanup() {
    delete gState;
    gState = nullptr;
}

// The journal grows with every input that changes the machine; in memory it must not grow
// without end.
void KeepJournalSmall() {
    constexpr std::uintmax_t kLimit = 1024 * 1024;
    // Named once: every input asks.
    static const fs::path journal = gState->root / "machine" / "journal.log";
    std::error_code ec;
    if (fs::file_size(journal, ec) > kLimit && !ec) {
        fs::resize_file(journal, 0, ec);
    }
}

}  // namespace

void UseMachine(const std::string& templateName) {
    if (gState != nullptr) {
        KeepJournalSmall();
        return;
    }
    gState = new State;
    gState->root = MemoryFolder() / ("wendaro-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(gState->root);
    gState->programDir = gState->root / "program";
    fs::create_directories(gState->programDir);
    // Every value a part reads writes a line: kept, the lines would fill the memory. With a
    // folder in the log's place each line's open fails at once and the line is dropped, as
    // the log drops any line it cannot write; a link to /dev/null cost an open, a write and a
    // close for each of some dozens of lines an input.
    fs::create_directory(gState->programDir / "DEBUG.LOG");
    gState->machine = std::make_unique<winsys::ScopedMachine>(
        winsys::Machine::Create(gState->root / "machine", templateName));
    winsys::SetAppPath(gState->programDir.string());
    platform::SetMessageBoxService(&gState->boxes);
    std::atexit(Cleanup);
}

InputScope::~InputScope() {
    // What the first input kept stays (files every input reads, the machine's files.ini
    // among them, are then compared and not parsed again); what a later input kept goes.
    // The first input's allocations count the machine's own anyway.
    static const std::uint64_t firstInput = winsys::ini::ParsedFilesMark();
    winsys::ini::ForgetParsedFilesSince(firstInput);
}

const fs::path& ProgramDir() {
    return gState->programDir;
}

void WriteMachineFile(const std::string& windowsPath, const std::string& contents) {
    KeepJournalSmall();
    // Every input writes the same file: its folders are made once, and the input goes in with
    // one write, without a stream's buffer.
    thread_local std::string lastPath;
    thread_local std::string host;
    if (windowsPath != lastPath || host.empty()) {
        host = winsys::ResolveHostPath(windowsPath);
        fs::create_directories(fs::path(host).parent_path());
        lastPath = windowsPath;
    }
    const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace fuzzing
