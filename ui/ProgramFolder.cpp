#include "app/ProgramFolder.h"

#include "app/RegistryText.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"

namespace app {

namespace {

constexpr const char* kAppPathsKey =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Wdo.exe";

std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

}  // namespace

std::string InstalledProgramFolder() {
    std::string folder;
    if (ReadRegistryString(kAppPathsKey, "Path", &folder) && !folder.empty())
        return WithoutTrailingSeparator(folder);
    return WithoutTrailingSeparator(winsys::AppPath());
}

std::string InstalledProgramFile(const std::string& name) {
    return InstalledProgramFolder() + "\\" + name;
}

std::filesystem::path InstalledProgramHostPath(const std::string& name) {
    const std::string folder = InstalledProgramFolder();
    if (!folder.empty() && folder.front() == '/')
        return std::filesystem::path(folder) / name;
    return winsys::ResolvePath(folder + "\\" + name);
}

}  // namespace app
