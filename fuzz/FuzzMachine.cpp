#include "fuzz/FuzzMachine.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/MessageBox.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"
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
    const fs::path journal = gState->root / "machine" / "journal.log";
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
    // Every value a part reads writes a line: kept, the lines would fill the memory.
    fs::create_symlink("/dev/null", gState->programDir / "DEBUG.LOG");
    gState->machine = std::make_unique<winsys::ScopedMachine>(
        winsys::Machine::Create(gState->root / "machine", templateName));
    winsys::SetAppPath(gState->programDir.string());
    platform::SetMessageBoxService(&gState->boxes);
    std::atexit(Cleanup);
}

const fs::path& ProgramDir() {
    return gState->programDir;
}

void WriteMachineFile(const std::string& windowsPath, const std::string& contents) {
    KeepJournalSmall();
    const fs::path host = winsys::ResolvePath(windowsPath);
    fs::create_directories(host.parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << contents;
}

}  // namespace fuzzing
