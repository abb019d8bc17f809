#pragma once
// One main window on a fresh machine, loaded as the program loads it but not shown, with
// scripted answers for its message boxes and dialogs. Tests of every part of the window
// start from here:
//
//   app_testing::MainWindowHarness harness("98");
//   harness.Boxes().Answer(platform::vbNo);      // answers queued before the start
//   ASSERT_TRUE(harness.Start());                 // Form_Load, as the program runs it
//   app::frmMain& window = harness.Window();
//
// The harness owns the machine, the scripted services and the window; the window goes
// first when the harness ends.

#include <QString>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/IAddIn.h"
#include "app/frmMain.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/NetscapeWarningDialog.h"

namespace app_testing {

class MainWindowHarness {
public:
    explicit MainWindowHarness(const std::string& templateName = "xp");
    ~MainWindowHarness();
    MainWindowHarness(const MainWindowHarness&) = delete;
    MainWindowHarness& operator=(const MainWindowHarness&) = delete;

    testing_support::TestMachine& Machine() { return machine_; }
    testing_support::ScriptedMessageBox& Boxes() { return boxes_; }
    gui_testing::ScriptedDialogRunner& Dialogs() { return dialogs_; }

    // Makes the window and runs its load step with `commandLine`; Form_Load's result.
    bool Start(const std::string& commandLine = {});
    // Only after Start.
    app::frmMain& Window() { return *window_; }
    bool HasWindow() const { return window_ != nullptr; }
    // Asks the window to close, as the close box does; true when it closed.
    bool Close();
    // Lets the window go (as when the program ends), so a test can start another.
    void Destroy() { window_.reset(); }

    // Texts of the message boxes shown so far, in order.
    std::vector<std::string> Prompts() const;

    // Writes a value into the settings store (\HKEY_LOCAL_MACHINE\Software\Wendaro).
    void SaveSetting(const std::string& section, const std::string& key, const std::string& value);
    // A host path for a new file of the test's machine.
    std::string HostFile(const std::string& name) const;

private:
    testing_support::TestMachine machine_;
    testing_support::ScriptedMessageBox boxes_;
    gui_testing::ScriptedDialogRunner dialogs_;
    // The missing preference-file warning comes as the program shows it: a dialog.
    ui::ScopedNetscapeWarningView netscapeWarning_;
    std::unique_ptr<app::frmMain> window_;
};

// An add-in that records every call and fails where it is told to (raising RaisedError).
class FakeAddIn : public app::IAddIn {
public:
    explicit FakeAddIn(std::string name, std::vector<std::string>* journal = nullptr)
        : name_(std::move(name)), journal_(journal != nullptr ? journal : &own_) {}

    std::string Name() const override { return name_; }
    void Initialize(const std::string& options) override;
    void ApplySettings() override;
    bool Restart() const override;
    void LoadSettings(const std::string& file) override;
    void SaveSettings(const std::string& file) override;

    // Calls as "name:Operation(argument)", shared between add-ins given the same journal.
    const std::vector<std::string>& Calls() const { return *journal_; }
    bool answerRestart = false;
    bool failApply = false;
    bool failLoad = false;
    bool failSave = false;
    // Written by SaveSettings into [<name>] Value; read back by LoadSettings.
    std::string value = "saved";
    std::string loadedValue;

private:
    void Record(const std::string& call) const { journal_->push_back(name_ + ":" + call); }

    std::string name_;
    std::vector<std::string> own_;
    std::vector<std::string>* journal_;
};

// Saves a profile of the running machine at `path` (a path of the machine) and then writes
// each (section, key, value) into it.
void MakeProfile(const std::string& path,
                 const std::vector<std::tuple<const char*, const char*, const char*>>& edits = {});

// The language file shipped with the program (German).
std::filesystem::path BundledLanguageFile();

// The visible state of a control a person would look at.
bool IsShown(const QObject* object);

// The captions a form shows, by where they stand ("frmOptions/fraFrame(2)/chkOption(4)" and
// " title", " tab 2", " tip", " shortcut" for what is not the control's own text): window
// titles, menus with the shortcuts shown beside their items, the toolbar's tool tips, tabs,
// frames, labels and buttons. Text boxes and lists hold values, not captions.
using Captions = std::map<std::string, std::string>;
Captions CaptionsOf(QWidget* form);

}  // namespace app_testing
