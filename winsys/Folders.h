#pragma once
// The Windows and system folders of the current machine and the shell's special folders.
//
// The Windows and system folders come from the machine's identity. The special folders are
// those of the machine's user, laid out as each family does: below
// C:\Documents and Settings\<user> on 2000/XP/Server 2003, below the user's folder in
// <Windows folder>\Profiles on NT 4.0 (documents in "Personal"), and in the Windows folder
// on 95/98/ME (with documents in C:\My Documents).

#include <cstdint>
#include <memory>
#include <string>

#include "winsys/WinTypes.h"
#include "winsys/WinUser.h"

namespace winsys {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr int CSIDL_PROGRAMS = 0x0002;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_FAVORITES = 0x0006;
constexpr int CSIDL_STARTUP = 0x0007;
constexpr int CSIDL_RECENT = 0x0008;
constexpr int CSIDL_STARTMENU = 0x000B;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_SYSTEM = 0x0025;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;

// Copy the folder and a NUL into the buffer when it fits and return its length; otherwise
// return the size the buffer needs (NUL included) and leave the buffer alone.
UINT GetWindowsDirectoryA(char* buffer, UINT size);
UINT GetSystemDirectoryA(char* buffer, UINT size);

// The shell's item list, reduced to what this machine needs: the folder's path.
struct ITEMIDLIST {
    std::string path;
};
using LPITEMIDLIST = ITEMIDLIST*;

// S_OK and a new item list for a known folder number; E_INVALIDARG and null otherwise.
// The list is released with ILFree.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list);
// Copies the path and a NUL into `path`, which must hold MAX_PATH (260) characters.
BOOL SHGetPathFromIDListA(const ITEMIDLIST* list, char* path);
void ILFree(LPITEMIDLIST list);

// The special folder's path, or empty for an unknown number (tools, tests).
std::string SpecialFolderPath(int csidl);

}  // namespace winsys
