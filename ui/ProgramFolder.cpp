/*
 * Finds the folder the installed programs live in. It reads the Path value of the App Paths
 * registry entry and uses it when it can be read and is not empty, else the running program's own
 * folder. Trailing separators are stripped either way, and the two file helpers build on the
 * result.
 */
#include "ui/ProgramFolder.h"

#include "platform/clsEasyRegistry.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"

namespace ui {

namespace {

constexpr const char* kAppPathsKey =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Wdo.exe";

std::string WithoutTrailingSeparator(std::string folder) {
    // Stops at one character so a bare root such as "/" survives, while "C:\dir\\" becomes
    // "C:\dir".
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

}  // namespace

std::string InstalledProgramFolder() {
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd(kAppPathsKey);
    if (registry.LastError() == 0) {
        const std::string folder = registry.ValueOf("Path").text;
        if (registry.LastError() == 0 && !folder.empty())
            return WithoutTrailingSeparator(folder);
    }
    return WithoutTrailingSeparator(winsys::AppPath());
}

std::string InstalledProgramFile(const std::string& name) {
    return InstalledProgramFolder() + "\\" + name;
}

std::filesystem::path InstalledProgramHostPath(const std::string& name) {
    const std::string folder = InstalledProgramFolder();
    if (!folder.empty() && folder.front() == '/')
        return winsys::ResolvePath(folder + "/" + name);
    return winsys::ResolvePath(folder + "\\" + name);
}

}  // namespace ui
