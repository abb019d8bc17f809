#pragma once
// What the tray tests share: a starter that records the programs the tray would start, and
// the machine state the tray reads (the main program's places, the recent list).

#include <string>
#include <vector>

#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "tray/ProgramStarter.h"

namespace tray_testing {

// Records every start and answers with the next task id (0: the start failed).
class RecordingStarter : public tray::IProgramStarter {
public:
    struct Call {
        std::string commandLine;
        int windowStyle = 0;
    };
    RecordingStarter();
    ~RecordingStarter() override;
    RecordingStarter(const RecordingStarter&) = delete;
    RecordingStarter& operator=(const RecordingStarter&) = delete;

    long Start(const std::string& commandLine, int windowStyle) override;
    const std::vector<Call>& Calls() const { return calls_; }
    long taskId = 4242;

private:
    std::vector<Call> calls_;
    tray::IProgramStarter* previous_;
};

constexpr const char* kAppPathsKey =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wdo.exe";
constexpr const char* kInstalledMain = "C:\\Program Files\\Wendaro\\Wdo.exe";
// kInstalledMain as the first word of a command line: quoted, since it holds a blank.
constexpr const char* kInstalledMainStarted = "\"C:\\Program Files\\Wendaro\\Wdo.exe\"";

// The App Paths entry of the main program, with `path` as its default value.
void RegisterAppPath(const std::string& path);
// The main program as installed in Program Files (a file the machine has; no App Paths).
void InstallMainProgram(testing_support::TestMachine& machine);
// Writes the recent list Recent\File1.. as the main program does, and makes each a file of
// the machine when `create` is true.
void SetRecentFiles(testing_support::TestMachine& machine, const std::vector<std::string>& paths,
                    bool create = true);
using testing_support::Setting;
void SaveSetting(const std::string& section, const std::string& name, const std::string& value);

}  // namespace tray_testing
