// Switching the current profile, and the profile section [Netscape Navigator].

#include <exception>
#include <string>
#include <utility>

#include "browsers/NavigatorLib.h"
#include "platform/MessageBox.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"

namespace browsers {

namespace {

constexpr const char* kSection = "Netscape Navigator";
constexpr const char* kLoadSource = "clsNavigator:LoadConfigurationFile";
constexpr const char* kSaveSource = "clsNavigator:SaveConfigurationFile";

}  // namespace

void NavigatorLib::CurrentProfile(const std::string& value) {
    mstrCurrentProfile = value;
    LoadConfiguration();
}

// --- [Netscape Navigator] -------------------------------------------------------------------

BrowserResult NavigatorLib::SaveConfigurationFile(const std::string& file) {
    Debug("SaveConfigurationFile");
    ProfileSection section(file, kSection, kSaveSource, ProfileSection::Direction::Save);
    TransferProfileSection(section);
    // Nothing is shown for a key that was not written, but the debug log tells which.
    return section.LoggedResult();
}

BrowserResult NavigatorLib::LoadConfigurationFile(const std::string& file) {
    Debug("loadConfigurationFile");
    ProfileSection section(file, kSection, kLoadSource);
    BrowserResult result;
    try {
        // Every key of one look at the file.
        const winsys::IniReadScope scope;
        TransferProfileSection(section);
        result = section.Result();
    } catch (const std::exception& error) {
        result = section.Result();
        result.failures.push_back(FailureOf(error, std::string("[") + kSection + "]", kLoadSource));
    }
    // A value that cannot be resolved spoils its own key only; the others still load.
    if (!result.Succeeded()) {
        for (BrowserFailure& failure : result.failures) {
            LogFailure(failure);
            failure.shown = true;
        }
        platform::MsgBox("Could not load Netscape preferences for configuration '" + file + "'.",
                         platform::vbExclamation, platform::kDefaultCaption);
    }
    return result;
}

template <typename Visit>
void NavigatorLib::ForEachSetting(Visit&& visit) {
    visit("NNPROXYENABLE", mblnProxyEnabled);
    visit("NNDIRECTCONNECTION", mblnConnectViaLAN);
    visit("NNAUTOCONFIGURL", mstrAutoConfigURL);
    visit("NNPROXYOVERRIDE", mstrProxyExceptions);
    visit("NNHTTPADDRESS", mstrHTTPAddress);
    visit("NNHTTPPORT", mstrHTTPPort);
    visit("NNFTPADDRESS", mstrFTPAddress);
    visit("NNFTPPORT", mstrFTPPort);
    visit("NNGOPHERADDRESS", mstrGopherAddress);
    visit("NNGOPHERPORT", mstrGopherPort);
    visit("NNSSLADDRESS", mstrSecureAddress);
    visit("NNSSLPORT", mstrSecurePort);
    visit("NNSOCKSADDRESS", mstrSocksAddress);
    visit("NNSOCKSPORT", mstrSocksPort);
    visit("NNSOCKSVERSION", mstrSocksVersion);
    visit("NNWAISADDRESS", mstrWAISAddress);
    visit("NNWAISPORT", mstrWAISPort);
    visit("NNDEFHOMEPAGE", mstrDefaultHomePage);
    visit("EMailFullName", mstrEMailFullName);
    visit("EMailAddr", mstrEMailAddr);
    visit("EMailReplyToAddr", mstrEMailReplyToAddr);
    visit("EMailPOP3Server", mstrEMailPOP3Server);
    visit("EMailPOP3Login", mstrEMailPOP3Login);
    visit("EMailSMTPServer", mstrEMailSMTPServer);
    visit("EMailSMTPLogin", mstrEMailSMTPLogin);
    visit("EMailOrganization", mstrEMailOrganization);
    visit("EMailLeaveMailOnServer", mblnEMailLeaveMailOnServer);
}

void NavigatorLib::TransferProfileSection(ProfileSection& section) {
    std::string named = mstrCurrentProfile;
    if (section.Transfer("NNPROFILE", named)) {
        ChooseProfileFromSection(std::move(named));
    }
    // A setting that the preference file did not give, and nothing gave since, holds no
    // value of the profile: its key is left out, so that the saved profile leaves that
    // setting as it is wherever it is applied.
    ForEachSetting([this, &section](const char* key, auto& member) {
        if (section.Saving() && Unread(key)) {
            return;
        }
        if (section.Transfer(key, member)) {
            mcolUnreadKeys.erase(key);
        }
    });
}

// The settings keep what they held (the start values, or another profile's), but none of it
// passes for this profile's own: a save leaves their keys out, an apply their preferences.
void NavigatorLib::MarkSettingsUnread() {
    ForEachSetting([this](const char* key, const auto&) { mcolUnreadKeys.insert(key); });
}

// A profile named by nothing but blanks is the first one found. Another listed profile is
// read first, as choosing it in the window does: a key the section leaves out then keeps
// that profile's own setting instead of handing it the one read for the profile current
// before. Loading leaves the change mark as it was. An unknown name is only taken: applying
// it reports that no preference file is known for it, and a save writes only the keys given
// since.
void NavigatorLib::ChooseProfileFromSection(std::string name) {
    if (mobjProfiles.Count() > 0 && name.find_first_not_of(' ') == std::string::npos) {
        name = mobjProfiles.Item(1L);
    }
    if (!mobjProfiles.Contains(name)) {
        // What is held was read for another profile, if for any: none of it is this one's.
        MarkSettingsUnread();
    } else if (!winsys::EqualsNoCase(name, mstrCurrentProfile)) {
        const bool marked = IsModified();
        CurrentProfile(name);
        IsModified(marked);
    }
    mstrCurrentProfile = std::move(name);
}

}  // namespace browsers
