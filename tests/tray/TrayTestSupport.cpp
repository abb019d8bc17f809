/*
 * Helpers for the tray tests. RecordingStarter puts itself in place through tray::SetStarter for
 * as long as it lives, records each start request and answers with taskId. The free functions set
 * up the registry values and files that the tray reads: the App Paths entry, an installed main
 * program and the Recent\File1.. list under the Wendaro settings.
 */
#include "tests/tray/TrayTestSupport.h"

#include "platform/clsEasyRegistry.h"
#include "platform/modUtilities.h"

namespace tray_testing {

// SetStarter returns the starter it displaces, and the destructor puts that one back, so nested
// recorders restore correctly only when destroyed in reverse order of creation.
RecordingStarter::RecordingStarter() : previous_(tray::SetStarter(this)) {}

RecordingStarter::~RecordingStarter() {
    tray::SetStarter(previous_);
}

long RecordingStarter::Start(const std::string& commandLine, int windowStyle) {
    calls_.push_back({commandLine, windowStyle});
    return taskId;
}

void RegisterAppPath(const std::string& path) {
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths");
    // The wdo.exe key is made under App Paths first, so the Cd into kAppPathsKey, which names that
    // same key, finds it.
    registry.MakeKey("wdo.exe");
    registry.Cd(kAppPathsKey);
    // An empty value name writes the key's default value.
    registry.ValueOf("", platform::kRegTypeString, std::string(path));
}

void InstallMainProgram(testing_support::TestMachine& machine) {
    testing_support::WriteFile(machine.HostPath(kInstalledMain), "main program");
}

void SetRecentFiles(testing_support::TestMachine& machine, const std::vector<std::string>& paths,
                    bool create) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SaveSetting("Recent", "File" + std::to_string(i + 1), paths[i]);
        if (create) {
            testing_support::WriteFile(machine.HostPath(paths[i]), "[Enabled Sections]\r\n");
        }
    }
    // Deleting File(n+1) ends the list after the last path written: two paths write File1 and
    // File2 and delete File3, so an entry from a longer earlier list does not show through.
    platform::modUtilities::DeleteRegSetting("Wendaro", "Recent",
                                             "File" + std::to_string(paths.size() + 1));
}

void SaveSetting(const std::string& section, const std::string& name, const std::string& value) {
    (void)platform::modUtilities::SaveRegSetting("Wendaro", section, name, value);
}

}  // namespace tray_testing
