// Switching the current profile, and the profile section [Netscape Navigator].

#include <exception>
#include <string>

#include "browsers/NavigatorLib.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modLogging.h"

namespace browsers {

namespace {

constexpr const char* kSection = "Netscape Navigator";
constexpr const char* kLoadSource = "clsNavigator:LoadConfigurationFile";
constexpr const char* kSaveSource = "clsNavigator:SaveConfigurationFile";

void Debug(const std::string& text) {
    platform::modLogging::LogMessage("NavigatorLib - " + text, platform::modLogging::LOG_DEBUG);
}

}  // namespace

void NavigatorLib::CurrentProfile(const std::string& value) {
    mstrCurrentProfile = value;
    LoadConfiguration();
}

// --- [Netscape Navigator] -------------------------------------------------------------------

BrowserResult NavigatorLib::SaveConfigurationFile(const std::string& file) {
    Debug("SaveConfigurationFile");
    ProfileSection section(file, kSection, kSaveSource);
    section.WriteText("NNPROFILE", mstrCurrentProfile);
    section.WriteFlag("NNPROXYENABLE", mblnProxyEnabled);
    section.WriteFlag("NNDIRECTCONNECTION", mblnConnectViaLAN);
    section.WriteText("NNAUTOCONFIGURL", mstrAutoConfigURL);
    section.WriteText("NNPROXYOVERRIDE", mstrProxyExceptions);
    section.WriteText("NNHTTPADDRESS", mstrHTTPAddress);
    section.WriteText("NNHTTPPORT", mstrHTTPPort);
    section.WriteText("NNFTPADDRESS", mstrFTPAddress);
    section.WriteText("NNFTPPORT", mstrFTPPort);
    section.WriteText("NNGOPHERADDRESS", mstrGopherAddress);
    section.WriteText("NNGOPHERPORT", mstrGopherPort);
    section.WriteText("NNSSLADDRESS", mstrSecureAddress);
    section.WriteText("NNSSLPORT", mstrSecurePort);
    section.WriteText("NNSOCKSADDRESS", mstrSocksAddress);
    section.WriteText("NNSOCKSPORT", mstrSocksPort);
    section.WriteText("NNSOCKSVERSION", mstrSocksVersion);
    section.WriteText("NNWAISADDRESS", mstrWAISAddress);
    section.WriteText("NNWAISPORT", mstrWAISPort);
    section.WriteText("NNDEFHOMEPAGE", mstrDefaultHomePage);
    section.WriteText("EMailFullName", mstrEMailFullName);
    section.WriteText("EMailAddr", mstrEMailAddr);
    section.WriteText("EMailReplyToAddr", mstrEMailReplyToAddr);
    section.WriteText("EMailPOP3Server", mstrEMailPOP3Server);
    section.WriteText("EMailPOP3Login", mstrEMailPOP3Login);
    section.WriteText("EMailSMTPServer", mstrEMailSMTPServer);
    section.WriteText("EMailSMTPLogin", mstrEMailSMTPLogin);
    section.WriteText("EMailOrganization", mstrEMailOrganization);
    section.WriteFlag("EMailLeaveMailOnServer", mblnEMailLeaveMailOnServer);
    // Nothing is shown for a key that was not written, but the debug log tells which.
    return section.LoggedResult();
}

BrowserResult NavigatorLib::LoadConfigurationFile(const std::string& file) {
    Debug("loadConfigurationFile");
    ProfileSection section(file, kSection, kLoadSource);
    BrowserResult result;
    try {
        ReadProfileSection(section);
        result = section.Result();
    } catch (const std::exception& error) {
        result = section.Result();
        const auto* raised = dynamic_cast<const platform::RaisedError*>(&error);
        BrowserFailure failure;
        failure.step = std::string("[") + kSection + "]";
        failure.number = raised != nullptr ? raised->Number() : 0;
        failure.description = raised != nullptr ? raised->Description() : error.what();
        failure.source = kLoadSource;
        result.failures.push_back(std::move(failure));
    }
    // A value that cannot be resolved spoils its own key only; the others still load.
    if (!result.Succeeded()) {
        for (BrowserFailure& failure : result.failures) {
            platform::modLogging::LogError(kLoadSource, failure.number, failure.description);
            failure.shown = true;
        }
        platform::MsgBox("Could not load Netscape preferences for configuration '" + file + "'.",
                         platform::vbExclamation, platform::kDefaultCaption);
    }
    return result;
}

void NavigatorLib::ReadProfileSection(const ProfileSection& section) {
    if (section.ReadText("NNPROFILE", mstrCurrentProfile) && mobjProfiles.Count() > 0 &&
        mstrCurrentProfile.find_first_not_of(' ') == std::string::npos) {
        mstrCurrentProfile = mobjProfiles.Item(1L);
    }
    section.ReadFlag("NNPROXYENABLE", mblnProxyEnabled);
    section.ReadFlag("NNDIRECTCONNECTION", mblnConnectViaLAN);
    section.ReadText("NNAUTOCONFIGURL", mstrAutoConfigURL);
    section.ReadText("NNPROXYOVERRIDE", mstrProxyExceptions);
    section.ReadText("NNHTTPADDRESS", mstrHTTPAddress);
    section.ReadText("NNHTTPPORT", mstrHTTPPort);
    section.ReadText("NNFTPADDRESS", mstrFTPAddress);
    section.ReadText("NNFTPPORT", mstrFTPPort);
    section.ReadText("NNGOPHERADDRESS", mstrGopherAddress);
    section.ReadText("NNGOPHERPORT", mstrGopherPort);
    section.ReadText("NNSSLADDRESS", mstrSecureAddress);
    section.ReadText("NNSSLPORT", mstrSecurePort);
    section.ReadText("NNSOCKSADDRESS", mstrSocksAddress);
    section.ReadText("NNSOCKSPORT", mstrSocksPort);
    section.ReadText("NNSOCKSVERSION", mstrSocksVersion);
    section.ReadText("NNWAISADDRESS", mstrWAISAddress);
    section.ReadText("NNWAISPORT", mstrWAISPort);
    section.ReadText("NNDEFHOMEPAGE", mstrDefaultHomePage);
    section.ReadText("EMailFullName", mstrEMailFullName);
    section.ReadText("EMailAddr", mstrEMailAddr);
    section.ReadText("EMailReplyToAddr", mstrEMailReplyToAddr);
    section.ReadText("EMailPOP3Server", mstrEMailPOP3Server);
    section.ReadText("EMailPOP3Login", mstrEMailPOP3Login);
    section.ReadText("EMailSMTPServer", mstrEMailSMTPServer);
    section.ReadText("EMailSMTPLogin", mstrEMailSMTPLogin);
    section.ReadText("EMailOrganization", mstrEMailOrganization);
    section.ReadFlag("EMailLeaveMailOnServer", mblnEMailLeaveMailOnServer);
}

}  // namespace browsers
