// The [Opera] section of a profile file.

#include "browsers/OperaLib.h"
#include "platform/modLogging.h"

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

// What the section could not read or write also goes to the debug log, as a failed write
// of opera6.ini does.
BrowserResult Logged(const ProfileSection& section) {
    for (const BrowserFailure& failure : section.Result().failures) {
        platform::modLogging::LogError(failure.source, failure.number, failure.description);
    }
    return section.Result();
}

}  // namespace

BrowserResult OperaLib::LoadConfigurationFile(const std::string& file) {
    platform::modLogging::LogMessage("clsOpera - LoadConfigurationFile",
                                     platform::modLogging::LOG_DEBUG);
    const ProfileSection section(file, kSection, "clsOpera:LoadConfigurationFile");
    section.ReadText("DefHomePage", mstrDefaultHomePage);
    section.ReadText("AutoConfigURL", mstrAutoConfigURL);
    section.ReadFlag("AutoConfigURLEnabled", mblnUseAutoConfigURL);
    section.ReadText("ProxyExceptions", mstrProxyExceptions);
    section.ReadFlag("ProxyExceptionsEnabled", mblnProxyExceptionsEnabled);
    // ProxyEnabled stays as it is: the next switch setter brings it in line.
    for (int i = 0; i < kProxyCount; ++i) {
        section.ReadFlag(kProxyProfileKeys[i].enabled, mudtProxies[i].enabled);
        section.ReadText(kProxyProfileKeys[i].address, mudtProxies[i].address);
        section.ReadText(kProxyProfileKeys[i].port, mudtProxies[i].port);
    }
    section.ReadText("UserAgentID", mstrUserAgentID);
    section.ReadText("UserAgentVersion", mstrUserAgentVersion);
    return Logged(section);
}

BrowserResult OperaLib::SaveConfigurationFile(const std::string& file) {
    platform::modLogging::LogMessage("clsOpera - SaveConfigurationFile",
                                     platform::modLogging::LOG_DEBUG);
    ProfileSection section(file, kSection, "clsOpera:SaveConfigurationFile");
    section.WriteText("DefHomePage", mstrDefaultHomePage);
    section.WriteText("AutoConfigURL", mstrAutoConfigURL);
    section.WriteFlag("AutoConfigURLEnabled", mblnUseAutoConfigURL);
    section.WriteText("ProxyExceptions", mstrProxyExceptions);
    section.WriteFlag("ProxyExceptionsEnabled", mblnProxyExceptionsEnabled);
    for (int i = 0; i < kProxyCount; ++i) {
        section.WriteFlag(kProxyProfileKeys[i].enabled, mudtProxies[i].enabled);
        section.WriteText(kProxyProfileKeys[i].address, mudtProxies[i].address);
        section.WriteText(kProxyProfileKeys[i].port, mudtProxies[i].port);
    }
    section.WriteText("UserAgentID", mstrUserAgentID);
    section.WriteText("UserAgentVersion", mstrUserAgentVersion);
    return Logged(section);
}

}  // namespace browsers
