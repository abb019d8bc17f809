#pragma once
// Which Windows family the program runs on, and which browsers are installed.

#include <string>

namespace platform::modAPI {

// "9x", "NT", "2K", "XP", "2003", or empty on an unsupported system. Logs one Debug line
// per call.
std::string GetCurrentOSTag();
bool IsNTPlatform();
bool IsXPHomeEdition();

std::string GetIEVersionString();
std::string GetNNVersionstring();
std::string GetOperaVersionstring();
float GetIEVersion();
float GetNNVersion();
float GetOperaVersion();

// One look at the installed browsers for a stretch of work that asks about them several
// times (the program's start: the log header, the document, each browser part). While a
// scope is open on this thread, each browser's version is found at its first query and
// later queries answer from it; a query that failed is not kept. Scopes nest.
class DetectionScope {
public:
    DetectionScope();
    ~DetectionScope();
    DetectionScope(const DetectionScope&) = delete;
    DetectionScope& operator=(const DetectionScope&) = delete;
};

}  // namespace platform::modAPI

// --- Folders, printer-port capture and dial-up entries (platform-system) ------------------

#include <cstdint>
#include <vector>

namespace platform::modAPI {

// The raised error of a library that cannot be loaded (the RAS library on a system without
// dial-up networking); its source is the application's title.
constexpr std::int32_t kErrLoadingDll = 48;
inline constexpr const char* kErrLoadingDllText = "Error in loading DLL";

// Captures a local device (a printer port such as "LPT1") to a network path for the
// logged-on user; `persistent` also restores it at the next logon. Returns the Windows
// result, 0 on success.
std::int32_t ConnectNetworkDevice(const std::string& device, const std::string& remotePath,
                                  bool persistent);
// Releases the device's capture and forgets it for the next logon; `force` also with open
// files or print jobs. A failure is not reported.
void DisconnectNetworkDevice(const std::string& device, bool force);

// The Windows system folder, ending in one "\".
std::string GetSystemDir();
// The shell folder's path for a CSIDL number (5: the user's documents), or empty.
std::string GetSpecialFolderPath(std::int32_t csidl);
// The current directory, or empty.
std::string GetCurrentDir();
// `name` taken from the current directory: the directory, its separator ("\", or "/" for a
// host folder) and the name; the name alone without a current directory.
std::string InCurrentDir(const std::string& name);

// The entries of the default dial-up phone book, however many there are; none when the
// phone book cannot be read. Raise kErrLoadingDll on a system without dial-up networking.
std::int32_t GetDialUpEntryCount();
std::vector<std::string> GetDialUpEntryNames();

}  // namespace platform::modAPI
