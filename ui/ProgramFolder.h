#pragma once
// Where the installed programs live, as the machine knows them: the folder of the main
// program's App Paths entry, else the running program's folder. Both programs take their
// files from it (the options dialog the tray program and the manifests, each program its
// look). Files in it are reached through the machine's paths (a host folder works as well).

#include <filesystem>
#include <string>

namespace ui {

// The folder, without a trailing separator.
std::string InstalledProgramFolder();
// folder + "\" + name: the Windows form the registry entries keep.
std::string InstalledProgramFile(const std::string& name);
// The host path of a file in that folder.
std::filesystem::path InstalledProgramHostPath(const std::string& name);

}  // namespace ui
