// Finding the Netscape user profiles: the machine-wide Netscape 4.x user, the Windows
// user's Netscape 4.x users, then the Mozilla profile registry. Runs once, in the
// constructor; an error ends the search, is logged and shown, and leaves what was found.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "browsers/BrowserText.h"
#include "browsers/KXMozillaLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/NavigatorPrefsLib.h"
#include "browsers/frmNetscape.h"
#include "platform/Conversions.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/clsEasyRegistry.h"
#include "platform/modAPI.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/FileSystem.h"
#include "winsys/Folders.h"
#include "winsys/Text.h"

namespace browsers {

namespace {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LOG_ERROR;
using platform::modLogging::LogMessage;
using platform::modUtilities::FileExists;

const std::string kUsersKey = "\\HKEY_LOCAL_MACHINE\\Software\\Netscape\\Netscape Navigator\\Users";
const std::string kBiffKey = "\\HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\biff";
const std::string kMainKey = "\\HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\Main";

constexpr unsigned kWindowsDirBuffer = 255;
constexpr unsigned kMaxPath = 260;
constexpr std::int32_t kErrBadFileFormat = 321;

std::string RemoveAll(std::string text, const std::string& what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
    return text;
}

// The text up to and including its first backslash (a drive such as "c:\"); empty when it
// has none, so that no path relative to the current folder is ever tried.
std::string UpToFirstBackslash(const std::string& text) {
    const std::size_t slash = text.find('\\');
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

// A profile name from the registry file that can stand as one folder level: nothing that
// would leave the Profiles folder or act as a wildcard.
bool IsPlainFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string("\\/:*?\"<>|").find(c) != std::string::npos) {
            return false;
        }
    }
    return true;
}

bool EndsWithNoCase(const std::string& name, const std::string& ending) {
    return name.size() >= ending.size() &&
           winsys::EqualsNoCase(std::string_view(name).substr(name.size() - ending.size()), ending);
}

// The name of the first entry (file or folder) of `folder` whose name ends in `ending`, in
// name order; empty when there is none or the folder is missing.
std::string FirstEntryEndingIn(const std::string& folder, const std::string& ending) {
    const std::filesystem::path host = winsys::ResolvePath(folder);
    std::error_code ec;
    if (host.empty() || !std::filesystem::is_directory(host, ec)) {
        return {};
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host, ec)) {
        // A name the code page cannot hold is none a path of the machine could reach.
        std::optional<std::string> name =
            winsys::AnsiFromHostName(entry.path().filename().native());
        if (name && EndsWithNoCase(*name, ending)) {
            names.push_back(std::move(*name));
        }
    }
    if (names.empty()) {
        return {};
    }
    return *std::min_element(names.begin(), names.end());
}

}  // namespace

void NavigatorLib::Debug(const std::string& text) {
    LogMessage("NavigatorLib - " + text, LOG_DEBUG);
}

NavigatorLib::Identity NavigatorLib::StartUp() {
    Debug("Class_Initialize");
    Identity identity;
    // The number is the text's leading number (GetNNVersion): the program's version
    // resource is read once.
    identity.text = platform::modAPI::GetNNVersionstring();
    identity.version = static_cast<float>(platform::LeadingNumber(identity.text));
    return identity;
}

NavigatorLib::NavigatorLib(INetscapeWarningView* warningView)
    : NavigatorLib(warningView, StartUp()) {}

NavigatorLib::NavigatorLib(INetscapeWarningView* warningView, Identity identity)
    : BrowserModel(identity.version, std::move(identity.text)) {
    char buffer[kWindowsDirBuffer] = {};
    winsys::GetWindowsDirectoryA(buffer, kWindowsDirBuffer);
    mstrWindowsDir = platform::modUtilities::TrimNull(std::string(buffer, sizeof(buffer)));
    mobjRegistry = std::make_unique<platform::clsEasyRegistry>();
    mobjRegistry->SuppressErrors(true);

    FindProfiles(warningView);

    mobjPrefs = std::make_unique<NavigatorPrefsLib>();
    IsModified(false);
}

NavigatorLib::~NavigatorLib() {
    Debug("Class_Terminate");
    mobjProfiles = platform::Collection();
    mobjPrefsFile = platform::Collection();
    mobjRegistry.reset();
    mobjPrefs.reset();
}

void NavigatorLib::FindProfiles(INetscapeWarningView* warningView) {
    try {
        bool found = FindMachineUser();
        if (!found) {
            found = FindBiffUsers();
        }
        if (!found) {
            // The biff search settles on the current user's file even when the last user
            // examined was not found; the Mozilla search that then runs must not make the
            // warning claim that no file was found.
            const std::string settled = mstrPrefsFile;
            FindMozillaProfiles();
            if (mstrPrefsFile.empty()) {
                mstrPrefsFile = settled;
            }
        }

        if (mstrPrefsFile.empty() && platform::modUtilities::GetRegSetting(
                                         "Wendaro", "Options", "NavigatorWarning", "0") == "0") {
            ShowNetscapeWarning(warningView);
        }
        if (mstrPrefsFile.empty() && mobjPrefsFile.Count() > 0) {
            mstrPrefsFile = mobjPrefsFile.Item(1L);
            mstrCurrentProfile = mobjProfiles.Item(1L);
        }
    } catch (const std::exception& error) {
        const std::string description = DescriptionOf(error);
        LogMessage("NavigatorLib:Initialize - " + description, LOG_ERROR);
        platform::MsgBox("Error: " + description, platform::vbExclamation,
                         platform::kDefaultCaption);
    }
}

bool NavigatorLib::ReadRegistryText(const std::string& key, const std::string& name,
                                    std::string& text) {
    mobjRegistry->Cd(key);
    if (mobjRegistry->LastError() != 0) {
        return false;
    }
    platform::RegValue value = mobjRegistry->ValueOf(name);
    if (mobjRegistry->LastError() != 0) {
        return false;
    }
    text = std::move(value.text);
    return true;
}

// A name that is listed already (compared without regard to case, as the lists' keys are)
// is skipped: the first profile of that name stays, and the search goes on.
bool NavigatorLib::AddProfile(const std::string& name, const std::string& prefsFile) {
    if (mobjProfiles.Contains(name)) {
        Debug("Profile skipped, its name is listed already: " + name);
        return false;
    }
    mobjProfiles.Add(name, name);
    mobjPrefsFile.Add(prefsFile, name);
    return true;
}

bool NavigatorLib::FindMachineUser() {
    std::string user;
    std::string dirRoot;
    if (!ReadRegistryText(kUsersKey, "CurrentUser", user) ||
        !ReadRegistryText(kUsersKey + "\\" + user, "DirRoot", dirRoot)) {
        return false;
    }
    mstrPrefsFile = dirRoot + "\\prefs.js";
    if (!FileExists(mstrPrefsFile)) {
        mstrPrefsFile.clear();
        return false;
    }
    mstrCurrentProfile = user;
    AddProfile(user, mstrPrefsFile);
    return true;
}

bool NavigatorLib::FindBiffUsers() {
    mstrPrefsFile.clear();
    std::string current;
    if (!ReadRegistryText(kBiffKey, "CurrentUser", current)) {
        return false;
    }
    mstrCurrentProfile = current;
    if (current.empty()) {
        return false;
    }
    mobjRegistry->Cd(kBiffKey + "\\users");
    if (mobjRegistry->LastError() != 0) {
        return false;
    }
    const auto users = mobjRegistry->DirKey();
    if (!users) {
        return false;
    }

    // The mark of the last user whose default server could be read decides whether the
    // Mozilla profiles are searched as well.
    bool found = false;
    for (const std::string& user : *users) {
        std::string folderName = user;
        std::replace(folderName.begin(), folderName.end(), ' ', '_');
        folderName = LowerAnsi(folderName);

        const std::string userKey = kBiffKey + "\\Users\\" + user;
        std::string server;
        if (!ReadRegistryText(userKey, "defaultServer", server)) {
            continue;
        }
        found = false;
        std::string candidate;

        std::string popstate;
        if (ReadRegistryText(userKey + "\\servers\\" + server, "popstatePath", popstate)) {
            popstate = LowerAnsi(popstate);
            const std::size_t mail = popstate.find("\\mail\\popstate.dat");
            // Without the mail folder in it the path names no profile folder at all.
            if (mail != std::string::npos) {
                candidate = popstate.substr(0, mail + 1) + "prefs.js";
                found = FileExists(candidate);
            }
        }
        std::string install;
        if (!found && ReadRegistryText(kMainKey, "Install Directory", install)) {
            const std::string drive = UpToFirstBackslash(LowerAnsi(install));
            if (!drive.empty()) {
                candidate = drive + "Netscape\\Users\\" + folderName + "\\prefs.js";
                found = FileExists(candidate);
            }
        }
        if (!found) {
            const std::string drive = UpToFirstBackslash(mstrWindowsDir);
            if (!drive.empty()) {
                candidate = drive + "Program Files\\Netscape\\Users\\" + folderName + "\\prefs.js";
                found = FileExists(candidate);
            }
        }
        if (found) {
            AddProfile(user, candidate);
            if (mstrCurrentProfile == user) {
                mstrPrefsFile = candidate;
            }
        }
    }
    // A current user who was found settles the search, whatever became of the users
    // examined after it.
    return found || !mstrPrefsFile.empty();
}

void NavigatorLib::FindMozillaProfiles() {
    mstrPrefsFile.clear();
    winsys::LPITEMIDLIST list = nullptr;
    if (winsys::SHGetSpecialFolderLocation(0, winsys::CSIDL_APPDATA, &list) != winsys::S_OK) {
        return;
    }
    char buffer[kMaxPath] = {};
    winsys::SHGetPathFromIDListA(list, buffer);
    winsys::ILFree(list);
    const std::string appData =
        platform::modUtilities::TruncateAtNulls(std::string(buffer, sizeof(buffer)), 1);

    mstrPrefsFile = appData + "\\Mozilla\\registry.dat";
    Debug("Searching for Prefs: " + mstrPrefsFile);
    if (!FileExists(mstrPrefsFile)) {
        Debug("Prefs file not found");
        mstrPrefsFile.clear();
        return;
    }
    Debug("Prefs file found: " + mstrPrefsFile);
    KXMozillaLib registry;
    Debug("Load Prefs file");
    // A damaged file (cut short, an offset past its end) must not pass for one without
    // profiles: the search ends with its error.
    if (!registry.Load(mstrPrefsFile)) {
        throw platform::RaisedError(kErrBadFileFormat,
                                    "The Mozilla profile registry " + mstrPrefsFile +
                                        " cannot be read: " + registry.LoadError(),
                                    "NavigatorLib");
    }
    Debug("Convert Prefs file to XML...");
    const std::string xml = registry.ToXML();
    Debug("Prefs XML: " + xml);
    ReadMozillaProfiles(xml, appData);
}

// Positions in the XML text are not limited to 16 bits: a registry with a few dozen
// profiles renders past 32,767 characters, and an overflow there would end the whole search
// with an error instead of listing the profiles.
void NavigatorLib::ReadMozillaProfiles(const std::string& xml, const std::string& appData) {
    static const std::string kOpen = "<Profiles>";
    static const std::string kClose = "</Profiles>";
    static const std::string kDirectory = "<directory>";
    static const std::string kDirectoryEnd = "</directory>";

    const std::size_t open = xml.find(kOpen);
    if (open == std::string::npos) {
        return;
    }
    const std::size_t close = xml.find(kClose, open);
    if (close == std::string::npos) {
        return;
    }
    std::string data = xml.substr(open + kOpen.size(), close - open - kOpen.size());
    data = RemoveAll(RemoveAll(TrimBlanks(data), "\t"), "\r\n");
    Debug("Profile Data: " + data);

    while (!data.empty()) {
        const std::size_t lt = data.find('<');
        if (lt == std::string::npos) {
            break;
        }
        const std::size_t gt = data.find('>', lt + 1);
        if (gt == std::string::npos) {
            break;
        }
        const bool selfClosing = gt > lt + 1 && data[gt - 1] == '/';
        const std::string name = data.substr(lt + 1, gt - lt - 1 - (selfClosing ? 1 : 0));
        Debug("Profile Name: " + name);

        std::string content;
        std::size_t end = gt + 1;
        if (!selfClosing) {
            const std::string closeTag = "</" + name + ">";
            const std::size_t closeAt = data.find(closeTag, gt + 1);
            if (closeAt == std::string::npos) {
                break;
            }
            content = data.substr(gt + 1, closeAt - gt - 1);
            end = closeAt + closeTag.size();
        }

        bool added = false;
        const std::size_t directory = content.find(kDirectory);
        if (directory != std::string::npos) {
            const std::size_t start = directory + kDirectory.size();
            const std::size_t directoryEnd = content.find(kDirectoryEnd, start);
            if (directoryEnd == std::string::npos) {
                throw platform::RaisedError(kErrBadFileFormat,
                                            "The Mozilla profile registry has a directory of "
                                            "profile " +
                                                name + " without its end.",
                                            "NavigatorLib");
            }
            const std::string path = content.substr(start, directoryEnd - start) + "\\prefs.js";
            Debug("Profile Folder: " + path);
            added = AddProfile(name, path);
        } else if (IsPlainFolderName(name)) {
            const std::string folder = appData + "\\Mozilla\\Profiles\\" + name;
            const std::string salted = FirstEntryEndingIn(folder, ".slt");
            if (!salted.empty()) {
                const std::string path = folder + "\\" + salted + "\\prefs.js";
                if (FileExists(path)) {
                    added = AddProfile(name, path);
                }
            }
        }
        if (added && mstrCurrentProfile.empty()) {
            mstrCurrentProfile = name;
        }
        data = TrimBlanks(data.substr(end));
    }
}

}  // namespace browsers
