/*
 * Looks up the App Paths key of wdo.exe through the registry wrapper with its errors suppressed.
 * An entry whose default value names an existing file is kept. Otherwise the key is created and
 * the program's path and folder are written, and the outcome is logged.
 */
#include "app/Installation.h"

#include <filesystem>

#include "platform/clsEasyRegistry.h"
#include "platform/modLogging.h"
#include "winsys/FileSystem.h"

namespace app {

namespace {

constexpr const char* kAppPaths =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";
constexpr const char* kEntry = "wdo.exe";

}  // namespace

bool InstallIntoMachine(const std::string& programPath) {
    namespace fs = std::filesystem;
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd(std::string(kAppPaths) + "\\" + kEntry);
    // LastError 0 means the key could be entered. Otherwise the entry is missing and is written
    // below.
    if (registry.LastError() == 0) {
        const std::string registered = registry.ValueOf("").text;
        std::error_code error;
        // The registered path is resolved to a host path before the check. An empty value, a
        // missing file or an error from is_regular_file (which then answers false) all lead on to
        // rewriting the entry.
        if (!registered.empty() && fs::is_regular_file(winsys::ResolvePath(registered), error))
            return false;
    }
    registry.Cd(kAppPaths);
    // The key is made from the App Paths parent and then entered, so that both values land in it.
    registry.MakeKey(kEntry);
    registry.Cd(std::string(kAppPaths) + "\\" + kEntry);
    registry.ValueOf("", 0, programPath);
    // Path is the folder of programPath: "/opt/wdo/Wdo" gives "/opt/wdo".
    registry.ValueOf("Path", 0, fs::path(programPath).parent_path().string());
    // A nonzero LastError after the writes is logged as a warning with its number and reported as
    // false.
    if (registry.LastError() != 0) {
        platform::modLogging::LogMessage(
            "Installation - the App Paths entry of wdo.exe could not be written (" +
                std::to_string(registry.LastError()) + ")",
            platform::modLogging::LOG_WARNING);
        return false;
    }
    platform::modLogging::LogMessage("Installation - registered " + programPath + " as wdo.exe",
                                     platform::modLogging::LOG_INFORMATION);
    return true;
}

}  // namespace app
