#pragma once
// The model every browser class shares: the change mark, the version taken once at
// construction, and a no-op for every operation of IBrowser. A browser class derives from
// BrowserModel and overrides the operations its browser knows, declaring its properties
// and the four load, save and apply operations public; its Get and Set procedures and
// ResetFlags stay private, reached through IBrowser only. The no-ops stay private here.
//
// ProfileSection reads and writes one section of a profile file by the rules every browser
// class follows.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browsers/IBrowser.h"
#include "platform/ProfileValues.h"

namespace browsers {

class BrowserModel : public IBrowser {
public:
    // IsInstalled is true while VersionString is not empty.
    bool IsInstalled() const override;
    bool IsModified() const override;
    // Stores the value only.
    void IsModified(bool value) override;
    float Version() const override;
    std::string VersionString() const override;
    // The mark only; a browser class with settings of its own keeps them with KeepValues.
    std::unique_ptr<platform::PartState> KeepState() const override;
    void RestoreState(const platform::PartState& state) override;

protected:
    BrowserModel(float version, std::string versionString);

    // What every supported setter does after storing its value.
    void MarkModified() { mblnIsModified = true; }
    // What a plain setter does: store the value and mark the object, without comparing the
    // new value with the old one.
    template <typename T>
    void Store(T& member, const T& value) {
        member = value;
        MarkModified();
    }
    void ResetFlags() override;

    // KeepState and RestoreState of a class whose settings are one struct `values`.
    template <typename Values>
    std::unique_ptr<platform::PartState> KeepValues(const Values& values) const {
        return std::make_unique<platform::PartStateOf<Kept<Values>>>(
            Kept<Values>{values, mblnIsModified});
    }
    template <typename Values>
    void RestoreValues(const platform::PartState& state, Values& values) {
        if (const auto* kept = dynamic_cast<const platform::PartStateOf<Kept<Values>>*>(&state)) {
            values = kept->values.values;
            mblnIsModified = kept->values.modified;
        }
    }

private:
    template <typename Values>
    struct Kept {
        Values values;
        bool modified = false;
    };

    bool mblnIsModified = false;
    float msngVersion = 0.0f;
    std::string mstrVersionString;

    // No-ops: a setter ignores its value, a getter gives "", false or nothing.
    void GetEMailFullName() override {}
    void SetEMailFullName() override {}
    std::string EMailFullName() const override { return {}; }
    void EMailFullName(const std::string&) override {}
    void GetEMailAddr() override {}
    void SetEMailAddr() override {}
    std::string EMailAddr() const override { return {}; }
    void EMailAddr(const std::string&) override {}
    void GetEMailReplyToAddr() override {}
    void SetEMailReplyToAddr() override {}
    std::string EMailReplyToAddr() const override { return {}; }
    void EMailReplyToAddr(const std::string&) override {}
    void GetEMailPOP3Server() override {}
    void SetEMailPOP3Server() override {}
    std::string EMailPOP3Server() const override { return {}; }
    void EMailPOP3Server(const std::string&) override {}
    void GetEMailPOP3Login() override {}
    void SetEMailPOP3Login() override {}
    std::string EMailPOP3Login() const override { return {}; }
    void EMailPOP3Login(const std::string&) override {}
    void GetEMailSMTPServer() override {}
    void SetEMailSMTPServer() override {}
    std::string EMailSMTPServer() const override { return {}; }
    void EMailSMTPServer(const std::string&) override {}
    void GetEMailSMTPLogin() override {}
    void SetEMailSMTPLogin() override {}
    std::string EMailSMTPLogin() const override { return {}; }
    void EMailSMTPLogin(const std::string&) override {}
    void GetEMailOrganization() override {}
    void SetEMailOrganization() override {}
    std::string EMailOrganization() const override { return {}; }
    void EMailOrganization(const std::string&) override {}
    void GetEMailLeaveMailOnServer() override {}
    void SetEMailLeaveMailOnServer() override {}
    bool EMailLeaveMailOnServer() const override { return false; }
    void EMailLeaveMailOnServer(bool) override {}

    const platform::Collection* ProfileList() const override { return nullptr; }
    std::string CurrentProfile() const override { return {}; }
    void CurrentProfile(const std::string&) override {}

    std::string CurrentUserAgent() const override { return {}; }
    void CurrentUserAgent(const std::string&) override {}
    std::vector<std::string> GetUserAgents() const override { return {}; }

    void GetDUNList() override {}
    void SetDUN() override {}
    const platform::Collection* DUNList() const override { return nullptr; }
    std::string CurrentDUN() const override { return {}; }
    void CurrentDUN(const std::string&) override {}

    void GetProxyAddresses() override {}
    void SetProxyAddresses() override {}
    void GetProxyExceptions() override {}
    void SetProxyExceptions() override {}
    std::string ProxyExceptions() const override { return {}; }
    void ProxyExceptions(const std::string&) override {}
    bool ProxyExceptionsEnabled() const override { return false; }
    void ProxyExceptionsEnabled(bool) override {}
    void GetProxyEnabled() override {}
    void SetProxyEnabled() override {}
    bool ProxyEnabled() const override { return false; }
    void ProxyEnabled(bool) override {}
    bool HTTPProxyEnabled() const override { return false; }
    void HTTPProxyEnabled(bool) override {}
    bool SecureProxyEnabled() const override { return false; }
    void SecureProxyEnabled(bool) override {}
    bool FTPProxyEnabled() const override { return false; }
    void FTPProxyEnabled(bool) override {}
    bool GopherProxyEnabled() const override { return false; }
    void GopherProxyEnabled(bool) override {}
    bool WAISProxyEnabled() const override { return false; }
    void WAISProxyEnabled(bool) override {}
    std::string HTTPAddress() const override { return {}; }
    void HTTPAddress(const std::string&) override {}
    std::string HTTPPort() const override { return {}; }
    void HTTPPort(const std::string&) override {}
    std::string FTPAddress() const override { return {}; }
    void FTPAddress(const std::string&) override {}
    std::string FTPPort() const override { return {}; }
    void FTPPort(const std::string&) override {}
    std::string GopherAddress() const override { return {}; }
    void GopherAddress(const std::string&) override {}
    std::string GopherPort() const override { return {}; }
    void GopherPort(const std::string&) override {}
    std::string SecureAddress() const override { return {}; }
    void SecureAddress(const std::string&) override {}
    std::string SecurePort() const override { return {}; }
    void SecurePort(const std::string&) override {}
    std::string SocksAddress() const override { return {}; }
    void SocksAddress(const std::string&) override {}
    std::string SocksPort() const override { return {}; }
    void SocksPort(const std::string&) override {}
    std::string SocksVersion() const override { return {}; }
    void SocksVersion(const std::string&) override {}
    std::string WAISAddress() const override { return {}; }
    void WAISAddress(const std::string&) override {}
    std::string WAISPort() const override { return {}; }
    void WAISPort(const std::string&) override {}

    bool AutoDetectSettings() const override { return false; }
    void AutoDetectSettings(bool) override {}
    bool UseAutoConfigURL() const override { return false; }
    void UseAutoConfigURL(bool) override {}
    std::string AutoConfigURL() const override { return {}; }
    void AutoConfigURL(const std::string&) override {}
    bool UseSameProxy() const override { return false; }
    void UseSameProxy(bool) override {}
    bool IgnoreLocalAddresses() const override { return false; }
    void IgnoreLocalAddresses(bool) override {}
    void GetDefaultHomePage() override {}
    void SetDefaultHomePage() override {}
    std::string DefaultHomePage() const override { return {}; }
    void DefaultHomePage(const std::string&) override {}
    void GetAutoDetectSettings() override {}
    void SetAutoDetectSettings() override {}
    void GetAutoConfigURL() override {}
    void SetAutoConfigURL() override {}
    void GetConnectViaLAN() override {}
    void SetConnectViaLAN() override {}
    bool ConnectViaLAN() const override { return false; }
    void ConnectViaLAN(bool) override {}
    void GetDisablePWDCache() override {}
    void SetDisablePWDCache() override {}
    void DisablePWDCache(bool) override {}
    bool DisablePWDCache() const override { return false; }
};

// The ERROR line of one failure in the debug log: its description, number and source.
void LogFailure(const BrowserFailure& failure);
// Logs the failure and adds it to the result.
void AddLoggedFailure(BrowserResult& result, BrowserFailure failure);

// What an operation raised: a RaisedError's own number and description, otherwise 0 and
// what() of any other exception.
std::string DescriptionOf(const std::exception& error);
BrowserFailure FailureOf(const std::exception& error, std::string step, std::string source);

// One section of a profile file, read and written key by key.
//
// Reading: a value arrives whole, as it was written (platform/ProfileValues.h); a key the
// section does not hold and a value that is exactly "{IGNORE}" leave the member as it is (a
// key present and empty empties it); a value written for several systems is resolved for
// the running one, any other taken as it stands. A value whose system condition cannot be
// resolved leaves the member as it is and is recorded in Result(); the following keys are
// still read. Writing: a value that cannot be written, or that a load could not resolve on
// every system, is recorded in Result() and not written; the following keys are still
// written.
//
// Transfer moves one key in the direction the section was made for, so that a class whose
// keys need no conversion of their own lists them once, for loading and saving alike, and
// both go through them in the same order.
class ProfileSection {
public:
    enum class Direction { Load, Save };

    // `source` names the reader or writer in a failure ("clsExplorer:SaveConfigurationFile").
    ProfileSection(std::string file, std::string section, std::string source = {},
                   Direction direction = Direction::Load);

    // The value as resolved, or nothing for a missing key, "{IGNORE}" and a value that
    // failed.
    std::optional<std::string> Read(const char* key) const;
    // Stores the value in the member unless Read gives nothing; whether it was stored.
    bool ReadText(const char* key, std::string& member) const;
    // True only for "1".
    bool ReadFlag(const char* key, bool& member) const;
    // Records that the value Read gave for `key` cannot be taken (`why`), as a value that
    // cannot be resolved is recorded; when saving, that the value cannot be saved.
    void Refuse(const char* key, std::int32_t number, const std::string& why) const;

    void WriteText(const char* key, const std::string& value);
    // "1" or "0".
    void WriteFlag(const char* key, bool value);

    // Loading: ReadText or ReadFlag into the member; saving: WriteText or WriteFlag of it.
    // Whether the member was loaded (never when saving).
    bool Transfer(const char* key, std::string& member);
    bool Transfer(const char* key, bool& member);
    bool Saving() const { return direction_ == Direction::Save; }

    const BrowserResult& Result() const { return result_; }
    // Result(), after writing the ERROR line of each failure to the debug log.
    BrowserResult LoggedResult() const;

private:
    void Fail(const char* key, std::int32_t number, std::string description) const;
    std::string file_;
    std::string section_;
    std::string source_;
    Direction direction_;
    // Reading a section is const for its callers; what failed is still recorded.
    mutable BrowserResult result_;
    platform::profile::SectionKeys keys_;
};

}  // namespace browsers
