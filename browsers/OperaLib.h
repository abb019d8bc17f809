#pragma once
// Opera 7's settings: start page, automatic proxy configuration script, proxy exceptions,
// one proxy server with its own switch for each of HTTP, HTTPS, FTP, Gopher and WAIS, and
// the browser identification that Opera offers as five fixed labels. They live in Opera's
// opera6.ini ([User Prefs], [Proxy], [User Agent]), read and written key by key; the
// profile file keeps them in [Opera].
//
// The constructor settles which opera6.ini is Opera's, once: the one below the user's
// application-data folder when it exists, otherwise the one below the program-files
// folder, whether or not that exists. Each server value of the file joins address and port
// as "address:port"; ports are held as text.
//
// ProxyEnabled and the five per-protocol switches are coupled: switching ProxyEnabled off
// switches the five off, and setting a switch makes ProxyEnabled say whether any is on.
// Reading (the file or a profile) stores into the members without the setters.
//
// Failures: ApplyConfiguration stops at the first value that cannot be written, reports it
// and leaves the object marked, so a later apply writes everything again; the file keeps
// what was written before. LoadConfiguration logs an error and leaves the mark as it was.
// A key of the profile section that cannot be read or written is returned and logged; the
// other keys are still read or written.
// In the debug log the class calls itself "clsOpera".

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "browsers/BrowserModel.h"

namespace browsers {

// The settings an OperaLib holds, kept together so that they can be copied and put back
// (KeepState, RestoreState).
struct OperaValues {
    // The proxy of one protocol.
    struct Proxy {
        bool enabled = false;
        std::string address;
        std::string port;
    };
    enum ProxyIndex { kHTTP, kSecure, kFTP, kGopher, kWAIS, kProxyCount };

    std::string mstrDefaultHomePage;
    std::string mstrAutoConfigURL;
    bool mblnUseAutoConfigURL = false;
    std::string mstrProxyExceptions;
    bool mblnProxyExceptionsEnabled = false;
    std::array<Proxy, kProxyCount> mudtProxies{};
    bool mblnProxyEnabled = false;
    bool mblnIgnoreLocalAddresses = false;
    std::string mstrUserAgentID;
    std::string mstrUserAgentVersion;
};

class OperaLib : public BrowserModel, private OperaValues {
public:
    OperaLib();
    ~OperaLib() override;
    OperaLib(const OperaLib&) = delete;
    OperaLib& operator=(const OperaLib&) = delete;

    // One of the labels of GetUserAgents, or "" when the file names another identification.
    // Setting a text that is no label leaves the identification as it is (but marks).
    std::string CurrentUserAgent() const override;
    void CurrentUserAgent(const std::string& value) override;
    // The five labels, from "Identify as Opera" to "Identify as MSIE 6.0".
    std::vector<std::string> GetUserAgents() const override;

    std::string ProxyExceptions() const override;
    void ProxyExceptions(const std::string& value) override;
    bool ProxyExceptionsEnabled() const override;
    void ProxyExceptionsEnabled(bool value) override;
    bool ProxyEnabled() const override;
    void ProxyEnabled(bool value) override;
    bool HTTPProxyEnabled() const override;
    void HTTPProxyEnabled(bool value) override;
    bool SecureProxyEnabled() const override;
    void SecureProxyEnabled(bool value) override;
    bool FTPProxyEnabled() const override;
    void FTPProxyEnabled(bool value) override;
    bool GopherProxyEnabled() const override;
    void GopherProxyEnabled(bool value) override;
    bool WAISProxyEnabled() const override;
    void WAISProxyEnabled(bool value) override;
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
    std::string WAISAddress() const override;
    void WAISAddress(const std::string& value) override;
    std::string WAISPort() const override;
    void WAISPort(const std::string& value) override;
    bool UseAutoConfigURL() const override;
    void UseAutoConfigURL(bool value) override;
    std::string AutoConfigURL() const override;
    void AutoConfigURL(const std::string& value) override;
    // Held only: neither read from nor written to opera6.ini or the profile.
    bool IgnoreLocalAddresses() const override;
    void IgnoreLocalAddresses(bool value) override;
    std::string DefaultHomePage() const override;
    void DefaultHomePage(const std::string& value) override;

    // Reads opera6.ini (nothing when it does not exist) and clears the mark.
    void LoadConfiguration() override;
    // When marked: writes every setting to opera6.ini, then clears the mark unless a value
    // could not be written.
    [[nodiscard]] BrowserResult ApplyConfiguration() override;
    [[nodiscard]] BrowserResult LoadConfigurationFile(const std::string& file) override;
    [[nodiscard]] BrowserResult SaveConfigurationFile(const std::string& file) override;
    std::unique_ptr<platform::PartState> KeepState() const override {
        return KeepValues<OperaValues>(*this);
    }
    void RestoreState(const platform::PartState& state) override {
        RestoreValues<OperaValues>(state, *this);
    }

private:
    // Opera has no connection setting: it always goes through the local network.
    bool ConnectViaLAN() const override { return true; }
    void ConnectViaLAN(bool) override {}

    void SetSwitch(ProxyIndex index, bool value);
    bool AnySwitchOn() const;
    void ReadIniFile();
    // The 22 keys of [Opera], in their fixed order, in the section's direction.
    void TransferProfileSection(ProfileSection& section);
    void WriteIniFile(BrowserResult& result) const;

    std::string mstrIniFile;
};

}  // namespace browsers
