// Reading the current profile's settings from its prefs.js and writing them back: which
// preference carries which setting, in which order, with which conversion.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "browsers/BrowserText.h"
#include "browsers/NavigatorLib.h"
#include "browsers/NavigatorPrefsLib.h"
#include "platform/Conversions.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "winsys/FileSystem.h"
#include "winsys/WinTypes.h"

namespace browsers {

namespace {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LOG_ERROR;
using platform::modLogging::LogMessage;

constexpr const char* kApplySource = "clsNavigator:ApplyConfiguration";
constexpr int kMsgNoPrefsFile = 32;
constexpr int kMsgApplyFailed = 33;
constexpr int kMsgFileNotOpened = 12;
constexpr std::int32_t kErrOverflow = 6;
constexpr std::int32_t kErrTypeMismatch = 13;
constexpr long long kLargestPort = 65535;

// A port (or the SOCKS version) as the number prefs.js holds: the number between blanks,
// rounded (halves to the even neighbour); an empty or blank text gives 0. A text that is
// no number, also one that only begins with one ("8,080", "80abc", "0x50"), is refused
// rather than cut to its leading digits, which would write another port; a number above
// 65,535 is no port. Both raise an error that names the setting and its value.
std::int32_t ToPrefNumber(const char* pref, const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return 0;
    }
    const auto isDigit = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    std::size_t end = first;
    while (isDigit(end))
        ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (isDigit(end))
            ++end;
    }
    const bool digits = isDigit(first) || (text[first] == '.' && isDigit(first + 1));
    if (!digits || text.find_first_not_of(" \t", end) != std::string::npos) {
        throw platform::RaisedError(
            kErrTypeMismatch,
            std::string("Type mismatch: ") + pref + " is \"" + text + "\", which is not a number.",
            kApplySource);
    }
    const long long value = platform::RoundHalfEven(platform::LeadingNumber(text));
    if (value > kLargestPort) {
        throw platform::RaisedError(
            kErrOverflow, std::string("Overflow: ") + pref + " is \"" + text + "\", above 65535.",
            kApplySource);
    }
    return static_cast<std::int32_t>(value);
}

// The property a number preference holds.
std::string SettingOfPref(const std::string& pref) {
    static const std::pair<const char*, const char*> kSettings[] = {
        {"network.proxy.http_port", "HTTPPort"},         {"network.proxy.ftp_port", "FTPPort"},
        {"network.proxy.gopher_port", "GopherPort"},     {"network.proxy.ssl_port", "SecurePort"},
        {"network.hosts.socks_serverport", "SocksPort"}, {"network.proxy.socks_port", "SocksPort"},
        {"network.proxy.socks_version", "SocksVersion"}, {"network.proxy.wais_port", "WAISPort"},
    };
    for (const auto& [name, setting] : kSettings) {
        if (pref == name) {
            return setting;
        }
    }
    return {};
}

}  // namespace

std::string NavigatorLib::CurrentPrefsPath() const {
    if (!mobjPrefsFile.Contains(mstrCurrentProfile)) {
        return {};
    }
    return mobjPrefsFile.Item(mstrCurrentProfile);
}

bool NavigatorLib::PrefsFileMissing(const std::string& path) {
    const winsys::DWORD attributes = winsys::GetFileAttributesA(path.c_str());
    if (attributes != winsys::INVALID_FILE_ATTRIBUTES &&
        (attributes & winsys::FILE_ATTRIBUTE_DIRECTORY) == 0) {
        mstrMissingReported.clear();
        return false;
    }
    if (mstrMissingReported != path) {
        mstrMissingReported = path;
        platform::MsgBox(platform::modLocalization::GetMessageText(kMsgFileNotOpened, path),
                         platform::vbExclamation, platform::kDefaultCaption);
    }
    return true;
}

void NavigatorLib::LoadConfiguration() {
    bool opened = false;
    try {
        Debug("LoadConfiguration");
        Debug("Current Profile: " + mstrCurrentProfile);
        Debug("mobjPrefsFile.Count: " + std::to_string(mobjPrefsFile.Count()));
        const std::string path = CurrentPrefsPath();
        const bool missing = !path.empty() && PrefsFileMissing(path);
        if (missing) {
            LogMessage(
                "NavigatorLib:LoadConfiguration - the preference file " + path + " is not there",
                LOG_ERROR);
        } else if (!path.empty()) {
            Debug("Read Prefs [" + mstrPrefsFile + "]");
            mobjPrefs->OpenPrefsFile(path, false);
            opened = true;
        }
        // A file that could not be read has been reported by the store; reading its
        // settings would report each of them again and find nothing.
        if (opened && mobjPrefs->Failures() > 0) {
            opened = false;
            mobjPrefs->ClosePrefsFile();
        }
        if (opened) {
            // A value that cannot be read marks its own key again.
            mcolUnreadKeys.clear();
            Debug("Read Settings");
            GetProxyAddresses();
            GetProxyExceptions();
            GetConnectViaLAN();
            GetProxyEnabled();
            GetDefaultHomePage();
            GetAutoConfigURL();

            Debug("Read E-Mail Settings");
            GetEMailFullName();
            GetEMailAddr();
            GetEMailReplyToAddr();
            GetEMailPOP3Server();
            GetEMailPOP3Login();
            GetEMailSMTPServer();
            GetEMailSMTPLogin();
            GetEMailOrganization();
            GetEMailLeaveMailOnServer();
            Debug("Close Prefs File");
            opened = false;
            mobjPrefs->ClosePrefsFile();
        } else {
            MarkSettingsUnread();
        }
        ResetFlags();
    } catch (const std::exception& error) {
        if (opened) {
            mobjPrefs->ClosePrefsFile();  // opened for reading: closing writes nothing
        }
        MarkSettingsUnread();
        const std::string description = DescriptionOf(error);
        LogMessage("NavigatorLib:LoadConfiguration - " + description, LOG_ERROR);
        platform::MsgBox("Error in NavigatorLib:loadConfiguration:" + description,
                         platform::vbExclamation, platform::kDefaultCaption);
    }
}

BrowserResult NavigatorLib::ApplyConfiguration() {
    BrowserResult result;
    Debug("ApplyConfiguration");
    if (!IsModified()) {
        return result;
    }
    const std::string path = CurrentPrefsPath();
    if (path.empty()) {
        const std::string message = platform::modLocalization::GetMessageText(kMsgNoPrefsFile);
        platform::MsgBox(message, platform::vbExclamation, platform::kDefaultCaption);
        // The number is a result code like every other failure's, not the message's number.
        AddLoggedFailure(result, {"ApplyConfiguration: " + mstrCurrentProfile,
                                  static_cast<std::int32_t>(winsys::ERROR_FILE_NOT_FOUND), message,
                                  kApplySource, true});
        ResetFlags();
        return result;
    }

    if (PrefsFileMissing(path)) {
        // Shown once already, naming the file; still marked, so a later apply tries again.
        AddLoggedFailure(result,
                         {"ApplyConfiguration: " + mstrCurrentProfile,
                          static_cast<std::int32_t>(winsys::ERROR_FILE_NOT_FOUND),
                          "The preference file " + path + " is not there.", kApplySource, true});
        return result;
    }

    bool opened = false;
    mstrFailedSetting.clear();
    try {
        mobjPrefs->OpenPrefsFile(path, true);
        opened = true;
        if (mobjPrefs->Failures() > 0) {
            // The store has reported the file it could not read; writing the settings into
            // nothing would report each of them again.
            opened = false;
            mobjPrefs->ClosePrefsFile();
            BrowserFailure failure;
            failure.step = "ApplyConfiguration: " + mstrCurrentProfile;
            failure.description = "The preference file " + path + " could not be opened.";
            failure.source = kApplySource;
            failure.shown = true;
            result.failures.push_back(std::move(failure));
            return result;
        }
        SetProxyAddresses();
        SetProxyExceptions();
        SetConnectViaLAN();
        SetProxyEnabled();
        SetDefaultHomePage();
        SetAutoConfigURL();
        SetEMailFullName();
        SetEMailAddr();
        SetEMailReplyToAddr();
        SetEMailPOP3Server();
        SetEMailPOP3Login();
        SetEMailSMTPServer();
        SetEMailSMTPLogin();
        SetEMailOrganization();
        SetEMailLeaveMailOnServer();
        opened = false;
        mobjPrefs->ClosePrefsFile();
        if (mobjPrefs->Failures() > 0) {
            // The store has logged and shown each failure itself; the file may not hold
            // the settings, so the object stays marked and a later apply tries again. The
            // store still holds the edits and the folder's lock after a failed rewrite: they
            // are dropped, so that nothing writes them later (when the store goes away)
            // over what the browser saved since, and no other apply waits for the lock.
            mobjPrefs->DiscardPrefsFile();
            BrowserFailure failure;
            failure.step = "ApplyConfiguration: " + mstrCurrentProfile;
            failure.description = "The preference file could not be written.";
            failure.source = kApplySource;
            failure.shown = true;
            result.failures.push_back(std::move(failure));
            return result;
        }
    } catch (const std::exception& error) {
        if (opened) {
            // The edits made before the error are dropped, so the file keeps its content.
            mobjPrefs->DiscardPrefsFile();
        }
        BrowserFailure failure =
            FailureOf(error, "ApplyConfiguration: " + mstrCurrentProfile, kApplySource);
        failure.shown = true;
        failure.setting = mstrFailedSetting;
        failure.partNotWritten = true;  // the file was left as it was
        AddLoggedFailure(result, std::move(failure));
        platform::MsgBox(
            platform::modLocalization::GetMessageText(kMsgApplyFailed, mstrCurrentProfile),
            platform::vbExclamation, platform::kDefaultCaption);
        return result;  // still marked, so a later apply tries again
    }
    ResetFlags();
    return result;
}

// --- Reading ----------------------------------------------------------------------------

std::string NavigatorLib::ReadPref(const char* key, const char* pref) {
    const int failures = mobjPrefs->Failures();
    std::string value = mobjPrefs->GetSetting(pref);
    if (mobjPrefs->Failures() > failures) {
        mcolUnreadKeys.insert(key);
    } else {
        mcolUnreadKeys.erase(key);
    }
    return value;
}

void NavigatorLib::GetProxyAddresses() {
    Debug("getProxyAddresses");
    mstrHTTPAddress = ReadPref("NNHTTPADDRESS", "network.proxy.http");
    mstrHTTPPort = ReadPref("NNHTTPPORT", "network.proxy.http_port");
    mstrFTPAddress = ReadPref("NNFTPADDRESS", "network.proxy.ftp");
    mstrFTPPort = ReadPref("NNFTPPORT", "network.proxy.ftp_port");
    mstrSecureAddress = ReadPref("NNSSLADDRESS", "network.proxy.ssl");
    mstrSecurePort = ReadPref("NNSSLPORT", "network.proxy.ssl_port");
    mstrGopherAddress = ReadPref("NNGOPHERADDRESS", "network.proxy.gopher");
    mstrGopherPort = ReadPref("NNGOPHERPORT", "network.proxy.gopher_port");
    if (Version() < 6.0f) {
        mstrSocksAddress = ReadPref("NNSOCKSADDRESS", "network.hosts.socks_server");
        mstrSocksPort = ReadPref("NNSOCKSPORT", "network.hosts.socks_serverport");
    } else {
        mstrSocksAddress = ReadPref("NNSOCKSADDRESS", "network.proxy.socks");
        mstrSocksPort = ReadPref("NNSOCKSPORT", "network.proxy.socks_port");
        mstrSocksVersion = ReadPref("NNSOCKSVERSION", "network.proxy.socks_version");
        if (mstrSocksVersion.empty()) {
            mstrSocksVersion = "5";
        }
    }
    mstrWAISAddress = ReadPref("NNWAISADDRESS", "network.proxy.wais");
    mstrWAISPort = ReadPref("NNWAISPORT", "network.proxy.wais_port");
}

void NavigatorLib::GetProxyExceptions() {
    Debug("getProxyExceptions");
    mstrProxyExceptions = ReadPref("NNPROXYOVERRIDE", "network.proxy.no_proxies_on");
}

void NavigatorLib::GetConnectViaLAN() {
    Debug("getConnectViaLAN");
    mblnConnectViaLAN = ReadPref("NNDIRECTCONNECTION", "network.proxy.type").empty();
}

void NavigatorLib::GetProxyEnabled() {
    Debug("getProxyEnabled");
    mblnProxyEnabled = ReadPref("NNPROXYENABLE", "network.proxy.type") == "1";
}

void NavigatorLib::GetDefaultHomePage() {
    Debug("getDeafultHomePage");
    mstrDefaultHomePage = ReadPref("NNDEFHOMEPAGE", "browser.startup.homepage");
}

void NavigatorLib::GetAutoConfigURL() {
    Debug("getAutoConfigURL");
    mstrAutoConfigURL = ReadPref("NNAUTOCONFIGURL", "network.proxy.autoconfig_url");
}

void NavigatorLib::ReadMailPref(const char* procedure, const char* key, const char* pref,
                                std::string& member) {
    Debug(procedure);
    member = ReadPref(key, pref);
}

void NavigatorLib::GetEMailFullName() {
    ReadMailPref("GetEMailFullName", "EMailFullName", "mail.identity.username", mstrEMailFullName);
}

void NavigatorLib::GetEMailAddr() {
    ReadMailPref("GetEMailAddr", "EMailAddr", "mail.identity.useremail", mstrEMailAddr);
}

void NavigatorLib::GetEMailReplyToAddr() {
    ReadMailPref("GetEMailReplyToAddr", "EMailReplyToAddr", "mail.identity.reply_to",
                 mstrEMailReplyToAddr);
}

void NavigatorLib::GetEMailPOP3Server() {
    ReadMailPref("GetEMailPOP3Server", "EMailPOP3Server", "network.hosts.pop_server",
                 mstrEMailPOP3Server);
}

void NavigatorLib::GetEMailPOP3Login() {
    ReadMailPref("GetEMailPOP3Login", "EMailPOP3Login", "mail.pop_name", mstrEMailPOP3Login);
}

void NavigatorLib::GetEMailSMTPServer() {
    ReadMailPref("GetEMailSMTPServer", "EMailSMTPServer", "network.hosts.smtp_server",
                 mstrEMailSMTPServer);
}

void NavigatorLib::GetEMailSMTPLogin() {
    ReadMailPref("GetEMailSMTPLogin", "EMailSMTPLogin", "mail.smtp_name", mstrEMailSMTPLogin);
}

void NavigatorLib::GetEMailOrganization() {
    ReadMailPref("GetEMailOrganization", "EMailOrganization", "mail.identity.organization",
                 mstrEMailOrganization);
}

void NavigatorLib::GetEMailLeaveMailOnServer() {
    Debug("GetEMailLeaveMailOnServer");
    mblnEMailLeaveMailOnServer =
        LowerAnsi(ReadPref("EMailLeaveMailOnServer", "mail.leave_on_server")) == "true";
}

// --- Writing ----------------------------------------------------------------------------

// A number that the file already holds as typed (an absent one as empty) is not written
// again, so an apply that changed something else leaves its line, or its absence, as it is.
// A line whose value cannot be read is written over only when the setting was given.
void NavigatorLib::WriteNumberPref(const char* key, const char* pref, const std::string& text) {
    if (Unread(key) || mobjPrefs->ReadSetting(pref) == text) {
        return;
    }
    std::int32_t number = 0;
    try {
        number = ToPrefNumber(pref, text);
    } catch (const platform::RaisedError&) {
        mstrFailedSetting = SettingOfPref(pref);
        throw;
    }
    mobjPrefs->SaveSettingInt(pref, number);
}

void NavigatorLib::WriteTextPref(const char* key, const char* pref, const std::string& value) {
    if (Unread(key) || (value.empty() && mobjPrefs->ReadSetting(pref) == std::string())) {
        return;
    }
    mobjPrefs->SaveSettingStr(pref, value);
}

void NavigatorLib::SetProxyAddresses() {
    Debug("setProxyAddresses");
    WriteTextPref("NNHTTPADDRESS", "network.proxy.http", mstrHTTPAddress);
    WriteNumberPref("NNHTTPPORT", "network.proxy.http_port", mstrHTTPPort);
    WriteTextPref("NNFTPADDRESS", "network.proxy.ftp", mstrFTPAddress);
    WriteNumberPref("NNFTPPORT", "network.proxy.ftp_port", mstrFTPPort);
    WriteTextPref("NNGOPHERADDRESS", "network.proxy.gopher", mstrGopherAddress);
    WriteNumberPref("NNGOPHERPORT", "network.proxy.gopher_port", mstrGopherPort);
    WriteTextPref("NNSSLADDRESS", "network.proxy.ssl", mstrSecureAddress);
    WriteNumberPref("NNSSLPORT", "network.proxy.ssl_port", mstrSecurePort);
    if (Version() < 6.0f) {
        WriteTextPref("NNSOCKSADDRESS", "network.hosts.socks_server", mstrSocksAddress);
        WriteNumberPref("NNSOCKSPORT", "network.hosts.socks_serverport", mstrSocksPort);
    } else {
        WriteTextPref("NNSOCKSADDRESS", "network.proxy.socks", mstrSocksAddress);
        WriteNumberPref("NNSOCKSPORT", "network.proxy.socks_port", mstrSocksPort);
        WriteNumberPref("NNSOCKSVERSION", "network.proxy.socks_version", mstrSocksVersion);
    }
    WriteTextPref("NNWAISADDRESS", "network.proxy.wais", mstrWAISAddress);
    WriteNumberPref("NNWAISPORT", "network.proxy.wais_port", mstrWAISPort);
}

void NavigatorLib::SetProxyExceptions() {
    WriteTextPref("NNPROXYOVERRIDE", "network.proxy.no_proxies_on", mstrProxyExceptions);
}

void NavigatorLib::SetConnectViaLAN() {
    if (mblnConnectViaLAN && !Unread("NNDIRECTCONNECTION")) {
        mobjPrefs->DeleteSetting("network.proxy.type");
    }
}

void NavigatorLib::SetProxyEnabled() {
    if (mblnProxyEnabled && !Unread("NNPROXYENABLE")) {
        mobjPrefs->SaveSettingInt("network.proxy.type", 1);
    }
}

void NavigatorLib::SetDefaultHomePage() {
    Debug("setDefaultHomePage");
    WriteTextPref("NNDEFHOMEPAGE", "browser.startup.homepage", mstrDefaultHomePage);
}

void NavigatorLib::SetAutoConfigURL() {
    // A stored type that also reads as neither the local network nor the proxy (2, or 4 for
    // automatic detection, say) already says what the settings say: it stays. While either
    // setting the type holds is unread, which of the three it is stays unknown.
    const std::optional<std::string> stored = mobjPrefs->ReadSetting("network.proxy.type");
    const bool neither = stored && !stored->empty() && *stored != "1";
    const bool known = !Unread("NNDIRECTCONNECTION") && !Unread("NNPROXYENABLE");
    if (known && !mblnConnectViaLAN && !mblnProxyEnabled && !neither) {
        mobjPrefs->SaveSettingInt("network.proxy.type", 2);
    }
    WriteTextPref("NNAUTOCONFIGURL", "network.proxy.autoconfig_url", mstrAutoConfigURL);
}

void NavigatorLib::WriteMailPref(const char* procedure, const char* key, const char* pref,
                                 const std::string& value) {
    Debug(procedure);
    WriteTextPref(key, pref, value);
}

void NavigatorLib::SetEMailFullName() {
    WriteMailPref("SetEMailFullName", "EMailFullName", "mail.identity.username", mstrEMailFullName);
}

void NavigatorLib::SetEMailAddr() {
    WriteMailPref("SetEMailAddr", "EMailAddr", "mail.identity.useremail", mstrEMailAddr);
}

void NavigatorLib::SetEMailReplyToAddr() {
    WriteMailPref("SetEMailReplyToAddr", "EMailReplyToAddr", "mail.identity.reply_to",
                  mstrEMailReplyToAddr);
}

void NavigatorLib::SetEMailPOP3Server() {
    WriteMailPref("SetEMailPOP3Server", "EMailPOP3Server", "network.hosts.pop_server",
                  mstrEMailPOP3Server);
}

void NavigatorLib::SetEMailPOP3Login() {
    WriteMailPref("SetEMailPOP3Login", "EMailPOP3Login", "mail.pop_name", mstrEMailPOP3Login);
}

void NavigatorLib::SetEMailSMTPServer() {
    WriteMailPref("SetEMailSMTPServer", "EMailSMTPServer", "network.hosts.smtp_server",
                  mstrEMailSMTPServer);
}

void NavigatorLib::SetEMailSMTPLogin() {
    WriteMailPref("SetEMailSMTPLogin", "EMailSMTPLogin", "mail.smtp_name", mstrEMailSMTPLogin);
}

void NavigatorLib::SetEMailOrganization() {
    WriteMailPref("SetEMailOrganization", "EMailOrganization", "mail.identity.organization",
                  mstrEMailOrganization);
}

void NavigatorLib::SetEMailLeaveMailOnServer() {
    Debug("SetEMailLeaveMailOnServer");
    // Off is what an absent flag reads as: nothing is added for it.
    if (Unread("EMailLeaveMailOnServer") ||
        (!mblnEMailLeaveMailOnServer &&
         mobjPrefs->ReadSetting("mail.leave_on_server") == std::string())) {
        return;
    }
    mobjPrefs->SaveSettingBoolean("mail.leave_on_server", mblnEMailLeaveMailOnServer);
}

}  // namespace browsers
