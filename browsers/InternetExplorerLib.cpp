#include "browsers/InternetExplorerLib.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "browsers/BrowserText.h"
#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modLogging.h"
#include "winsys/Registry.h"
#include "winsys/Text.h"
#include "winsys/WinTypes.h"

namespace browsers {

namespace {

constexpr const char* kInternetSettings =
    "\\HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const char* kConnections =
    "\\HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
    "Settings\\Connections";
constexpr const char* kMain = "\\HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main";
constexpr const char* kRemoteAccess = "\\HKEY_CURRENT_USER\\RemoteAccess";
constexpr const char* kAddresses = "\\HKEY_CURRENT_USER\\RemoteAccess\\Addresses\\";
constexpr const char* kAutoDial =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\RAS AutoDial\\Default";

constexpr const char* kLogName = "clsExplorer";
// Byte and bit of DefaultConnectionSettings that switch automatic detection on.
constexpr std::size_t kAutoDetectByte = 8;
constexpr std::uint8_t kAutoDetectBit = 0x08;
// DefaultConnectionSettings as a fresh installation keeps it: the layout's version, a
// change counter, the flags (a direct connection) and empty proxy, exception and script
// fields.
constexpr std::array<std::uint8_t, 52> kUsualConnectionSettings = {0x3c, 0, 0, 0, 0, 0, 0, 0, 0x01};

void Trace(const char* text) {
    platform::modLogging::LogMessage(text, platform::modLogging::LOG_DEBUG);
}

// Whether a failed read found no value (or no key) rather than one it could not read.
bool IsMissing(std::int32_t error) {
    return error == static_cast<std::int32_t>(winsys::ERROR_FILE_NOT_FOUND);
}

// Whether a text holds a "%NAME%" that Windows would expand.
bool NamesAVariable(const std::string& text) {
    std::size_t open = text.find('%');
    while (open != std::string::npos) {
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string::npos) {
            return false;
        }
        if (close > open + 1) {
            return true;
        }
        open = close;
    }
    return false;
}

std::vector<std::uint8_t> FourBytes(std::uint8_t first) {
    return {first, 0, 0, 0};
}

// Whether a value read back holds what a write of `valueType` and `value` would leave.
bool Holds(const platform::RegValue& stored, std::int32_t storedType, std::int32_t valueType,
           const platform::RegWriteValue& value) {
    if (storedType != valueType) {
        return false;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return stored.text == *text;
    }
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value)) {
        return stored.bytes == *bytes;
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return stored.number == *number;
    }
    return false;
}

}  // namespace

InternetExplorerLib::InternetExplorerLib()
    : BrowserModel(platform::modAPI::GetIEVersion(), platform::modAPI::GetIEVersionString()) {
    mobjRegistry.SuppressErrors(true);
}

InternetExplorerLib::~InternetExplorerLib() = default;

// --- Properties --------------------------------------------------------------------------

const platform::Collection* InternetExplorerLib::DUNList() const {
    return mobjDUNList.get();
}
std::string InternetExplorerLib::CurrentDUN() const {
    return mstrCurrentDUN;
}
void InternetExplorerLib::CurrentDUN(const std::string& value) {
    Store(mstrCurrentDUN, value);
}
std::string InternetExplorerLib::ProxyExceptions() const {
    return mstrProxyExceptions;
}
void InternetExplorerLib::ProxyExceptions(const std::string& value) {
    Store(mstrProxyExceptions, value);
}
bool InternetExplorerLib::ProxyEnabled() const {
    return mblnProxyEnabled;
}
void InternetExplorerLib::ProxyEnabled(bool value) {
    Store(mblnProxyEnabled, value);
}
std::string InternetExplorerLib::HTTPAddress() const {
    return mudtProxy.HTTPAddress;
}
void InternetExplorerLib::HTTPAddress(const std::string& value) {
    StoreServer(mudtProxy.HTTPAddress, value);
}
std::string InternetExplorerLib::HTTPPort() const {
    return mudtProxy.HTTPPort;
}
void InternetExplorerLib::HTTPPort(const std::string& value) {
    StoreServer(mudtProxy.HTTPPort, value);
}
std::string InternetExplorerLib::FTPAddress() const {
    return mudtProxy.FTPAddress;
}
void InternetExplorerLib::FTPAddress(const std::string& value) {
    StoreServer(mudtProxy.FTPAddress, value);
}
std::string InternetExplorerLib::FTPPort() const {
    return mudtProxy.FTPPort;
}
void InternetExplorerLib::FTPPort(const std::string& value) {
    StoreServer(mudtProxy.FTPPort, value);
}
std::string InternetExplorerLib::GopherAddress() const {
    return mudtProxy.GopherAddress;
}
void InternetExplorerLib::GopherAddress(const std::string& value) {
    StoreServer(mudtProxy.GopherAddress, value);
}
std::string InternetExplorerLib::GopherPort() const {
    return mudtProxy.GopherPort;
}
void InternetExplorerLib::GopherPort(const std::string& value) {
    StoreServer(mudtProxy.GopherPort, value);
}
std::string InternetExplorerLib::SecureAddress() const {
    return mudtProxy.SecureAddress;
}
void InternetExplorerLib::SecureAddress(const std::string& value) {
    StoreServer(mudtProxy.SecureAddress, value);
}
std::string InternetExplorerLib::SecurePort() const {
    return mudtProxy.SecurePort;
}
void InternetExplorerLib::SecurePort(const std::string& value) {
    StoreServer(mudtProxy.SecurePort, value);
}
std::string InternetExplorerLib::SocksAddress() const {
    return mudtProxy.SocksAddress;
}
void InternetExplorerLib::SocksAddress(const std::string& value) {
    StoreServer(mudtProxy.SocksAddress, value);
}
std::string InternetExplorerLib::SocksPort() const {
    return mudtProxy.SocksPort;
}
void InternetExplorerLib::SocksPort(const std::string& value) {
    StoreServer(mudtProxy.SocksPort, value);
}
bool InternetExplorerLib::AutoDetectSettings() const {
    return mblnAutoDetectSettings;
}
void InternetExplorerLib::AutoDetectSettings(bool value) {
    Store(mblnAutoDetectSettings, value);
}
bool InternetExplorerLib::UseAutoConfigURL() const {
    return mblnUseAutoConfigURL;
}
void InternetExplorerLib::UseAutoConfigURL(bool value) {
    Store(mblnUseAutoConfigURL, value);
}
std::string InternetExplorerLib::AutoConfigURL() const {
    return mstrAutoConfigURL;
}
void InternetExplorerLib::AutoConfigURL(const std::string& value) {
    Store(mstrAutoConfigURL, value);
}
bool InternetExplorerLib::UseSameProxy() const {
    return mudtProxy.UseSameProxy;
}
void InternetExplorerLib::UseSameProxy(bool value) {
    StoreServer(mudtProxy.UseSameProxy, value);
}
bool InternetExplorerLib::IgnoreLocalAddresses() const {
    return mblnIgnoreLocalAddresses;
}
void InternetExplorerLib::IgnoreLocalAddresses(bool value) {
    Store(mblnIgnoreLocalAddresses, value);
}
std::string InternetExplorerLib::DefaultHomePage() const {
    return mstrDefaultHomePage;
}
void InternetExplorerLib::DefaultHomePage(const std::string& value) {
    Store(mstrDefaultHomePage, value);
}
bool InternetExplorerLib::ConnectViaLAN() const {
    return mblnConnectViaLAN;
}
void InternetExplorerLib::ConnectViaLAN(bool value) {
    Store(mblnConnectViaLAN, value);
}
void InternetExplorerLib::DisablePWDCache(bool value) {
    Store(mblnDisablePWDCache, value);
}
bool InternetExplorerLib::DisablePWDCache() const {
    return mblnDisablePWDCache;
}

// --- Registry helpers --------------------------------------------------------------------

bool InternetExplorerLib::ReadValue(const char* key, const char* name, platform::RegValue& value) {
    mobjRegistry.Cd(key);
    value = mobjRegistry.ValueOf(name);
    return mobjRegistry.LastError() == 0;
}

void InternetExplorerLib::WriteValue(const char* procedure, const char* key, const char* name,
                                     std::int32_t valueType, const platform::RegWriteValue& value,
                                     bool absentIsEmpty) {
    mobjRegistry.Cd(key);
    mobjRegistry.ValueOf(name, valueType, value);
    const std::int32_t result = mobjRegistry.LastError();
    if (result == 0) {
        return;
    }
    // A value that already holds what was to be written (a standard user applying the
    // machine's own dial-up connection, for example) is no failure.
    std::int32_t storedType = 0;
    mobjRegistry.Cd(key);
    const platform::RegValue stored = mobjRegistry.ValueOf(name, storedType);
    if (mobjRegistry.LastError() == 0 && Holds(stored, storedType, valueType, value)) {
        return;
    }
    const auto* text = std::get_if<std::string>(&value);
    if (absentIsEmpty && text != nullptr && text->empty() && IsMissing(mobjRegistry.LastError())) {
        return;
    }
    RecordFailure(procedure, std::string(procedure) + ": " + name, result,
                  std::string("The registry value ") + name + " of " + key +
                      " could not be written (error " + std::to_string(result) + ").");
}

namespace {

// The property whose value a writing procedure stores; none for the object as a whole.
std::string SettingOfProcedure(const std::string& procedure) {
    static const std::pair<const char*, const char*> kSettings[] = {
        {"SetProxyAddresses", "HTTPAddress"},
        {"SetProxyEnabled", "ProxyEnabled"},
        {"SetProxyExceptions", "ProxyExceptions"},
        {"SetDefaultHomePage", "DefaultHomePage"},
        {"SetConnectViaLAN", "ConnectViaLAN"},
        {"SetDUN", "CurrentDUN"},
        {"SetAutoDetectSettings", "AutoDetectSettings"},
        {"SetAutoConfigURL", "AutoConfigURL"},
        {"SetDisablePWDCache", "DisablePWDCache"},
    };
    for (const auto& [name, setting] : kSettings) {
        if (procedure == name) {
            return setting;
        }
    }
    return {};
}

}  // namespace

void InternetExplorerLib::RecordFailure(const char* procedure, const std::string& step,
                                        std::int32_t number, const std::string& description) {
    AddLoggedFailure(mobjApplyResult,
                     {step, number, description, std::string(kLogName) + ":" + procedure, false,
                      SettingOfProcedure(procedure)});
}

namespace {

// Only the "<local>" item (in any case) is taken out; every other exception stays, in its
// order, also those written after it.
void SplitProxyOverride(const std::string& text, std::string& exceptions, bool& ignoreLocal) {
    ignoreLocal = false;
    exceptions.clear();
    bool first = true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        const std::string item = text.substr(start, end == std::string::npos ? end : end - start);
        if (winsys::EqualsNoCase(TrimBlanks(item), "<local>")) {
            ignoreLocal = true;
        } else {
            if (!first) {
                exceptions += ';';
            }
            exceptions += item;
            first = false;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

}  // namespace

void InternetExplorerLib::TakeProxyOverride(const std::string& text) {
    SplitProxyOverride(text, mstrProxyExceptions, mblnIgnoreLocalAddresses);
}

bool InternetExplorerLib::ReadStoredText(const char* key, const char* name, std::string& text) {
    std::int32_t type = 0;
    mobjRegistry.Cd(key);
    platform::RegValue value = mobjRegistry.ValueOf(name, type);
    if (mobjRegistry.LastError() != 0 || type != platform::kRegTypeString) {
        return false;
    }
    text = std::move(value.text);
    return true;
}

std::string InternetExplorerLib::ProxyOverrideText() const {
    return mblnIgnoreLocalAddresses ? mstrProxyExceptions + ";<local>" : mstrProxyExceptions;
}

std::string InternetExplorerLib::BuildProxyServer() const {
    return browsers::BuildProxyServer(mudtProxy);
}

void InternetExplorerLib::SplitProxyServer(const std::string& text) {
    browsers::SplitProxyServer(text, mudtProxy);
}

// --- Reading from the registry -----------------------------------------------------------

// A text that does not read whole still gives the servers it names, for the window to show;
// a value that is not there leaves the servers as they are.
void InternetExplorerLib::GetProxyAddresses() {
    Trace("clsExplorer - getProxyAddresses");
    std::string stored;
    if (ReadStoredText(kInternetSettings, "ProxyServer", stored)) {
        const std::string text = TrimBlanks(stored);
        SplitProxyServer(text);
        mblnProxyServerUnread = !ProxyServerReadsWhole(text);
        if (mblnProxyServerUnread) {
            platform::modLogging::LogMessage(
                "clsExplorer - getProxyAddresses: the ProxyServer value '" + stored +
                    "' cannot be read whole; a save leaves it out and an apply leaves it as it "
                    "stands until proxy servers are given",
                platform::modLogging::LOG_ERROR);
        }
        return;
    }
    mblnProxyServerUnread = !IsMissing(mobjRegistry.LastError());
    if (mblnProxyServerUnread) {
        platform::modLogging::LogMessage(
            "clsExplorer - getProxyAddresses: the ProxyServer value cannot be read as text "
            "(error " +
                std::to_string(mobjRegistry.LastError()) +
                "); a save leaves it out and an apply leaves it as it stands until proxy "
                "servers are given",
            platform::modLogging::LOG_ERROR);
    }
}

void InternetExplorerLib::GetProxyEnabled() {
    Trace("clsExplorer - getProxyEnabled");
    platform::RegValue value;
    mblnProxyEnabled = ReadValue(kInternetSettings, "ProxyEnable", value) && !value.bytes.empty() &&
                       value.bytes[0] == 1;
}

void InternetExplorerLib::GetProxyExceptions() {
    Trace("clsExplorer - getProxyExceptions");
    platform::RegValue value;
    if (ReadValue(kInternetSettings, "ProxyOverride", value)) {
        TakeProxyOverride(value.text);
    } else {
        mblnIgnoreLocalAddresses = false;
    }
}

void InternetExplorerLib::GetDefaultHomePage() {
    Trace("clsExplorer - getDefaultHomePage");
    platform::RegValue value;
    mstrDefaultHomePage = ReadValue(kMain, "Start Page", value) ? value.text : std::string();
}

void InternetExplorerLib::GetConnectViaLAN() {
    Trace("clsExplorer - getConnectVIALan");
    // Windows never dials where the value (or its key) is not there: that is the local
    // network. A value there but unreadable says nothing, and reads as dialling.
    mobjRegistry.Cd(kInternetSettings);
    if (mobjRegistry.LastError() == 0) {
        const platform::RegValue value = mobjRegistry.ValueOf("EnableAutoDial");
        if (mobjRegistry.LastError() == 0) {
            mblnConnectViaLAN = !value.bytes.empty() && value.bytes[0] == 0;
            return;
        }
    }
    mblnConnectViaLAN = IsMissing(mobjRegistry.LastError());
}

void InternetExplorerLib::GetDUNList() {
    Trace("clsExplorer - getDUNList");
    mobjDUNList = std::make_unique<platform::Collection>();
    platform::RegValue value;
    if (platform::modAPI::GetCurrentOSTag() == "9x") {
        mobjRegistry.Cd(kRemoteAccess);
        if (mobjRegistry.LastError() != 0) {
            mstrCurrentDUN.clear();
        } else {
            value = mobjRegistry.ValueOf("InternetProfile");
            if (mobjRegistry.LastError() == 0) {
                mstrCurrentDUN = value.text;
            }
        }
        mobjRegistry.Cd(kAddresses);
        if (mobjRegistry.LastError() == 0) {
            const auto entries = mobjRegistry.DirValue();
            if (entries && mobjRegistry.LastError() == 0) {
                for (std::size_t k = 0; k < entries->size(); ++k) {
                    mobjDUNList->Add((*entries)[k].name, std::to_string(k));
                }
            }
        }
        return;
    }
    mobjRegistry.Cd(kAutoDial);
    if (mobjRegistry.LastError() != 0) {
        mstrCurrentDUN.clear();
    } else {
        value = mobjRegistry.ValueOf("DefaultInternet");
        if (mobjRegistry.LastError() == 0) {
            mstrCurrentDUN = value.text;
        }
    }
    std::vector<std::string> names;
    try {
        if (platform::modAPI::GetDialUpEntryCount() >= 1) {
            names = platform::modAPI::GetDialUpEntryNames();
        }
    } catch (const platform::RaisedError& error) {
        // Without dial-up networking there is nothing to choose from; the rest of the
        // browser's settings must still load.
        if (error.Number() != platform::modAPI::kErrLoadingDll) {
            throw;
        }
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        mobjDUNList->Add(names[k], std::to_string(k));
    }
}

void InternetExplorerLib::GetAutoDetectSettings() {
    Trace("clsExplorer - GetAutoDetectSettings");
    platform::RegValue value;
    // A value too short to have the flag byte reads as detection off.
    mblnAutoDetectSettings = ReadValue(kConnections, "DefaultConnectionSettings", value) &&
                             value.bytes.size() > kAutoDetectByte &&
                             (value.bytes[kAutoDetectByte] & kAutoDetectBit) != 0;
}

void InternetExplorerLib::GetAutoConfigURL() {
    Trace("clsExplorer - getAutoConfigURL");
    platform::RegValue value;
    mstrAutoConfigURL =
        ReadValue(kInternetSettings, "AutoConfigURL", value) ? TrimBlanks(value.text) : "";
    mblnUseAutoConfigURL = !mstrAutoConfigURL.empty();
}

void InternetExplorerLib::GetDisablePWDCache() {
    platform::RegValue value;
    mblnDisablePWDCache =
        ReadValue(kInternetSettings, "DisablePasswordCaching", value) && value.number == 1;
}

// --- Writing to the registry -------------------------------------------------------------

// A stored text that already says what the members say stays as it is, byte for byte
// (its order, blanks and any entries this program does not hold): an apply must not change
// what it did not change. Both sides are taken apart from nothing, so that a server only
// the members hold (a SOCKS server, which a text without one leaves as it was) counts as
// a change, and a member the text cannot hold (a port without its address, the other
// protocols' servers beside one for all) does not.
// A value whose servers were not read, and none given since, stays as it stands.
void InternetExplorerLib::SetProxyAddresses() {
    if (mblnProxyServerUnread) {
        return;
    }
    const std::string text = BuildProxyServer();
    std::string stored;
    if (ReadStoredText(kInternetSettings, "ProxyServer", stored)) {
        ProxyServers read;
        browsers::SplitProxyServer(TrimBlanks(stored), read);
        ProxyServers written;
        browsers::SplitProxyServer(text, written);
        if (read == written) {
            return;
        }
    }
    WriteValue("SetProxyAddresses", kInternetSettings, "ProxyServer", platform::kRegTypeString,
               text);
}

void InternetExplorerLib::SetProxyEnabled() {
    WriteValue("SetProxyEnabled", kInternetSettings, "ProxyEnable", platform::kRegTypeBinary,
               FourBytes(mblnProxyEnabled ? 1 : 0));
}

void InternetExplorerLib::SetProxyExceptions() {
    std::string stored;
    if (ReadStoredText(kInternetSettings, "ProxyOverride", stored)) {
        std::string exceptions;
        bool ignoreLocal = false;
        SplitProxyOverride(stored, exceptions, ignoreLocal);
        if (exceptions == mstrProxyExceptions && ignoreLocal == mblnIgnoreLocalAddresses) {
            return;
        }
    }
    WriteValue("SetProxyExceptions", kInternetSettings, "ProxyOverride", platform::kRegTypeString,
               ProxyOverrideText());
}

// An unchanged start page stays as it is, its type included: one kept as REG_EXPAND_SZ
// ("%USERPROFILE%\start.htm") has to go on being expanded, and where there is none, no
// empty one is made. A changed page stays expandable while it still names a variable.
void InternetExplorerLib::SetDefaultHomePage() {
    mobjRegistry.Cd(kMain);
    std::int32_t readError = mobjRegistry.LastError();
    platform::RegValue stored;
    if (readError == 0) {
        stored = mobjRegistry.ValueOf("Start Page");
        readError = mobjRegistry.LastError();
    }
    winsys::DWORD storedType = winsys::REG_NONE;
    if (readError == 0) {
        storedType = mobjRegistry.StoredType("Start Page");
        const bool text = storedType == winsys::REG_SZ || storedType == winsys::REG_EXPAND_SZ;
        if (text && stored.text == mstrDefaultHomePage) {
            return;
        }
    } else if (IsMissing(readError) && mstrDefaultHomePage.empty()) {
        return;
    }
    const bool expandable =
        storedType == winsys::REG_EXPAND_SZ && NamesAVariable(mstrDefaultHomePage);
    WriteValue("SetDefaultHomePage", kMain, "Start Page",
               expandable ? platform::kRegTypeExpandString : platform::kRegTypeString,
               mstrDefaultHomePage);
}

void InternetExplorerLib::SetConnectViaLAN() {
    WriteValue("SetConnectViaLAN", kInternetSettings, "EnableAutodial", platform::kRegTypeBinary,
               FourBytes(mblnConnectViaLAN ? 0 : 1));
}

void InternetExplorerLib::SetDUN() {
    const bool is9x = platform::modAPI::GetCurrentOSTag() == "9x";
    const char* key = is9x ? kRemoteAccess : kAutoDial;
    mobjRegistry.Cd(key);
    if (mobjRegistry.LastError() != 0 && mstrCurrentDUN.empty()) {
        return;  // no dial-up settings on this machine, and no connection to record
    }
    // No connection chosen where none is recorded is no failure either: a standard user
    // cannot write the machine's AutoDial key, and would otherwise see every apply fail.
    WriteValue("SetDUN", key, is9x ? "InternetProfile" : "DefaultInternet",
               platform::kRegTypeString, mstrCurrentDUN, true);
}

void InternetExplorerLib::SetAutoDetectSettings() {
    Trace("clsExplorer - SetAutoDetectSettings");
    platform::RegValue value;
    if (!ReadValue(kConnections, "DefaultConnectionSettings", value)) {
        // Without the value detection is off and nothing is written; switching it on
        // cannot be done.
        if (mblnAutoDetectSettings) {
            const std::int32_t cause = mobjRegistry.LastError();
            RecordFailure(
                "SetAutoDetectSettings", "SetAutoDetectSettings: DefaultConnectionSettings", cause,
                std::string("Automatic detection cannot be switched on: the registry "
                            "value DefaultConnectionSettings of ") +
                    kConnections + " cannot be read (error " + std::to_string(cause) + ").");
        }
        return;
    }
    std::vector<std::uint8_t> bytes = value.bytes;
    if (bytes.size() <= kAutoDetectByte) {
        // Too short to hold the flag: detection reads as off. Switching it on writes a
        // value of the usual layout, keeping the bytes that were there.
        if (!mblnAutoDetectSettings) {
            return;
        }
        std::vector<std::uint8_t> usual(kUsualConnectionSettings.begin(),
                                        kUsualConnectionSettings.end());
        std::copy(bytes.begin(), bytes.end(), usual.begin());
        bytes = std::move(usual);
        platform::modLogging::LogMessage(
            "clsExplorer - SetAutoDetectSettings: DefaultConnectionSettings held " +
                std::to_string(value.bytes.size()) +
                " bytes, too few for the detection flag; written in the usual layout",
            platform::modLogging::LOG_INFORMATION);
    }
    if (mblnAutoDetectSettings) {
        bytes[kAutoDetectByte] |= kAutoDetectBit;
    } else {
        bytes[kAutoDetectByte] &= static_cast<std::uint8_t>(~kAutoDetectBit);
    }
    WriteValue("SetAutoDetectSettings", kConnections, "DefaultConnectionSettings",
               platform::kRegTypeBinary, bytes);
}

void InternetExplorerLib::SetAutoConfigURL() {
    if (mblnUseAutoConfigURL) {
        WriteValue("SetAutoConfigURL", kInternetSettings, "AutoConfigURL", platform::kRegTypeString,
                   mstrAutoConfigURL);
        return;
    }
    mobjRegistry.Cd(kInternetSettings);
    if (mobjRegistry.LastError() != 0) {
        return;  // no key, so no script address either
    }
    mobjRegistry.DeleteValue("AutoConfigURL");
    const std::int32_t result = mobjRegistry.LastError();
    if (result != 0 && !IsMissing(result)) {
        RecordFailure("SetAutoConfigURL", "SetAutoConfigURL: AutoConfigURL", result,
                      std::string("The registry value AutoConfigURL of ") + kInternetSettings +
                          " could not be deleted (error " + std::to_string(result) + ").");
    }
}

void InternetExplorerLib::SetDisablePWDCache() {
    mobjRegistry.Cd(kInternetSettings);
    if (mobjRegistry.LastError() != 0) {
        if (mblnDisablePWDCache) {
            RecordFailure("SetDisablePWDCache", "SetDisablePWDCache: DisablePasswordCaching",
                          mobjRegistry.LastError(),
                          std::string("Password caching cannot be switched off: ") +
                              kInternetSettings + " cannot be opened.");
        }
        return;
    }
    WriteValue("SetDisablePWDCache", kInternetSettings, "DisablePasswordCaching",
               platform::kRegTypeDword, mblnDisablePWDCache ? 1.0 : 0.0);
}

// --- The whole object --------------------------------------------------------------------

void InternetExplorerLib::LoadConfiguration() {
    Trace("clsExplorer - loadConfiguration");
    // The settings as they are at one moment, in one registry transaction.
    const winsys::RegistryReadScope registry;
    GetProxyAddresses();
    GetProxyEnabled();
    GetProxyExceptions();
    GetDefaultHomePage();
    GetConnectViaLAN();
    GetDUNList();
    GetAutoDetectSettings();
    GetAutoConfigURL();
    GetDisablePWDCache();
    ResetFlags();
}

BrowserResult InternetExplorerLib::ApplyConfiguration() {
    Trace("clsExplorer - ApplyConfiguration");
    BrowserResult result;
    if (!IsModified()) {
        return result;
    }
    mobjApplyResult = {};
    // One transaction: Internet Explorer never reads a proxy server without its switch.
    winsys::RegistryTransaction transaction;
    try {
        SetProxyAddresses();
        SetProxyEnabled();
        SetProxyExceptions();
        SetDefaultHomePage();
        SetConnectViaLAN();
        SetDUN();
        SetAutoDetectSettings();
        SetAutoConfigURL();
        SetDisablePWDCache();
    } catch (const platform::RaisedError& error) {
        RecordFailure("ApplyConfiguration", "ApplyConfiguration", error.Number(),
                      error.Description());
    }
    if (!transaction.Commit()) {
        RecordFailure("ApplyConfiguration", "ApplyConfiguration",
                      static_cast<std::int32_t>(winsys::ERROR_CANTWRITE),
                      "The registry did not take the Internet Explorer settings.");
    }
    result = std::exchange(mobjApplyResult, {});
    if (result.Succeeded()) {
        ResetFlags();
    }
    return result;
}

}  // namespace browsers
