#pragma once
// Helpers shared by the tests of the Netscape/Mozilla settings: Netscape profiles set up on
// a fresh machine, prefs.js files, and an answer to the missing-file warning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/frmNetscape.h"
#include "platform/Collection.h"
#include "tests/browsers/BrowserTestSupport.h"
#include "tests/browsers/RegistryDatWriter.h"
#include "tests/common/TestMachine.h"

namespace ns_test {

// Answers the missing-file warning and records what it showed.
class ScriptedWarning : public browsers::INetscapeWarningView {
public:
    struct Shown {
        std::string caption;
        std::string message;
        std::string checkBox;
        std::string toolTip;
        std::string button;
        bool checkedAtStart = false;
    };

    // Tick the box (or not), then press OK (or close the dialog another way).
    ScriptedWarning(bool tick = false, bool pressOk = true) : tick_(tick), pressOk_(pressOk) {}

    void ShowModal(browsers::frmNetscape& form) override;
    int Count() const { return static_cast<int>(shown_.size()); }
    const std::vector<Shown>& ShownDialogs() const { return shown_; }

private:
    bool tick_;
    bool pressOk_;
    std::vector<Shown> shown_;
};

using browser_test::ImportReg;
using browser_test::LogTexts;

// Registers Netscape in `version` ("4.79", "7.1") as the version detection finds it.
void InstallNetscape(const std::string& version);

// A prefs.js text: the lines, each ended by CR LF.
std::string PrefsText(const std::vector<std::string>& lines);

// A file of the machine, by its Windows path.
void WriteMachineFile(const std::string& windowsPath, const std::string& contents);
std::string ReadMachineFile(const std::string& windowsPath);

// The machine-wide Netscape 4.x user with its profile folder.
void SetMachineUser(const std::string& user, const std::string& dirRoot);

// The Windows user's Netscape 4.x current user ("biff").
void SetBiffCurrentUser(const std::string& user);
// A biff user whose default server keeps its mail state at `popstatePath` (no value when
// empty).
void AddBiffUser(const std::string& user, const std::string& popstatePath);
void SetInstallDirectory(const std::string& folder);

// The application-data folder of the machine's user.
std::string AppData();
// Writes registry.dat into the Mozilla folder with the given keys below a Profiles key
// (and `profileEntries` as that key's own entries).
void WriteMozillaRegistry(const std::vector<testing_support::RegDatKey>& profiles,
                          const std::vector<testing_support::RegDatEntry>& profileEntries = {});
// A Mozilla profile folder with a salted sub-folder holding prefs.js; returns the path of
// that prefs.js.
std::string AddSaltedProfile(const std::string& name, const std::string& prefs);

// The items of a list, in order.
std::vector<std::string> Items(const platform::Collection* list);

}  // namespace ns_test
