// The [Internet Explorer] section of a profile file.

#include <cstdint>

#include "browsers/BrowserText.h"
#include "browsers/InternetExplorerLib.h"
#include "winsys/Ini.h"

namespace browsers {

namespace {

constexpr const char* kSection = "Internet Explorer";
// The runtime's "Invalid procedure call or argument".
constexpr std::int32_t kErrInvalidCall = 5;

}  // namespace

// Every key that could not be read or written leaves an ERROR line, as a failed registry
// write does, so the debug log tells what a profile did not carry.
BrowserResult InternetExplorerLib::LoadConfigurationFile(const std::string& file) {
    // Every key of one look at the file.
    const winsys::IniReadScope scope;
    ProfileSection section(file, kSection, "clsExplorer:LoadConfigurationFile");
    if (const auto proxyServer = section.Read("ProxyServer")) {
        // A text the servers cannot hold whole is refused, as a value that cannot be
        // resolved is: applied, it would write other servers than the profile names.
        if (ProxyServerReadsWhole(*proxyServer)) {
            SplitProxyServer(*proxyServer);
            mblnProxyServerUnread = false;
        } else {
            section.Refuse("ProxyServer", kErrInvalidCall,
                           "'" + *proxyServer + "' names proxy servers that cannot be read whole");
        }
    }
    section.ReadText("DialupISP", mstrCurrentDUN);
    section.ReadFlag("ProxyEnable", mblnProxyEnabled);
    if (const auto autoDial = section.Read("EnableAutoDial")) {
        // Stored inverted: "0" is the local network, anything else dialling.
        mblnConnectViaLAN = (*autoDial == "0");
    }
    section.ReadFlag("AutoDetectSettings", mblnAutoDetectSettings);
    if (section.ReadText("AutoConfigURL", mstrAutoConfigURL)) {
        // As reading the machine does: a script address is used exactly when one is given.
        mblnUseAutoConfigURL = !TrimBlanks(mstrAutoConfigURL).empty();
    }
    if (const auto proxyOverride = section.Read("ProxyOverride")) {
        TakeProxyOverride(*proxyOverride);
    }
    section.ReadFlag("DisablePWDCache", mblnDisablePWDCache);
    section.ReadText("DefHomePage", mstrDefaultHomePage);
    return section.LoggedResult();
}

BrowserResult InternetExplorerLib::SaveConfigurationFile(const std::string& file) {
    // Key after key with nothing in between: the file is looked at once.
    const winsys::IniLookScope look;
    ProfileSection section(file, kSection, "clsExplorer:SaveConfigurationFile",
                           ProfileSection::Direction::Save);
    // Servers that are not the machine's are no value of the profile: without the key, the
    // profile leaves the proxy servers as they are wherever it is applied.
    if (!mblnProxyServerUnread) {
        // Servers whose text a load refuses (an address or a port holding ";" cuts it into
        // other entries) would make a profile that cannot be opened.
        const std::string proxyServer = BuildProxyServer();
        if (ProxyServerReadsWhole(proxyServer)) {
            section.WriteText("ProxyServer", proxyServer);
        } else {
            section.Refuse("ProxyServer", kErrInvalidCall,
                           "'" + proxyServer + "' names proxy servers that cannot be read whole");
        }
    }
    section.WriteText("DialupISP", mstrCurrentDUN);
    section.WriteFlag("ProxyEnable", mblnProxyEnabled);
    section.WriteText("EnableAutoDial", mblnConnectViaLAN ? "0" : "1");
    section.WriteFlag("AutoDetectSettings", mblnAutoDetectSettings);
    section.WriteText("AutoConfigURL", mstrAutoConfigURL);
    section.WriteText("ProxyOverride", ProxyOverrideText());
    section.WriteFlag("DisablePWDCache", mblnDisablePWDCache);
    section.WriteText("DefHomePage", mstrDefaultHomePage);
    return section.LoggedResult();
}

}  // namespace browsers
