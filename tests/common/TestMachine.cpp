/*
 * Gives each test its own temporary folders, an emulated machine, a scripted message box, a TMPDIR
 * that points nowhere, and whole-file read and write helpers. A TestMachine's two TempDir members
 * are created before its constructor body makes the machine in one folder and points the program
 * path at the other. The destructor clears the path and releases the machine first; the members'
 * folders are removed afterwards, so a folder is never deleted while the machine still uses it.
 * ScriptedMessageBox and NoTemporaryFolder install a replacement on construction and restore the
 * previous one on destruction, so nested instances must end in reverse order.
 */
#include "tests/common/TestMachine.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "winsys/Application.h"
#include "winsys/FileSystem.h"

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // The counter is shared by all threads. Together with the process id and a random number it
    // keeps names apart, and the loop retries only when create_directory reports the name already
    // exists.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (;;) {
        std::ostringstream name;
        name << "wendaro-test-" << ::getpid() << "-" << counter++ << "-" << rd();
        fs::path candidate = fs::temp_directory_path() / name.str();
        // create_directory returns false for an existing folder and throws on any other failure,
        // so the loop cannot spin on a folder that can never be created.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ec);
}

TestMachine::TestMachine(const std::string& templateName) {
    fs::path folder = machineDir_.Path() / "machine";
    scoped_ =
        std::make_unique<winsys::ScopedMachine>(winsys::Machine::Create(folder, templateName));
    // The program folder becomes AppPath for the test, so DEBUG.LOG and language files land in it.
    winsys::SetAppPath(programDir_.Path().string());
}

TestMachine::~TestMachine() {
    // The path is cleared before the machine is released, so code running after the test does not
    // write into a removed folder.
    winsys::SetAppPath("");
    scoped_.reset();
}

fs::path TestMachine::HostPath(const std::string& windowsPath) const {
    return winsys::ResolvePath(windowsPath);
}

std::vector<winsys::JournalEntry> TestMachine::JournalEntries(const std::string& event) {
    std::vector<winsys::JournalEntry> found;
    // Entries are kept in the order ReadJournal gives them, filtered by exact event name.
    for (auto& entry : winsys::ReadJournal(Get())) {
        if (entry.event == event) {
            found.push_back(entry);
        }
    }
    return found;
}

std::vector<std::string> TestMachine::LogLines() const {
    std::vector<std::string> lines;
    // Binary mode keeps the carriage returns, which are stripped one per line below. A missing log
    // gives an empty vector.
    std::ifstream in(programDir_.Path() / "DEBUG.LOG", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The service that was installed before is kept, so the destructor can put it back.
ScriptedMessageBox::ScriptedMessageBox() : previous_(platform::SetMessageBoxService(this)) {}

ScriptedMessageBox::~ScriptedMessageBox() {
    platform::SetMessageBoxService(previous_);
}

int ScriptedMessageBox::Show(const std::string& prompt, int buttons, const std::string& title) {
    // Every box is recorded before it is answered, including boxes answered by default.
    shown_.push_back({prompt, buttons, title});
    if (answers_.empty()) {
        // With the script used up, the default answer for the given buttons is returned.
        return platform::DefaultAnswer(buttons);
    }
    int answer = answers_.front();
    answers_.erase(answers_.begin());
    return answer;
}

NoTemporaryFolder::NoTemporaryFolder() {
    // The old value is kept only when TMPDIR was set, so the destructor can tell whether to
    // restore it or unset it.
    if (const char* old = std::getenv("TMPDIR"))
        previous_ = old;
    ::setenv("TMPDIR", (dir_.Path() / "missing").c_str(), 1);
}

NoTemporaryFolder::~NoTemporaryFolder() {
    if (previous_)
        ::setenv("TMPDIR", previous_->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    // When the file cannot be opened, nothing is copied and the result is empty.
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& file, const std::string& contents) {
    // Missing parent folders are created first, and an existing file is truncated.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
}

}  // namespace testing_support
