// Switching the current profile, and the profile section [Netscape Navigator].

#include <exception>
#include <string>

#include "browsers/NavigatorLib.h"
#include "platform/MessageBox.h"
#include "winsys/Ini.h"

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

void NavigatorLib::TransferProfileSection(ProfileSection& section) {
    // A profile named by nothing but blanks (or not at all) is the first one found; a
    // name given is taken as it is, without switching to it.
    if (section.Transfer("NNPROFILE", mstrCurrentProfile) && mobjProfiles.Count() > 0 &&
        mstrCurrentProfile.find_first_not_of(' ') == std::string::npos) {
        mstrCurrentProfile = mobjProfiles.Item(1L);
    }
    section.Transfer("NNPROXYENABLE", mblnProxyEnabled);
    section.Transfer("NNDIRECTCONNECTION", mblnConnectViaLAN);
    section.Transfer("NNAUTOCONFIGURL", mstrAutoConfigURL);
    section.Transfer("NNPROXYOVERRIDE", mstrProxyExceptions);
    section.Transfer("NNHTTPADDRESS", mstrHTTPAddress);
    section.Transfer("NNHTTPPORT", mstrHTTPPort);
    section.Transfer("NNFTPADDRESS", mstrFTPAddress);
    section.Transfer("NNFTPPORT", mstrFTPPort);
    section.Transfer("NNGOPHERADDRESS", mstrGopherAddress);
    section.Transfer("NNGOPHERPORT", mstrGopherPort);
    section.Transfer("NNSSLADDRESS", mstrSecureAddress);
    section.Transfer("NNSSLPORT", mstrSecurePort);
    section.Transfer("NNSOCKSADDRESS", mstrSocksAddress);
    section.Transfer("NNSOCKSPORT", mstrSocksPort);
    section.Transfer("NNSOCKSVERSION", mstrSocksVersion);
    section.Transfer("NNWAISADDRESS", mstrWAISAddress);
    section.Transfer("NNWAISPORT", mstrWAISPort);
    section.Transfer("NNDEFHOMEPAGE", mstrDefaultHomePage);
    section.Transfer("EMailFullName", mstrEMailFullName);
    section.Transfer("EMailAddr", mstrEMailAddr);
    section.Transfer("EMailReplyToAddr", mstrEMailReplyToAddr);
    section.Transfer("EMailPOP3Server", mstrEMailPOP3Server);
    section.Transfer("EMailPOP3Login", mstrEMailPOP3Login);
    section.Transfer("EMailSMTPServer", mstrEMailSMTPServer);
    section.Transfer("EMailSMTPLogin", mstrEMailSMTPLogin);
    section.Transfer("EMailOrganization", mstrEMailOrganization);
    section.Transfer("EMailLeaveMailOnServer", mblnEMailLeaveMailOnServer);
}

}  // namespace browsers
