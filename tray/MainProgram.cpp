#include "tray/MainProgram.h"

#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/clsEasyRegistry.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "tray/TrayTitle.h"
#include "winsys/Application.h"
#include "winsys/Folders.h"
#include "winsys/Text.h"

namespace tray {

namespace {

constexpr int kFileMissingMessage = 12;
constexpr int kPathQuoteMessage = 81;
constexpr int kPathBlankMessage = 82;

// The message that tells why a profile's path cannot be handed to the main program, 0 when
// it can.
int UnfitPathMessage(const std::string& profile) {
    if (profile.find('"') != std::string::npos) {
        return kPathQuoteMessage;
    }
    if (!profile.empty() && (profile.front() == ' ' || profile.back() == ' ')) {
        return kPathBlankMessage;
    }
    return 0;
}

// A file of exactly that name: one with wildcards is a pattern, and names no file (the main
// program refuses such a profile too).
bool FileFound(const std::string& path) {
    try {
        return platform::modUtilities::FileNamedExists(path);
    } catch (const platform::RaisedError&) {
        return false;
    }
}

}  // namespace

std::string FindMainProgram() {
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd(
        "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wdo.exe");
    if (registry.LastError() == 0) {
        const std::string path = registry.ValueOf("").text;
        // An empty entry names no program: the main program's own registration treats it
        // so as well, and the places below may still hold it.
        if (registry.LastError() == 0 && !path.empty()) {
            return path;
        }
    }
    // The program folder is a host folder here, whose separator is "/", and a program of
    // this host carries no extension: the build lays Wdo beside the tray program.
    const std::string own = winsys::AppPath();
    const std::string separator = !own.empty() && own[0] == '/' ? "/" : "\\";
    for (const char* name : {"Wdo.exe", "Wdo"}) {
        const std::string beside = own + separator + name;
        if (FileFound(beside)) {
            return beside;
        }
    }
    char windows[256] = {};
    const unsigned length = winsys::GetWindowsDirectoryA(windows, 255);
    const std::string windowsDir(windows, length < 255 ? length : 0);
    const std::size_t slash = windowsDir.find('\\');
    if (slash != std::string::npos) {
        const std::string programFiles =
            windowsDir.substr(0, slash + 1) + "Program Files\\Wendaro\\Wdo.exe";
        if (FileFound(programFiles)) {
            return programFiles;
        }
    }
    return "";
}

bool FitsCommandLine(const std::string& profile) {
    return UnfitPathMessage(profile) == 0;
}

std::string ProgramOnCommandLine(const std::string& mainPath) {
    // A value that begins with a quote was quoted where it was written.
    if ((!mainPath.empty() && mainPath.front() == '"') ||
        mainPath.find_first_of(" \t") == std::string::npos) {
        return mainPath;
    }
    // Unquoted, the machine would try "C:\Program" first, and any program there would run.
    return mainPath.find('"') == std::string::npos ? "\"" + mainPath + "\"" : "";
}

std::string OpenCommandLine(const std::string& mainPath) {
    return ProgramOnCommandLine(mainPath);
}

std::string OpenProfileCommandLine(const std::string& mainPath, const std::string& profile) {
    const std::string program = ProgramOnCommandLine(mainPath);
    if (program.empty() || !FitsCommandLine(profile)) {
        return "";
    }
    // The lone path opens only a name ending in ".wdo"; any other name goes with load, which
    // opens whatever it is given.
    const bool plain =
        profile.size() >= 4 &&
        winsys::EqualsNoCase(std::string_view(profile).substr(profile.size() - 4), ".wdo");
    return program + (plain ? " \"" : " /Load \"") + profile + "\"";
}

std::string QuickApplyCommandLine(const std::string& mainPath, const std::string& profile,
                                  ApplyEnding ending) {
    const std::string program = ProgramOnCommandLine(mainPath);
    if (program.empty() || !FitsCommandLine(profile)) {
        return "";
    }
    // Quoted as the association quotes it: the main program cuts its line at every "/"
    // outside quotes, and a host path holds "/" of its own.
    std::string line = program + " /Load \"" + profile + "\" /Apply /Hidden";
    if (ending == ApplyEnding::Reboot) {
        line += " /Reboot";
    } else if (ending == ApplyEnding::Shutdown) {
        line += " /Shutdown";
    }
    return line;
}

bool ProfileExists(const std::string& path) {
    return FileFound(path);
}

bool CheckProfileToStart(const std::string& path) {
    // Before the existence check, which takes a name with a double quote for no file at all.
    const int unfit = UnfitPathMessage(path);
    const int refusal = unfit != 0 ? unfit : !ProfileExists(path) ? kFileMissingMessage : 0;
    if (refusal == 0) {
        return true;
    }
    (void)platform::MsgBox(platform::modLocalization::GetMessageText(refusal, path),
                           platform::vbExclamation + platform::vbOKOnly, kTrayTitle);
    return false;
}

}  // namespace tray
