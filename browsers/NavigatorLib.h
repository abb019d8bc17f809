#pragma once
// The settings of Netscape Navigator 4.x and of the Mozilla-based Netscape 6 and later:
// one user profile's proxy servers, home page and mail account.
//
// The constructor finds the browser's user profiles and the path of each one's prefs.js:
// first the machine-wide Netscape 4.x user, then the Windows user's Netscape 4.x users
// (the "biff" key), then the Mozilla profile registry registry.dat. When none of these
// settles on a preference file it shows the missing-file warning (unless
// Options\NavigatorWarning is "1") and falls back to the first profile found. A found
// current 4.x user ends the search; a profile named like one listed already is skipped. An
// error during the search (a damaged registry.dat among them) is logged and shown and ends
// it; the object stays usable.
//
// All access to prefs.js goes through NavigatorPrefsLib; the file is opened only within
// one LoadConfiguration or ApplyConfiguration. Ports are held as text and become numbers
// (by the leading-number rule, 0 to 65,535) only when written; a port that is no number or
// does not fit makes the apply fail with message 33, and the file then keeps its previous
// content. A rewrite that fails (reported by the store) drops the edits as well: nothing
// writes them later, and the profile folder is not kept locked. An apply leaves alone what
// already says what the settings say: a value the file holds, an empty one it does not
// hold, and a stored connection type (such as 4, automatic detection) that reads as the
// connection settings held.
//
// Failures: each one that ApplyConfiguration, LoadConfigurationFile or
// SaveConfigurationFile returns has its ERROR line in the debug log, written here or by
// the preference-file store. A key of the profile section that cannot be read or written
// spoils only itself; a failed load is also shown, a failed save is not. A profile section
// that names another listed profile reads that profile's preferences first; its keys go
// over them. A setting whose value could not be read from the current profile's prefs.js
// (every one, when the file could not be read) is left out of a saved section and is not
// written by an apply, until it is given (SettingsUnread tells the caller); reading to
// compare during an apply tells nothing.
//
// Log name "NavigatorLib"; error sources "clsNavigator".

#include <memory>
#include <set>
#include <string>

#include "browsers/BrowserModel.h"
#include "platform/Collection.h"

namespace platform {
class clsEasyRegistry;
}

namespace browsers {

class INetscapeWarningView;
class NavigatorPrefsLib;

// The settings a NavigatorLib holds for its current profile, kept together so that they
// can be copied and put back (KeepState, RestoreState).
struct NavigatorValues {
    std::string mstrCurrentProfile;
    bool mblnProxyEnabled = false;
    bool mblnConnectViaLAN = false;
    std::string mstrAutoConfigURL;
    std::string mstrProxyExceptions;
    std::string mstrHTTPAddress;
    std::string mstrHTTPPort;
    std::string mstrFTPAddress;
    std::string mstrFTPPort;
    std::string mstrGopherAddress;
    std::string mstrGopherPort;
    std::string mstrSecureAddress;
    std::string mstrSecurePort;
    std::string mstrSocksAddress;
    std::string mstrSocksPort;
    std::string mstrSocksVersion;
    std::string mstrWAISAddress;
    std::string mstrWAISPort;
    std::string mstrDefaultHomePage;
    bool mblnIgnoreLocalAddresses = false;
    std::string mstrEMailFullName;
    std::string mstrEMailAddr;
    std::string mstrEMailReplyToAddr;
    std::string mstrEMailPOP3Server;
    std::string mstrEMailPOP3Login;
    std::string mstrEMailSMTPServer;
    std::string mstrEMailSMTPLogin;
    std::string mstrEMailOrganization;
    bool mblnEMailLeaveMailOnServer = false;
    // The profile keys whose setting holds no value of the current profile: its line of
    // the preference file could not be read (every key, when the file could not be read or
    // none is listed), and it was not given since, loaded from a profile file or changed
    // through its setter. A save leaves these keys out, and an apply leaves their
    // preferences as they are.
    std::set<std::string> mcolUnreadKeys;
};

class NavigatorLib : public BrowserModel, private NavigatorValues {
public:
    // `warningView` answers the missing-file warning; null: the installed view.
    explicit NavigatorLib(INetscapeWarningView* warningView = nullptr);
    ~NavigatorLib() override;
    NavigatorLib(const NavigatorLib&) = delete;
    NavigatorLib& operator=(const NavigatorLib&) = delete;

    std::string EMailFullName() const override { return mstrEMailFullName; }
    void EMailFullName(const std::string& value) override {
        Store("EMailFullName", mstrEMailFullName, value);
    }
    std::string EMailAddr() const override { return mstrEMailAddr; }
    void EMailAddr(const std::string& value) override { Store("EMailAddr", mstrEMailAddr, value); }
    std::string EMailReplyToAddr() const override { return mstrEMailReplyToAddr; }
    void EMailReplyToAddr(const std::string& value) override {
        Store("EMailReplyToAddr", mstrEMailReplyToAddr, value);
    }
    std::string EMailPOP3Server() const override { return mstrEMailPOP3Server; }
    void EMailPOP3Server(const std::string& value) override {
        Store("EMailPOP3Server", mstrEMailPOP3Server, value);
    }
    std::string EMailPOP3Login() const override { return mstrEMailPOP3Login; }
    void EMailPOP3Login(const std::string& value) override {
        Store("EMailPOP3Login", mstrEMailPOP3Login, value);
    }
    std::string EMailSMTPServer() const override { return mstrEMailSMTPServer; }
    void EMailSMTPServer(const std::string& value) override {
        Store("EMailSMTPServer", mstrEMailSMTPServer, value);
    }
    std::string EMailSMTPLogin() const override { return mstrEMailSMTPLogin; }
    void EMailSMTPLogin(const std::string& value) override {
        Store("EMailSMTPLogin", mstrEMailSMTPLogin, value);
    }
    std::string EMailOrganization() const override { return mstrEMailOrganization; }
    void EMailOrganization(const std::string& value) override {
        Store("EMailOrganization", mstrEMailOrganization, value);
    }
    bool EMailLeaveMailOnServer() const override { return mblnEMailLeaveMailOnServer; }
    void EMailLeaveMailOnServer(bool value) override {
        Store("EMailLeaveMailOnServer", mblnEMailLeaveMailOnServer, value);
    }

    // The profile names in the order found; the object's own list.
    const platform::Collection* ProfileList() const override { return &mobjProfiles; }
    std::string CurrentProfile() const override { return mstrCurrentProfile; }
    // Switches to another profile and reads its settings; leaves IsModified false.
    void CurrentProfile(const std::string& value) override;

    std::string ProxyExceptions() const override { return mstrProxyExceptions; }
    void ProxyExceptions(const std::string& value) override {
        Store("NNPROXYOVERRIDE", mstrProxyExceptions, value);
    }
    bool ProxyEnabled() const override { return mblnProxyEnabled; }
    void ProxyEnabled(bool value) override { Store("NNPROXYENABLE", mblnProxyEnabled, value); }
    std::string HTTPAddress() const override { return mstrHTTPAddress; }
    void HTTPAddress(const std::string& value) override {
        Store("NNHTTPADDRESS", mstrHTTPAddress, value);
    }
    std::string HTTPPort() const override { return mstrHTTPPort; }
    void HTTPPort(const std::string& value) override { Store("NNHTTPPORT", mstrHTTPPort, value); }
    std::string FTPAddress() const override { return mstrFTPAddress; }
    void FTPAddress(const std::string& value) override {
        Store("NNFTPADDRESS", mstrFTPAddress, value);
    }
    std::string FTPPort() const override { return mstrFTPPort; }
    void FTPPort(const std::string& value) override { Store("NNFTPPORT", mstrFTPPort, value); }
    std::string GopherAddress() const override { return mstrGopherAddress; }
    void GopherAddress(const std::string& value) override {
        Store("NNGOPHERADDRESS", mstrGopherAddress, value);
    }
    std::string GopherPort() const override { return mstrGopherPort; }
    void GopherPort(const std::string& value) override {
        Store("NNGOPHERPORT", mstrGopherPort, value);
    }
    std::string SecureAddress() const override { return mstrSecureAddress; }
    void SecureAddress(const std::string& value) override {
        Store("NNSSLADDRESS", mstrSecureAddress, value);
    }
    std::string SecurePort() const override { return mstrSecurePort; }
    void SecurePort(const std::string& value) override {
        Store("NNSSLPORT", mstrSecurePort, value);
    }
    std::string SocksAddress() const override { return mstrSocksAddress; }
    void SocksAddress(const std::string& value) override {
        Store("NNSOCKSADDRESS", mstrSocksAddress, value);
    }
    std::string SocksPort() const override { return mstrSocksPort; }
    void SocksPort(const std::string& value) override {
        Store("NNSOCKSPORT", mstrSocksPort, value);
    }
    std::string SocksVersion() const override { return mstrSocksVersion; }
    void SocksVersion(const std::string& value) override {
        Store("NNSOCKSVERSION", mstrSocksVersion, value);
    }
    std::string WAISAddress() const override { return mstrWAISAddress; }
    void WAISAddress(const std::string& value) override {
        Store("NNWAISADDRESS", mstrWAISAddress, value);
    }
    std::string WAISPort() const override { return mstrWAISPort; }
    void WAISPort(const std::string& value) override { Store("NNWAISPORT", mstrWAISPort, value); }

    std::string AutoConfigURL() const override { return mstrAutoConfigURL; }
    void AutoConfigURL(const std::string& value) override {
        Store("NNAUTOCONFIGURL", mstrAutoConfigURL, value);
    }
    // Held and marked only: neither prefs.js nor a profile file carries it.
    bool IgnoreLocalAddresses() const override { return mblnIgnoreLocalAddresses; }
    void IgnoreLocalAddresses(bool value) override { Store(mblnIgnoreLocalAddresses, value); }
    std::string DefaultHomePage() const override { return mstrDefaultHomePage; }
    void DefaultHomePage(const std::string& value) override {
        Store("NNDEFHOMEPAGE", mstrDefaultHomePage, value);
    }
    bool ConnectViaLAN() const override { return mblnConnectViaLAN; }
    void ConnectViaLAN(bool value) override {
        Store("NNDIRECTCONNECTION", mblnConnectViaLAN, value);
    }

    void LoadConfiguration() override;
    // Whether some setting holds no value of the current profile, its value (or the whole
    // preference file) not read and not given since: a save leaves its key out.
    bool SettingsUnread() const { return !mcolUnreadKeys.empty(); }
    [[nodiscard]] BrowserResult ApplyConfiguration() override;
    [[nodiscard]] BrowserResult LoadConfigurationFile(const std::string& file) override;
    [[nodiscard]] BrowserResult SaveConfigurationFile(const std::string& file) override;
    std::unique_ptr<platform::PartState> KeepState() const override {
        return KeepValues<NavigatorValues>(*this);
    }
    void RestoreState(const platform::PartState& state) override {
        RestoreValues<NavigatorValues>(state, *this);
    }

private:
    // Reached through IBrowser only. Each expects the store to be open (for reading or
    // for saving) and neither opens nor closes it.
    void GetEMailFullName() override;
    void SetEMailFullName() override;
    void GetEMailAddr() override;
    void SetEMailAddr() override;
    void GetEMailReplyToAddr() override;
    void SetEMailReplyToAddr() override;
    void GetEMailPOP3Server() override;
    void SetEMailPOP3Server() override;
    void GetEMailPOP3Login() override;
    void SetEMailPOP3Login() override;
    void GetEMailSMTPServer() override;
    void SetEMailSMTPServer() override;
    void GetEMailSMTPLogin() override;
    void SetEMailSMTPLogin() override;
    void GetEMailOrganization() override;
    void SetEMailOrganization() override;
    void GetEMailLeaveMailOnServer() override;
    void SetEMailLeaveMailOnServer() override;
    void GetProxyAddresses() override;
    void SetProxyAddresses() override;
    void GetProxyExceptions() override;
    void SetProxyExceptions() override;
    void GetProxyEnabled() override;
    void SetProxyEnabled() override;
    void GetDefaultHomePage() override;
    void SetDefaultHomePage() override;
    void GetAutoConfigURL() override;
    void SetAutoConfigURL() override;
    void GetConnectViaLAN() override;
    void SetConnectViaLAN() override;

    // Store for a setting the profile section carries under `key`: a changed value is one
    // given, whether or not its preference could be read.
    template <typename T>
    void Store(const char* key, T& member, const T& value) {
        if (!(member == value)) {
            mcolUnreadKeys.erase(key);
        }
        BrowserModel::Store(member, value);
    }
    using BrowserModel::Store;
    // After a read that failed or found no file: no setting holds the profile's value.
    void MarkSettingsUnread();
    bool Unread(const char* key) const { return mcolUnreadKeys.count(key) > 0; }
    // Reads the preference that holds the setting of `key`; a value that cannot be read
    // (reported by the store) marks the key unread.
    std::string ReadPref(const char* key, const char* pref);
    // Makes the profile a profile file names current: another profile that is listed brings
    // its own settings, which the section's keys then go over; any other name is taken as
    // it is.
    void ChooseProfileFromSection(std::string name);

    // A trace line (level Debug) under the class's log name.
    static void Debug(const std::string& text);

    // The version number and text, taken after the first trace line.
    struct Identity {
        float version = 0.0f;
        std::string text;
    };
    static Identity StartUp();
    NavigatorLib(INetscapeWarningView* warningView, Identity identity);

    // The profile search, run once by the constructor.
    void FindProfiles(INetscapeWarningView* warningView);
    bool FindMachineUser();
    bool FindBiffUsers();
    void FindMozillaProfiles();
    void ReadMozillaProfiles(const std::string& xml, const std::string& appData);
    // Reads a registry value; false when the key or the value cannot be read.
    bool ReadRegistryText(const std::string& key, const std::string& name, std::string& text);
    // False when a profile of that name is listed already (the first one stays).
    bool AddProfile(const std::string& name, const std::string& prefsFile);

    // Reads one mail preference into `member`.
    void ReadMailPref(const char* procedure, const char* key, const char* pref,
                      std::string& member);
    void WriteMailPref(const char* procedure, const char* key, const char* pref,
                       const std::string& value);
    // The writers below leave the preference of an unread key as it is.
    // Writes a port or version text as a number from 0 to 65,535; raises when it is none.
    void WriteNumberPref(const char* key, const char* pref, const std::string& text);
    // Writes a text preference, except an empty value where the file has none (an absent
    // preference reads as empty): an apply adds nothing that does not change a setting.
    void WriteTextPref(const char* key, const char* pref, const std::string& value);
    // The prefs.js listed for the current profile; empty when it has none.
    std::string CurrentPrefsPath() const;
    // Whether the preference file at `path` is not there. The first time for a path it
    // shows one message naming the file; the store would report every read and write.
    bool PrefsFileMissing(const std::string& path);
    // The 28 keys of [Netscape Navigator], in their fixed order, in the section's direction.
    void TransferProfileSection(ProfileSection& section);
    // Calls `visit(key, member)` for the 27 keys after NNPROFILE, in their fixed order.
    template <typename Visit>
    void ForEachSetting(Visit&& visit);

    std::unique_ptr<platform::clsEasyRegistry> mobjRegistry;
    std::unique_ptr<NavigatorPrefsLib> mobjPrefs;
    platform::Collection mobjProfiles;   // profile names, each keyed by itself
    platform::Collection mobjPrefsFile;  // prefs.js paths, keyed by profile name
    // The preference file the search settled on: a Netscape 4.x prefs.js, the Mozilla
    // registry file, the first profile's prefs.js after the fall-back, or empty.
    std::string mstrPrefsFile;
    std::string mstrWindowsDir;
    // The missing preference file already reported, so that it is reported once.
    std::string mstrMissingReported;
    // The property whose number the running apply could not write.
    std::string mstrFailedSetting;
};

}  // namespace browsers
