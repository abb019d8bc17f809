// The [Opera] section of a profile file.

#include "browsers/OperaLib.h"
#include "platform/modLogging.h"
#include "winsys/Ini.h"

namespace browsers {

namespace {

constexpr const char* kSection = "Opera";

// The keys of each protocol's proxy, in the order of OperaLib's proxies (HTTP, HTTPS,
// FTP, Gopher, WAIS).
struct ProxyProfileKeys {
    const char* enabled;
    const char* address;
    const char* port;
};

constexpr ProxyProfileKeys kProxyProfileKeys[] = {
    {"HTTPProxyEnabled", "HTTPProxyAddress", "HTTPProxyPort"},
    {"HTTPSProxyEnabled", "HTTPSProxyAddress", "HTTPSProxyPort"},
    {"FTPProxyEnabled", "FTPProxyAddress", "FTPProxyPort"},
    {"GopherProxyEnabled", "GopherProxyAddress", "GopherProxyPort"},
    {"WAISProxyEnabled", "WAISProxyAddress", "WAISProxyPort"},
};

}  // namespace

void OperaLib::TransferProfileSection(ProfileSection& section) {
    section.Transfer("DefHomePage", mstrDefaultHomePage);
    section.Transfer("AutoConfigURL", mstrAutoConfigURL);
    section.Transfer("AutoConfigURLEnabled", mblnUseAutoConfigURL);
    section.Transfer("ProxyExceptions", mstrProxyExceptions);
    section.Transfer("ProxyExceptionsEnabled", mblnProxyExceptionsEnabled);
    // ProxyEnabled is not stored; loading leaves it as it is, and the next switch setter
    // brings it in line.
    for (int i = 0; i < kProxyCount; ++i) {
        section.Transfer(kProxyProfileKeys[i].enabled, mudtProxies[i].enabled);
        section.Transfer(kProxyProfileKeys[i].address, mudtProxies[i].address);
        section.Transfer(kProxyProfileKeys[i].port, mudtProxies[i].port);
    }
    section.Transfer("UserAgentID", mstrUserAgentID);
    section.Transfer("UserAgentVersion", mstrUserAgentVersion);
}

// A key that could not be read or written also goes to the debug log, as a failed write of
// opera6.ini does.
BrowserResult OperaLib::LoadConfigurationFile(const std::string& file) {
    platform::modLogging::LogMessage("clsOpera - LoadConfigurationFile",
                                     platform::modLogging::LOG_DEBUG);
    const winsys::IniReadScope scope;
    ProfileSection section(file, kSection, "clsOpera:LoadConfigurationFile");
    TransferProfileSection(section);
    return section.LoggedResult();
}

BrowserResult OperaLib::SaveConfigurationFile(const std::string& file) {
    platform::modLogging::LogMessage("clsOpera - SaveConfigurationFile",
                                     platform::modLogging::LOG_DEBUG);
    ProfileSection section(file, kSection, "clsOpera:SaveConfigurationFile",
                           ProfileSection::Direction::Save);
    TransferProfileSection(section);
    return section.LoggedResult();
}

}  // namespace browsers
