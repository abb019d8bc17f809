#pragma once
// Internet Explorer's settings: proxy servers, their use and exceptions, automatic
// detection and configuration script, start page, connection through the local network or
// by dialling with the dial-up connection used for the Internet, and password caching.
// They live in the current user's registry (the default dial-up connection of the NT
// family in the machine's); the profile file keeps them in [Internet Explorer].
//
// Every registry access goes through the object's own registry wrapper, with errors
// suppressed: a value that cannot be read leaves its default (false, "" or the member as
// it was). A value that cannot be written is reported in the result of
// ApplyConfiguration unless the registry already holds what was to be written; then the
// object stays marked, so a later apply writes everything again. The proxy servers and
// exceptions are left as stored when the stored text already says what the members say, so
// an apply that changed something else keeps them byte for byte. A stored proxy-server text
// that does not read whole (ProxyServerReadsWhole), or a ProxyServer value that is there but
// cannot be read as text, holds no servers of the machine: until servers are given (loaded
// from a profile file or changed through a setter) a save leaves the ProxyServer key out and
// an apply leaves the value as it stands. In the debug log the class calls itself
// "clsExplorer".

#include <memory>
#include <string>
#include <vector>

#include "browsers/BrowserModel.h"
#include "browsers/ProxyServerText.h"
#include "platform/Collection.h"
#include "platform/clsEasyRegistry.h"

namespace browsers {

// The settings an InternetExplorerLib holds, kept together so that they can be copied and
// put back (KeepState, RestoreState).
struct InternetExplorerValues {
    ProxyServers mudtProxy;
    bool mblnProxyEnabled = false;
    std::string mstrProxyExceptions;
    bool mblnIgnoreLocalAddresses = false;
    std::string mstrDefaultHomePage;
    bool mblnConnectViaLAN = false;
    std::string mstrCurrentDUN;
    bool mblnAutoDetectSettings = false;
    std::string mstrAutoConfigURL;
    bool mblnUseAutoConfigURL = false;
    bool mblnDisablePWDCache = false;
    // The machine's ProxyServer value could not be read whole, and no servers were given
    // since: the servers held are not the machine's.
    bool mblnProxyServerUnread = false;
};

class InternetExplorerLib : public BrowserModel, private InternetExplorerValues {
public:
    InternetExplorerLib();
    ~InternetExplorerLib() override;
    InternetExplorerLib(const InternetExplorerLib&) = delete;
    InternetExplorerLib& operator=(const InternetExplorerLib&) = delete;

    // The dial-up entries to choose from; nullptr before the first LoadConfiguration.
    const platform::Collection* DUNList() const override;
    std::string CurrentDUN() const override;
    void CurrentDUN(const std::string& value) override;
    std::string ProxyExceptions() const override;
    void ProxyExceptions(const std::string& value) override;
    bool ProxyEnabled() const override;
    void ProxyEnabled(bool value) override;
    std::string HTTPAddress() const override;
    void HTTPAddress(const std::string& value) override;
    std::string HTTPPort() const override;
    void HTTPPort(const std::string& value) override;
    std::string FTPAddress() const override;
    void FTPAddress(const std::string& value) override;
    std::string FTPPort() const override;
    void FTPPort(const std::string& value) override;
    std::string GopherAddress() const override;
    void GopherAddress(const std::string& value) override;
    std::string GopherPort() const override;
    void GopherPort(const std::string& value) override;
    std::string SecureAddress() const override;
    void SecureAddress(const std::string& value) override;
    std::string SecurePort() const override;
    void SecurePort(const std::string& value) override;
    std::string SocksAddress() const override;
    void SocksAddress(const std::string& value) override;
    std::string SocksPort() const override;
    void SocksPort(const std::string& value) override;
    bool AutoDetectSettings() const override;
    void AutoDetectSettings(bool value) override;
    bool UseAutoConfigURL() const override;
    void UseAutoConfigURL(bool value) override;
    std::string AutoConfigURL() const override;
    void AutoConfigURL(const std::string& value) override;
    bool UseSameProxy() const override;
    void UseSameProxy(bool value) override;
    bool IgnoreLocalAddresses() const override;
    void IgnoreLocalAddresses(bool value) override;
    std::string DefaultHomePage() const override;
    void DefaultHomePage(const std::string& value) override;
    bool ConnectViaLAN() const override;
    void ConnectViaLAN(bool value) override;
    void DisablePWDCache(bool value) override;
    bool DisablePWDCache() const override;
    // Whether the servers held are not the machine's, its ProxyServer value not read whole
    // and no servers given since: a save leaves the key out.
    bool ProxyServerUnread() const { return mblnProxyServerUnread; }

    // Reads every setting from the registry and clears the mark.
    void LoadConfiguration() override;
    // When marked: writes every setting, then clears the mark unless something failed.
    [[nodiscard]] BrowserResult ApplyConfiguration() override;
    [[nodiscard]] BrowserResult LoadConfigurationFile(const std::string& file) override;
    [[nodiscard]] BrowserResult SaveConfigurationFile(const std::string& file) override;
    std::unique_ptr<platform::PartState> KeepState() const override {
        return KeepValues<InternetExplorerValues>(*this);
    }
    void RestoreState(const platform::PartState& state) override {
        RestoreValues<InternetExplorerValues>(state, *this);
    }

private:
    // Reached through IBrowser only.
    void GetDUNList() override;
    void SetDUN() override;
    void GetProxyAddresses() override;
    void SetProxyAddresses() override;
    void GetProxyExceptions() override;
    void SetProxyExceptions() override;
    void GetProxyEnabled() override;
    void SetProxyEnabled() override;
    void GetDefaultHomePage() override;
    void SetDefaultHomePage() override;
    void GetAutoDetectSettings() override;
    void SetAutoDetectSettings() override;
    void GetAutoConfigURL() override;
    void SetAutoConfigURL() override;
    void GetConnectViaLAN() override;
    void SetConnectViaLAN() override;
    void GetDisablePWDCache() override;
    void SetDisablePWDCache() override;

    std::string BuildProxyServer() const;
    void SplitProxyServer(const std::string& text);
    // Store for a proxy server member: a changed value gives the servers.
    template <typename T>
    void StoreServer(T& member, const T& value) {
        if (!(member == value)) {
            mblnProxyServerUnread = false;
        }
        Store(member, value);
    }

    // Opens `key` and reads `name`; false when it cannot be read.
    bool ReadValue(const char* key, const char* name, platform::RegValue& value);
    // Opens `key` and writes `name`; a failure is recorded and logged under `procedure`
    // unless the value already holds what was to be written. With `absentIsEmpty`, a value
    // that does not exist counts as holding the empty text.
    void WriteValue(const char* procedure, const char* key, const char* name,
                    std::int32_t valueType, const platform::RegWriteValue& value,
                    bool absentIsEmpty = false);
    void RecordFailure(const char* procedure, const std::string& step, std::int32_t number,
                       const std::string& description);
    // Takes the "<local>" item (in any case) out of a stored exception list; the other
    // exceptions stay, in their order.
    void TakeProxyOverride(const std::string& text);
    // Reads a REG_SZ value; false when it cannot be read or has another type.
    bool ReadStoredText(const char* key, const char* name, std::string& text);
    std::string ProxyOverrideText() const;

    platform::clsEasyRegistry mobjRegistry;
    std::unique_ptr<platform::Collection> mobjDUNList;
    BrowserResult mobjApplyResult;  // what the running apply could not write
};

}  // namespace browsers
