/*
 * Reports the Windows family and the installed browsers' versions. The OS queries read the version
 * record and map its platform and version numbers. The browser queries look up App Paths registry
 * keys for the program's path and read that file's product version; the float forms take its
 * leading number. The thread-local record shared with DetectionScope keeps found versions while a
 * scope is open. Each query catches exceptions and logs them, and returns an empty or false
 * answer; the browser queries and GetCurrentOSTag also show a message box.
 */
#include "platform/modAPI.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/Conversions.h"
#include "platform/MessageBox.h"
#include "platform/OsVersionRecord.h"
#include "platform/RaisedError.h"
#include "platform/clsEasyRegistry.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"

namespace platform::modAPI {

namespace {

// The program name, such as "IEXPLORE.exe", is appended to form the key path.
constexpr const char* kAppPaths =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Description of an error that reached one of the handlers below; a damaged machine
// arrives as a standard exception rather than a raised error.
struct CaughtError {
    // Stays 0 for standard exceptions, which carry no number.
    std::int32_t number = 0;
    std::string description;
};

// A RaisedError keeps its number and description; any other exception gives number 0 and its
// what() text.
CaughtError Describe(const std::exception& error) {
    if (const auto* raised = dynamic_cast<const RaisedError*>(&error)) {
        return {raised->Number(), raised->Description()};
    }
    return {0, error.what()};
}

// Only the 9x platform and NT 4 and 5.0 to 5.2 have tags; for example NT 5.1 gives "XP", while NT
// 6.0 or NT 5.3 gives empty.
std::string TagFor(const winsys::OSVERSIONINFOEXA& info) {
    if (info.dwPlatformId == winsys::VER_PLATFORM_WIN32_WINDOWS) {
        return "9x";
    }
    if (info.dwPlatformId != winsys::VER_PLATFORM_WIN32_NT) {
        return {};
    }
    if (info.dwMajorVersion == 4) {
        return "NT";
    }
    if (info.dwMajorVersion == 5) {
        switch (info.dwMinorVersion) {
            case 0:
                return "2K";
            case 1:
                return "XP";
            case 2:
                return "2003";
            default:
                break;
        }
    }
    return {};
}

// The program path from the first App Paths key whose default value is not empty.
std::string ProgramPath(const std::vector<const char*>& keys) {
    // LastError is checked after each Cd, so a key that cannot be opened moves the search on to
    // the next name.
    clsEasyRegistry registry;
    registry.SuppressErrors(true);
    std::string path;
    for (const char* key : keys) {
        // The names are tried in the order given, so "Netscp.exe" wins over "Netscp6.exe" when
        // both have a path.
        if (!path.empty()) {
            break;
        }
        registry.Cd(std::string(kAppPaths) + key);
        if (registry.LastError() == 0) {
            path = registry.ValueOf("").text;
        }
    }
    return path;
}

// The versions an open DetectionScope has found, by the query's log name.
struct FoundVersions {
    // depth counts this thread's nested open scopes; versions pairs each query's log name with the
    // version it found.
    int depth = 0;
    std::vector<std::pair<std::string, std::string>> versions;
};

thread_local FoundVersions tFound;

std::string BrowserVersionString(const std::vector<const char*>& keys, const char* logName,
                                 const char* message) {
    // The cache is consulted only inside a scope, matched by the log name, which differs for each
    // browser.
    if (tFound.depth > 0) {
        for (const auto& [name, version] : tFound.versions) {
            if (name == logName) {
                return version;
            }
        }
    }
    try {
        std::string path = ProgramPath(keys);
        // A browser without a path gets an empty version without any file being read; that empty
        // answer is cached too, so a missing browser is looked up once per scope.
        std::string version =
            path.empty() ? std::string() : modUtilities::GetFileProductVersion(path);
        // Only reached when no exception was thrown, so a failed query leaves nothing cached and
        // the next call tries again.
        if (tFound.depth > 0) {
            tFound.versions.emplace_back(logName, version);
        }
        return version;
    } catch (const std::exception& error) {
        modLogging::LogMessage(std::string(logName) + " - " + Describe(error).description,
                               modLogging::LOG_ERROR);
        MsgBox(message, vbExclamation);
        return {};
    }
}

}  // namespace

DetectionScope::DetectionScope() {
    ++tFound.depth;
}

DetectionScope::~DetectionScope() {
    // Only the outermost scope's end clears the cache; an inner scope closing leaves the outer
    // one's versions in place.
    if (--tFound.depth == 0) {
        tFound.versions.clear();
    }
}

std::string GetCurrentOSTag() {
    try {
        winsys::OSVERSIONINFOEXA info;
        bool read = ReadOsVersionRecord(info);
        modLogging::LogMessage(
            "modAPI - GetCurrentOSTag: Major = " + std::to_string(info.dwMajorVersion) +
                "  Minor = " + std::to_string(info.dwMinorVersion),
            modLogging::LOG_DEBUG);
        // The tag is mapped only when the record was read; otherwise the answer is empty.
        return read ? TagFor(info) : std::string();
    } catch (const std::exception& error) {
        modLogging::LogMessage("modAPI:GetCurrentOSTag - " + Describe(error).description,
                               modLogging::LOG_ERROR);
        MsgBox("Error retrieving O/S version information", vbExclamation);
        return {};
    }
}

bool IsNTPlatform() {
    try {
        winsys::OSVERSIONINFOEXA info;
        return ReadOsVersionRecord(info) && info.dwPlatformId == winsys::VER_PLATFORM_WIN32_NT;
    } catch (const std::exception& error) {
        CaughtError caught = Describe(error);
        modLogging::LogError("modAPI:IsNTPlatform", caught.number, caught.description);
        return false;
    }
}

bool IsXPHomeEdition() {
    try {
        winsys::OSVERSIONINFOEXA info;
        // XP Home is NT 5.1 with the personal suite bit set; the version checks run only after a
        // successful read.
        return ReadOsVersionRecord(info) && info.dwPlatformId == winsys::VER_PLATFORM_WIN32_NT &&
               info.dwMajorVersion == 5 && info.dwMinorVersion == 1 &&
               (info.wSuiteMask & winsys::VER_SUITE_PERSONAL) != 0;
    } catch (const std::exception& error) {
        CaughtError caught = Describe(error);
        modLogging::LogError("modAPI:IsXPHomeEdition", caught.number, caught.description);
        return false;
    }
}

std::string GetIEVersionString() {
    return BrowserVersionString({"IEXPLORE.exe"}, "modAPI:GetIEVersionString",
                                "Error retrieving Internet Explorer version information.");
}

std::string GetNNVersionstring() {
    return BrowserVersionString({"Netscp.exe", "Netscp6.exe", "netscape.exe"},
                                "modAPI:GetNNVersionstring",
                                "Error retrieving Netscape version information.");
}

std::string GetOperaVersionstring() {
    return BrowserVersionString({"Opera.exe"}, "modAPI:GetOperaVersionstring",
                                "Error retrieving Opera version information.");
}

// The float is taken from the leading number of the product version string.
float GetIEVersion() {
    return static_cast<float>(LeadingNumber(GetIEVersionString()));
}

float GetNNVersion() {
    return static_cast<float>(LeadingNumber(GetNNVersionstring()));
}

float GetOperaVersion() {
    return static_cast<float>(LeadingNumber(GetOperaVersionstring()));
}

}  // namespace platform::modAPI
