#pragma once
// One web browser's settings, as the profile document, the main window and the report see
// them. Implemented by InternetExplorerLib, NavigatorLib and OperaLib; the interface is
// wider than any one browser, and an operation the browser does not know is a no-op (its
// setter ignores the value and leaves IsModified alone, its getter returns "", false, no
// list or an empty array, its Get and Set procedures do nothing).
//
// Vocabulary: a property setter stores the value and sets IsModified, even when the value
// is the one already held. A Get procedure reads the browser's own store (registry,
// prefs.js, opera6.ini) into the member(s) and a Set procedure writes the member(s) back;
// neither touches IsModified. LoadConfiguration reads every setting and clears the mark;
// ApplyConfiguration writes every setting when the mark is set, then clears it. The
// profile-file operations move the settings between the object and the browser's section
// of a profile file and never change the mark.
//
// Failures: ApplyConfiguration, LoadConfigurationFile and SaveConfigurationFile return
// what did not work instead of passing it by silently; what was done before a failure
// stays done. Each failure returned already has its ERROR line in the debug log, written
// by the class or by a store beneath it; `shown` says whether the user has seen it too.
// Text is code page 1252.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PartState.h"

namespace platform {
class Collection;
}

namespace browsers {

// One step that did not take effect.
struct BrowserFailure {
    std::string step;             // what was being done, e.g. "SetDUN: DefaultInternet"
    std::int32_t number = 0;      // the error's number or the call's result code
    std::string description;      // for the debug log and the message the caller shows
    std::string source;           // log name and operation, joined by ":"
    bool shown = false;           // the implementation has already shown it to the user
    std::string setting = {};     // the property whose value was not applied ("HTTPPort",
                                  // "CurrentDUN"); empty when the failure is the whole part's
    bool partNotWritten = false;  // the setting's failure kept every other one of the part
                                  // from being written
};

struct BrowserResult {
    std::vector<BrowserFailure> failures;

    bool Succeeded() const { return failures.empty(); }
};

class IBrowser {
public:
    virtual ~IBrowser() = default;

    // Identity and the change mark.
    virtual bool IsInstalled() const = 0;
    virtual bool IsModified() const = 0;
    virtual void IsModified(bool value) = 0;
    virtual float Version() const = 0;
    virtual std::string VersionString() const = 0;

    // E-mail account, each setting with its Get and Set procedure and its property.
    virtual void GetEMailFullName() = 0;
    virtual void SetEMailFullName() = 0;
    virtual std::string EMailFullName() const = 0;
    virtual void EMailFullName(const std::string& value) = 0;
    virtual void GetEMailAddr() = 0;
    virtual void SetEMailAddr() = 0;
    virtual std::string EMailAddr() const = 0;
    virtual void EMailAddr(const std::string& value) = 0;
    virtual void GetEMailReplyToAddr() = 0;
    virtual void SetEMailReplyToAddr() = 0;
    virtual std::string EMailReplyToAddr() const = 0;
    virtual void EMailReplyToAddr(const std::string& value) = 0;
    virtual void GetEMailPOP3Server() = 0;
    virtual void SetEMailPOP3Server() = 0;
    virtual std::string EMailPOP3Server() const = 0;
    virtual void EMailPOP3Server(const std::string& value) = 0;
    virtual void GetEMailPOP3Login() = 0;
    virtual void SetEMailPOP3Login() = 0;
    virtual std::string EMailPOP3Login() const = 0;
    virtual void EMailPOP3Login(const std::string& value) = 0;
    virtual void GetEMailSMTPServer() = 0;
    virtual void SetEMailSMTPServer() = 0;
    virtual std::string EMailSMTPServer() const = 0;
    virtual void EMailSMTPServer(const std::string& value) = 0;
    virtual void GetEMailSMTPLogin() = 0;
    virtual void SetEMailSMTPLogin() = 0;
    virtual std::string EMailSMTPLogin() const = 0;
    virtual void EMailSMTPLogin(const std::string& value) = 0;
    virtual void GetEMailOrganization() = 0;
    virtual void SetEMailOrganization() = 0;
    virtual std::string EMailOrganization() const = 0;
    virtual void EMailOrganization(const std::string& value) = 0;
    virtual void GetEMailLeaveMailOnServer() = 0;
    virtual void SetEMailLeaveMailOnServer() = 0;
    virtual bool EMailLeaveMailOnServer() const = 0;
    virtual void EMailLeaveMailOnServer(bool value) = 0;

    // User profiles (Netscape). The list belongs to the object and is handed out itself;
    // nullptr while the object has built none.
    virtual const platform::Collection* ProfileList() const = 0;
    virtual std::string CurrentProfile() const = 0;
    virtual void CurrentProfile(const std::string& value) = 0;

    // Browser identification (Opera).
    virtual std::string CurrentUserAgent() const = 0;
    virtual void CurrentUserAgent(const std::string& value) = 0;
    virtual std::vector<std::string> GetUserAgents() const = 0;

    // Dial-up connection (Internet Explorer). The list belongs to the object, as above.
    virtual void GetDUNList() = 0;
    virtual void SetDUN() = 0;
    virtual const platform::Collection* DUNList() const = 0;
    virtual std::string CurrentDUN() const = 0;
    virtual void CurrentDUN(const std::string& value) = 0;

    // Proxy servers.
    virtual void GetProxyAddresses() = 0;
    virtual void SetProxyAddresses() = 0;
    virtual void GetProxyExceptions() = 0;
    virtual void SetProxyExceptions() = 0;
    virtual std::string ProxyExceptions() const = 0;
    virtual void ProxyExceptions(const std::string& value) = 0;
    virtual bool ProxyExceptionsEnabled() const = 0;
    virtual void ProxyExceptionsEnabled(bool value) = 0;
    virtual void GetProxyEnabled() = 0;
    virtual void SetProxyEnabled() = 0;
    virtual bool ProxyEnabled() const = 0;
    virtual void ProxyEnabled(bool value) = 0;
    virtual bool HTTPProxyEnabled() const = 0;
    virtual void HTTPProxyEnabled(bool value) = 0;
    virtual bool SecureProxyEnabled() const = 0;
    virtual void SecureProxyEnabled(bool value) = 0;
    virtual bool FTPProxyEnabled() const = 0;
    virtual void FTPProxyEnabled(bool value) = 0;
    virtual bool GopherProxyEnabled() const = 0;
    virtual void GopherProxyEnabled(bool value) = 0;
    virtual bool WAISProxyEnabled() const = 0;
    virtual void WAISProxyEnabled(bool value) = 0;
    virtual std::string HTTPAddress() const = 0;
    virtual void HTTPAddress(const std::string& value) = 0;
    virtual std::string HTTPPort() const = 0;
    virtual void HTTPPort(const std::string& value) = 0;
    virtual std::string FTPAddress() const = 0;
    virtual void FTPAddress(const std::string& value) = 0;
    virtual std::string FTPPort() const = 0;
    virtual void FTPPort(const std::string& value) = 0;
    virtual std::string GopherAddress() const = 0;
    virtual void GopherAddress(const std::string& value) = 0;
    virtual std::string GopherPort() const = 0;
    virtual void GopherPort(const std::string& value) = 0;
    virtual std::string SecureAddress() const = 0;
    virtual void SecureAddress(const std::string& value) = 0;
    virtual std::string SecurePort() const = 0;
    virtual void SecurePort(const std::string& value) = 0;
    virtual std::string SocksAddress() const = 0;
    virtual void SocksAddress(const std::string& value) = 0;
    virtual std::string SocksPort() const = 0;
    virtual void SocksPort(const std::string& value) = 0;
    virtual std::string SocksVersion() const = 0;
    virtual void SocksVersion(const std::string& value) = 0;
    virtual std::string WAISAddress() const = 0;
    virtual void WAISAddress(const std::string& value) = 0;
    virtual std::string WAISPort() const = 0;
    virtual void WAISPort(const std::string& value) = 0;

    // Automatic configuration, home page, connection kind, password cache.
    virtual bool AutoDetectSettings() const = 0;
    virtual void AutoDetectSettings(bool value) = 0;
    virtual bool UseAutoConfigURL() const = 0;
    virtual void UseAutoConfigURL(bool value) = 0;
    virtual std::string AutoConfigURL() const = 0;
    virtual void AutoConfigURL(const std::string& value) = 0;
    virtual bool UseSameProxy() const = 0;
    virtual void UseSameProxy(bool value) = 0;
    virtual bool IgnoreLocalAddresses() const = 0;
    virtual void IgnoreLocalAddresses(bool value) = 0;
    virtual void GetDefaultHomePage() = 0;
    virtual void SetDefaultHomePage() = 0;
    virtual std::string DefaultHomePage() const = 0;
    virtual void DefaultHomePage(const std::string& value) = 0;
    virtual void GetAutoDetectSettings() = 0;
    virtual void SetAutoDetectSettings() = 0;
    virtual void GetAutoConfigURL() = 0;
    virtual void SetAutoConfigURL() = 0;
    virtual void GetConnectViaLAN() = 0;
    virtual void SetConnectViaLAN() = 0;
    virtual bool ConnectViaLAN() const = 0;
    virtual void ConnectViaLAN(bool value) = 0;
    virtual void GetDisablePWDCache() = 0;
    virtual void SetDisablePWDCache() = 0;
    virtual void DisablePWDCache(bool value) = 0;
    virtual bool DisablePWDCache() const = 0;

    // The whole object.
    virtual void LoadConfiguration() = 0;
    [[nodiscard]] virtual BrowserResult ApplyConfiguration() = 0;
    [[nodiscard]] virtual BrowserResult LoadConfigurationFile(const std::string& file) = 0;
    [[nodiscard]] virtual BrowserResult SaveConfigurationFile(const std::string& file) = 0;
    virtual void ResetFlags() = 0;
    // A copy of every setting the object holds and its mark, and putting such a copy back;
    // a state that another kind of object made is ignored.
    virtual std::unique_ptr<platform::PartState> KeepState() const = 0;
    virtual void RestoreState(const platform::PartState& state) = 0;
};

}  // namespace browsers
