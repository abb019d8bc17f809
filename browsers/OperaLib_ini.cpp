// Opera's own preferences file opera6.ini: reading the running browser's settings and
// writing them back.

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "browsers/OperaLib.h"
#include "platform/MessageBox.h"
#include "platform/ProfileValues.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/Ini.h"
#include "winsys/WinTypes.h"

namespace browsers {

namespace {

constexpr const char* kUserPrefs = "User Prefs";
constexpr const char* kProxySection = "Proxy";
constexpr const char* kUserAgentSection = "User Agent";
constexpr const char* kIgnore = "{IGNORE}";
// "Invalid procedure call or argument": a value the file cannot hold.
constexpr std::int32_t kErrInvalidCall = 5;
// The default of a read that tells a missing key from an empty one.
constexpr const char* kAbsent =
    "\x01"
    "absent";

// The switch and the server value of each protocol, in the order of OperaLib's proxies
// (HTTP, HTTPS, FTP, Gopher, WAIS).
struct ProxyKeys {
    const char* use;
    const char* server;
};

constexpr ProxyKeys kProxyKeys[] = {
    {"Use HTTP", "HTTP Server"},     {"Use HTTPS", "HTTPS Server"}, {"Use FTP", "FTP Server"},
    {"Use GOPHER", "Gopher Server"}, {"Use WAIS", "WAIS Server"},
};

// A server value is "address:port"; the port may itself hold colons.
std::string GetHostPart(const std::string& value) {
    const std::size_t colon = value.find(':');
    return colon == std::string::npos ? value : value.substr(0, colon);
}

std::string GetPortPart(const std::string& value) {
    const std::size_t colon = value.find(':');
    return colon == std::string::npos ? std::string() : value.substr(colon + 1);
}

// A proxy without address and port is no server: Opera keeps it as an empty value, and a
// lone ":" would be a server value naming nothing.
std::string ServerValue(const std::string& address, const std::string& port) {
    if (address.empty() && port.empty()) {
        return {};
    }
    return address + ":" + port;
}

// The whole value, however long: a value cut to a fixed buffer would be written back cut
// by the next apply, losing what Opera holds beyond it.
std::string ReadValue(const std::string& file, const char* section, const char* key,
                      const char* defaultValue) {
    return platform::modUtilities::TrimNull(
        platform::profile::ReadIniValue(file, section, key, defaultValue));
}

}  // namespace

void OperaLib::ReadIniFile() {
    const auto readText = [this](const char* section, const char* key, std::string& member,
                                 const char* defaultValue = "") {
        std::string value = ReadValue(mstrIniFile, section, key, defaultValue);
        if (value != kIgnore) {
            member = std::move(value);
        }
    };
    const auto readFlag = [this](const char* section, const char* key, bool& member) {
        const std::string value = ReadValue(mstrIniFile, section, key, "");
        if (value != kIgnore) {
            member = (value == "1");
        }
    };

    readText(kUserPrefs, "Home URL", mstrDefaultHomePage);
    readText(kProxySection, "Automatic Proxy Configuration URL", mstrAutoConfigURL);
    readFlag(kProxySection, "Use Automatic Proxy Configuration", mblnUseAutoConfigURL);
    readText(kProxySection, "No Proxy Servers", mstrProxyExceptions);
    readFlag(kProxySection, "No Proxy Servers Check", mblnProxyExceptionsEnabled);
    for (int i = 0; i < kProxyCount; ++i) {
        readFlag(kProxySection, kProxyKeys[i].use, mudtProxies[i].enabled);
    }
    mblnProxyEnabled = AnySwitchOn();
    for (int i = 0; i < kProxyCount; ++i) {
        const std::string value = ReadValue(mstrIniFile, kProxySection, kProxyKeys[i].server, "");
        if (value != kIgnore) {
            mudtProxies[i].address = GetHostPart(value);
            mudtProxies[i].port = GetPortPart(value);
        }
    }
    // A file without an identification reads as Opera's own default, MSIE 6.0.
    readText(kUserAgentSection, "Spoof UserAgent ID", mstrUserAgentID, "3");
    readText(kUserAgentSection, "Spoof Version Code", mstrUserAgentVersion, "1");
}

void OperaLib::LoadConfiguration() {
    platform::modLogging::LogMessage("clsOpera - LoadConfiguration",
                                     platform::modLogging::LOG_DEBUG);
    try {
        if (platform::modUtilities::FileExists(mstrIniFile)) {
            // Every key of one look at the file.
            const winsys::IniReadScope scope;
            ReadIniFile();
        }
        ResetFlags();
    } catch (const std::exception& error) {
        LogFailure(FailureOf(error, "LoadConfiguration", "clsOpera:LoadConfiguration"));
    }
}

void OperaLib::WriteIniFile(BrowserResult& result) const {
    const auto fail = [&result](std::string step, std::int32_t number, std::string description) {
        AddLoggedFailure(result, {std::move(step), number, std::move(description),
                                  "clsOpera:ApplyConfiguration"});
    };
    if (mstrIniFile.empty()) {
        // Writing to an empty name would land in the Windows folder.
        fail("ApplyConfiguration", static_cast<std::int32_t>(winsys::ERROR_PATH_NOT_FOUND),
             "No folder for Opera's opera6.ini is known; the Opera settings were not written.");
        return;
    }

    struct Entry {
        const char* section;
        const char* key;
        std::string value;
    };
    std::string exceptions = mstrProxyExceptions;
    for (char& c : exceptions) {
        if (c == ';') {
            c = ',';
        }
    }
    std::vector<Entry> entries{
        {kUserPrefs, "Home URL", mstrDefaultHomePage},
        {kProxySection, "Automatic Proxy Configuration URL", mstrAutoConfigURL},
        {kProxySection, "Use Automatic Proxy Configuration", mblnUseAutoConfigURL ? "1" : "0"},
        {kProxySection, "No Proxy Servers", exceptions},
        {kProxySection, "No Proxy Servers Check", mblnProxyExceptionsEnabled ? "1" : "0"},
    };
    for (int i = 0; i < kProxyCount; ++i) {
        entries.push_back({kProxySection, kProxyKeys[i].use, mudtProxies[i].enabled ? "1" : "0"});
    }
    for (int i = 0; i < kProxyCount; ++i) {
        entries.push_back({kProxySection, kProxyKeys[i].server,
                           ServerValue(mudtProxies[i].address, mudtProxies[i].port)});
    }
    entries.push_back({kUserAgentSection, "Spoof UserAgent ID", mstrUserAgentID});
    entries.push_back({kUserAgentSection, "Spoof Version Code", mstrUserAgentVersion});

    // A line break would start lines of its own in the file, and cutting the value there
    // would write another value than the one asked for: such a value is refused, and with it
    // the whole apply, as for a file that refuses writes.
    for (const Entry& entry : entries) {
        if (entry.value.find_first_of("\r\n") != std::string::npos) {
            fail(std::string("ApplyConfiguration: [") + entry.section + "] " + entry.key,
                 kErrInvalidCall,
                 std::string("The value ") + entry.key + " of [" + entry.section +
                     "] holds a line break and cannot be written to " + mstrIniFile + ".");
            return;
        }
    }

    // All values reach the file in one rewrite: Opera never finds only some of them changed.
    // The values it holds are compared with one look at the file, and the writes, which
    // nothing else comes between, look at it once.
    const winsys::IniReadScope scope;
    winsys::IniWriteBatch batch;
    const winsys::IniLookScope look;
    for (const Entry& entry : entries) {
        // A key that already holds the value keeps its line as Opera wrote it, byte for byte.
        if (platform::profile::ReadIniValue(mstrIniFile, entry.section, entry.key, kAbsent) ==
                entry.value ||
            winsys::WritePrivateProfileStringA(entry.section, entry.key, entry.value.c_str(),
                                               mstrIniFile.c_str())) {
            continue;
        }
        // The file refuses writes (missing folder, read-only file): the next keys would fail
        // the same way, and one report says it. Nothing of this apply reaches the file.
        const auto code = static_cast<std::int32_t>(winsys::GetLastError());
        fail(std::string("ApplyConfiguration: [") + entry.section + "] " + entry.key, code,
             std::string("The value ") + entry.key + " of [" + entry.section +
                 "] could not be written to " + mstrIniFile + " (error " + std::to_string(code) +
                 ").");
        batch.Discard();
        return;
    }
    if (!batch.Flush()) {
        const auto code = static_cast<std::int32_t>(winsys::GetLastError());
        fail("ApplyConfiguration: WritePrivateProfileStringA", code,
             "The Opera settings could not be written to " + mstrIniFile + " (error " +
                 std::to_string(code) + ").");
    }
}

BrowserResult OperaLib::ApplyConfiguration() {
    BrowserResult result;
    if (!IsModified()) {
        return result;
    }
    WriteIniFile(result);
    if (result.Succeeded()) {
        ResetFlags();
        return result;
    }
    // Shown as the other browsers show what they could not write; the object stays marked,
    // so a later apply tries again.
    for (BrowserFailure& failure : result.failures) {
        platform::MsgBox("Error: " + failure.description, platform::vbExclamation,
                         platform::kDefaultCaption);
        failure.shown = true;
    }
    return result;
}

}  // namespace browsers
