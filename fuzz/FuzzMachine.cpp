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

void Cleanup() {
    delete gState;
    gState = nullptr;
}

}  // namespace

void UseMachine(const std::string& templateName) {
    if (gState != nullptr) {
        return;
    }
    gState = new State;
    gState->root = fs::temp_directory_path() / ("wendaro-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(gState->root);
    gState->programDir = gState->root / "program";
    fs::create_directories(gState->programDir);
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
    const fs::path host = winsys::ResolvePath(windowsPath);
    fs::create_directories(host.parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << contents;
}

}  // namespace fuzzing
