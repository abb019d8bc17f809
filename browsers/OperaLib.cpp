/*
 * Finds Opera's opera6.ini once, when the object is made, and serves the settings held in the
 * inherited OperaValues members through getters and setters. The identification is stored as an id
 * and version pair, which the five-entry table turns into a label and back. The five per-protocol
 * switches and ProxyEnabled are kept in step through SetSwitch and AnySwitchOn. Every setter marks
 * the object as modified, either directly or by handing the member and new value to Store.
 */
#include "browsers/OperaLib.h"

#include <array>
#include <optional>

#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modUtilities.h"
#include "winsys/Folders.h"

namespace browsers {

namespace {

// The identifications Opera offers, with the pair of values opera6.ini stores for each.
struct UserAgent {
    const char* label;
    const char* id;
    const char* version;
};

// Each label stands for one id and version pair, and the table's order is the order GetUserAgents
// returns. For example, id "2" with version "1" reads back as "Identify as Mozilla 4.78".
constexpr std::array<UserAgent, 5> kUserAgents{{
    {"Identify as Opera", "1", "1"},
    {"Identify as Mozilla 5.0", "2", "0"},
    {"Identify as Mozilla 4.78", "2", "1"},
    {"Identify as Mozilla 3.0", "2", "2"},
    {"Identify as MSIE 6.0", "3", "1"},
}};

// The shell folder's path for a CSIDL number: nullopt when the shell knows no such folder,
// otherwise its path, which is empty when it cannot be read.
std::optional<std::string> ShellFolder(int csidl) {
    winsys::LPITEMIDLIST list = nullptr;
    // A failed lookup returns nullopt here, before any path is read. This lets callers tell a
    // folder the shell does not know apart from one whose path cannot be read.
    if (winsys::SHGetSpecialFolderLocation(0, csidl, &list) != winsys::S_OK) {
        return std::nullopt;
    }
    // The buffer starts out all NULs, so if SHGetPathFromIDListA writes nothing, the trimmed
    // result is empty.
    std::string buffer(260, '\0');
    winsys::SHGetPathFromIDListA(list, buffer.data());
    // The ID list is freed only after its path has been copied out, and only on the success path,
    // since a failed lookup returned no list.
    winsys::ILFree(list);
    return platform::modUtilities::TrimNull(buffer);
}

// Only an ordinary file counts; a path Windows cannot look at counts as no file, so that
// making the object never fails.
bool IsOrdinaryFile(const std::string& path) {
    // FileExists can raise RaisedError for a path it cannot examine, and the constructor would
    // pass that on without this catch.
    try {
        return platform::modUtilities::FileExists(path);
    } catch (const platform::RaisedError&) {
        return false;
    }
}

// Where Opera 7 keeps opera6.ini: below the user's application data when Opera has made
// it there, otherwise in its own program folder. Empty when the shell gives no
// application-data folder.
std::string FindIniFile() {
    const auto appData = ShellFolder(winsys::CSIDL_APPDATA);
    if (!appData) {
        return {};
    }
    // Stays empty when the application-data path could not be read. That empty value is what gets
    // returned if the program-files folder is also unknown.
    std::string candidate;
    // A path that could not be read would make the candidate one at the drive's root.
    if (!appData->empty()) {
        candidate = *appData + "\\Opera\\Opera7\\profile\\opera6.ini";
        if (IsOrdinaryFile(candidate)) {
            return candidate;
        }
    }
    const auto programFiles = ShellFolder(winsys::CSIDL_PROGRAM_FILES);
    if (!programFiles) {
        return candidate;
    }
    // The program-files path is returned even when no opera6.ini exists there. An unreadable
    // program-files path gives "", the same as having no file at all.
    return programFiles->empty() ? std::string() : *programFiles + "\\Opera7\\profile\\opera6.ini";
}

}  // namespace

// The version comes from modAPI. The ini path is fixed here and never looked up again.
OperaLib::OperaLib()
    : BrowserModel(platform::modAPI::GetOperaVersion(), platform::modAPI::GetOperaVersionstring()),
      mstrIniFile(FindIniFile()) {}

OperaLib::~OperaLib() = default;

// --- Browser identification --------------------------------------------------------------

std::string OperaLib::CurrentUserAgent() const {
    // Both the id and the version must match an entry. For example, id "2" with version "3"
    // matches no entry and gives "".
    for (const auto& agent : kUserAgents) {
        if (mstrUserAgentID == agent.id && mstrUserAgentVersion == agent.version) {
            return agent.label;
        }
    }
    return {};
}

// A value that is no label matches no entry, so both members keep their values. The object is
// still marked modified.
void OperaLib::CurrentUserAgent(const std::string& value) {
    for (const auto& agent : kUserAgents) {
        if (value == agent.label) {
            mstrUserAgentID = agent.id;
            mstrUserAgentVersion = agent.version;
            break;
        }
    }
    MarkModified();
}

std::vector<std::string> OperaLib::GetUserAgents() const {
    std::vector<std::string> labels;
    labels.reserve(kUserAgents.size());
    for (const auto& agent : kUserAgents) {
        labels.emplace_back(agent.label);
    }
    return labels;
}

// --- Proxy switches ----------------------------------------------------------------------

bool OperaLib::AnySwitchOn() const {
    for (const Proxy& proxy : mudtProxies) {
        if (proxy.enabled) {
            return true;
        }
    }
    return false;
}

// Sets one switch, then recomputes the master switch from all five. Turning HTTP on while all are
// off makes ProxyEnabled true; turning off the only switch that is on makes it false.
void OperaLib::SetSwitch(ProxyIndex index, bool value) {
    mudtProxies[index].enabled = value;
    mblnProxyEnabled = AnySwitchOn();
    MarkModified();
}

bool OperaLib::ProxyEnabled() const {
    return mblnProxyEnabled;
}

// Switching on leaves the five protocol switches untouched. ProxyEnabled can therefore be true
// with every switch off, until the next SetSwitch recomputes it.
void OperaLib::ProxyEnabled(bool value) {
    mblnProxyEnabled = value;
    if (!value) {
        for (Proxy& proxy : mudtProxies) {
            proxy.enabled = false;
        }
    }
    MarkModified();
}

bool OperaLib::HTTPProxyEnabled() const {
    return mudtProxies[kHTTP].enabled;
}

void OperaLib::HTTPProxyEnabled(bool value) {
    SetSwitch(kHTTP, value);
}

bool OperaLib::SecureProxyEnabled() const {
    return mudtProxies[kSecure].enabled;
}

void OperaLib::SecureProxyEnabled(bool value) {
    SetSwitch(kSecure, value);
}

bool OperaLib::FTPProxyEnabled() const {
    return mudtProxies[kFTP].enabled;
}

void OperaLib::FTPProxyEnabled(bool value) {
    SetSwitch(kFTP, value);
}

bool OperaLib::GopherProxyEnabled() const {
    return mudtProxies[kGopher].enabled;
}

void OperaLib::GopherProxyEnabled(bool value) {
    SetSwitch(kGopher, value);
}

bool OperaLib::WAISProxyEnabled() const {
    return mudtProxies[kWAIS].enabled;
}

void OperaLib::WAISProxyEnabled(bool value) {
    SetSwitch(kWAIS, value);
}

// --- Proxy servers -----------------------------------------------------------------------

std::string OperaLib::HTTPAddress() const {
    return mudtProxies[kHTTP].address;
}

// Addresses and ports are kept as text without any checks. An empty address together with an empty
// port means the protocol has no server.
void OperaLib::HTTPAddress(const std::string& value) {
    Store(mudtProxies[kHTTP].address, value);
}

std::string OperaLib::HTTPPort() const {
    return mudtProxies[kHTTP].port;
}

// A port such as "8080" is held as a string, so no numeric range is enforced here.
void OperaLib::HTTPPort(const std::string& value) {
    Store(mudtProxies[kHTTP].port, value);
}

std::string OperaLib::FTPAddress() const {
    return mudtProxies[kFTP].address;
}

void OperaLib::FTPAddress(const std::string& value) {
    Store(mudtProxies[kFTP].address, value);
}

std::string OperaLib::FTPPort() const {
    return mudtProxies[kFTP].port;
}

void OperaLib::FTPPort(const std::string& value) {
    Store(mudtProxies[kFTP].port, value);
}

std::string OperaLib::GopherAddress() const {
    return mudtProxies[kGopher].address;
}

void OperaLib::GopherAddress(const std::string& value) {
    Store(mudtProxies[kGopher].address, value);
}

std::string OperaLib::GopherPort() const {
    return mudtProxies[kGopher].port;
}

void OperaLib::GopherPort(const std::string& value) {
    Store(mudtProxies[kGopher].port, value);
}

std::string OperaLib::SecureAddress() const {
    return mudtProxies[kSecure].address;
}

void OperaLib::SecureAddress(const std::string& value) {
    Store(mudtProxies[kSecure].address, value);
}

std::string OperaLib::SecurePort() const {
    return mudtProxies[kSecure].port;
}

void OperaLib::SecurePort(const std::string& value) {
    Store(mudtProxies[kSecure].port, value);
}

std::string OperaLib::WAISAddress() const {
    return mudtProxies[kWAIS].address;
}

void OperaLib::WAISAddress(const std::string& value) {
    Store(mudtProxies[kWAIS].address, value);
}

std::string OperaLib::WAISPort() const {
    return mudtProxies[kWAIS].port;
}

void OperaLib::WAISPort(const std::string& value) {
    Store(mudtProxies[kWAIS].port, value);
}

// --- Exceptions, automatic configuration, home page ---------------------------------------

std::string OperaLib::ProxyExceptions() const {
    return mstrProxyExceptions;
}

// Unlike the switches, the exceptions, automatic-configuration and home-page values are
// independent. Each setter only stores the value and marks the object.
void OperaLib::ProxyExceptions(const std::string& value) {
    Store(mstrProxyExceptions, value);
}

bool OperaLib::ProxyExceptionsEnabled() const {
    return mblnProxyExceptionsEnabled;
}

void OperaLib::ProxyExceptionsEnabled(bool value) {
    Store(mblnProxyExceptionsEnabled, value);
}

bool OperaLib::UseAutoConfigURL() const {
    return mblnUseAutoConfigURL;
}

void OperaLib::UseAutoConfigURL(bool value) {
    Store(mblnUseAutoConfigURL, value);
}

std::string OperaLib::AutoConfigURL() const {
    return mstrAutoConfigURL;
}

void OperaLib::AutoConfigURL(const std::string& value) {
    Store(mstrAutoConfigURL, value);
}

bool OperaLib::IgnoreLocalAddresses() const {
    return mblnIgnoreLocalAddresses;
}

void OperaLib::IgnoreLocalAddresses(bool value) {
    Store(mblnIgnoreLocalAddresses, value);
}

std::string OperaLib::DefaultHomePage() const {
    return mstrDefaultHomePage;
}

void OperaLib::DefaultHomePage(const std::string& value) {
    Store(mstrDefaultHomePage, value);
}

}  // namespace browsers
