#pragma once
// A fresh emulated machine for one test: made from a template in a temporary folder,
// current for the lifetime of the object, with the program folder (DEBUG.LOG, language
// files) in a temporary folder of its own. Both folders are removed afterwards.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"

namespace testing_support {

// A unique, empty temporary folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// While it lives, TMPDIR names a folder that does not exist: a step that needed a temporary
// file fails.
class NoTemporaryFolder {
public:
    NoTemporaryFolder();
    ~NoTemporaryFolder();
    NoTemporaryFolder(const NoTemporaryFolder&) = delete;
    NoTemporaryFolder& operator=(const NoTemporaryFolder&) = delete;

private:
    TempDir dir_;
    std::optional<std::string> previous_;
};

class TestMachine {
public:
    explicit TestMachine(const std::string& templateName = "xp");
    ~TestMachine();

    winsys::Machine& Get() { return scoped_->Get(); }
    winsys::Machine* operator->() { return &scoped_->Get(); }
    const std::filesystem::path& Folder() const { return machineDir_.Path(); }
    // The program folder that AppPath() gives during the test.
    const std::filesystem::path& ProgramDir() const { return programDir_.Path(); }
    // Host path of a Windows path on this machine.
    std::filesystem::path HostPath(const std::string& windowsPath) const;
    // The lines of DEBUG.LOG in the program folder (without line ends).
    std::vector<std::string> LogLines() const;
    // The machine's journal entries of one event, oldest first.
    std::vector<winsys::JournalEntry> JournalEntries(const std::string& event);

private:
    TempDir machineDir_;
    TempDir programDir_;
    std::unique_ptr<winsys::ScopedMachine> scoped_;
};

// Answers message boxes from a script and records what was shown.
class ScriptedMessageBox : public platform::IMessageBox {
public:
    struct Shown {
        std::string prompt;
        int buttons;
        std::string title;
    };

    ScriptedMessageBox();
    ~ScriptedMessageBox() override;
    // Answers given in order; when they run out, the default button is taken.
    void Answer(int answer) { answers_.push_back(answer); }
    int Show(const std::string& prompt, int buttons, const std::string& title) override;
    const std::vector<Shown>& ShownBoxes() const { return shown_; }

private:
    std::vector<int> answers_;
    std::vector<Shown> shown_;
    platform::IMessageBox* previous_;
};

// Reads a whole host file (empty when missing).
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& contents);

}  // namespace testing_support
