/*
 * Answers the Windows and system folder calls and the shell's special-folder calls from the
 * current machine's identity. UserProfile picks the user's folder by family and version, and
 * SpecialFolderPath builds each special folder on it. SHGetSpecialFolderLocation wraps that path
 * in a new item list, which SHGetPathFromIDListA copies out and ILFree deletes.
 */
#include "winsys/Folders.h"

#include <cstring>

#include "winsys/Machine.h"

namespace winsys {

namespace {

constexpr std::size_t kMaxPath = 260;

// The buffer needs room for the text and its NUL. With "C:\WINDOWS" (10 characters) and size 10,
// it returns 11 and writes nothing; with size 11, it copies the text and returns 10.
UINT CopyOut(const std::string& text, char* buffer, UINT size) {
    if (buffer == nullptr || size <= text.size()) {
        return static_cast<UINT>(text.size() + 1);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<UINT>(text.size());
}

// "C:" of "C:\WINDOWS".
std::string SystemDrive(const MachineIdentity& identity) {
    // Takes the drive letter and colon only when the Windows folder begins with them; otherwise it
    // falls back to C:.
    if (identity.windowsDir.size() >= 2 && identity.windowsDir[1] == ':') {
        return identity.windowsDir.substr(0, 2);
    }
    return "C:";
}

std::string UserProfile(const Machine& machine) {
    const MachineIdentity& identity = machine.Identity();
    if (machine.Is9xFamily()) {
        return identity.windowsDir;
    }
    // Past the 9x check, a major version below 5 is NT 4.0, whose profiles lie in the Windows
    // folder.
    if (identity.version.major < 5) {
        return identity.windowsDir + "\\Profiles\\" + identity.userName;
    }
    return SystemDrive(identity) + "\\Documents and Settings\\" + identity.userName;
}

}  // namespace

UINT GetWindowsDirectoryA(char* buffer, UINT size) {
    return CopyOut(CurrentMachine().Identity().windowsDir, buffer, size);
}

UINT GetSystemDirectoryA(char* buffer, UINT size) {
    return CopyOut(CurrentMachine().Identity().systemDir, buffer, size);
}

std::string SpecialFolderPath(int csidl) {
    const Machine& machine = CurrentMachine();
    const MachineIdentity& identity = machine.Identity();
    const std::string profile = UserProfile(machine);
    // Also requires the NT family, so a 9x machine, whose major version is also below 5, is not
    // taken for NT 4.0.
    const bool nt4 = machine.IsNtFamily() && identity.version.major < 5;
    switch (csidl) {
        case CSIDL_PERSONAL:
            if (machine.Is9xFamily()) {
                return SystemDrive(identity) + "\\My Documents";
            }
            return profile + (nt4 ? "\\Personal" : "\\My Documents");
        case CSIDL_APPDATA:
            return profile + "\\Application Data";
        case CSIDL_FAVORITES:
            return profile + "\\Favorites";
        case CSIDL_RECENT:
            return profile + "\\Recent";
        case CSIDL_DESKTOPDIRECTORY:
            return profile + "\\Desktop";
        case CSIDL_STARTMENU:
            return profile + "\\Start Menu";
        case CSIDL_PROGRAMS:
            return profile + "\\Start Menu\\Programs";
        case CSIDL_STARTUP:
            // Only the 9x family spells the last level "StartUp".
            return profile + (machine.Is9xFamily() ? "\\Start Menu\\Programs\\StartUp"
                                                   : "\\Start Menu\\Programs\\Startup");
        case CSIDL_WINDOWS:
            return identity.windowsDir;
        case CSIDL_SYSTEM:
            return identity.systemDir;
        case CSIDL_PROGRAM_FILES:
            return SystemDrive(identity) + "\\Program Files";
        default:
            return {};
    }
}

HRESULT SHGetSpecialFolderLocation(HWND /*owner*/, int csidl, LPITEMIDLIST* list) {
    if (list == nullptr) {
        return E_INVALIDARG;
    }
    *list = nullptr;
    // An unknown number gives an empty path, which is refused before anything is allocated,
    // leaving *list null.
    std::string path = SpecialFolderPath(csidl);
    if (path.empty()) {
        return E_INVALIDARG;
    }
    *list = new ITEMIDLIST{std::move(path)};
    return S_OK;
}

BOOL SHGetPathFromIDListA(const ITEMIDLIST* list, char* path) {
    // A path of 260 or more characters would not fit with its NUL in a MAX_PATH buffer, so it is
    // refused and the buffer is emptied.
    if (list == nullptr || path == nullptr || list->path.size() >= kMaxPath) {
        if (path != nullptr) {
            path[0] = '\0';
        }
        return FALSE;
    }
    std::memcpy(path, list->path.c_str(), list->path.size() + 1);
    return TRUE;
}

void ILFree(LPITEMIDLIST list) {
    delete list;
}

}  // namespace winsys
