// The [Network] and [Printer] sections of a profile file, the same for every family but
// for what FamilyTraits names: how IPAddress and IPMask separate their entries, and
// whether the domain account and the 95/98/ME logon options are kept.

#include <cstddef>
#include <string>

#include "netconfig/NetConfigModel.h"
#include "platform/Conversions.h"
#include "platform/RaisedError.h"
#include "platform/clsRegKey.h"
#include "platform/modUtilities.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"
#include "winsys/WinTypes.h"

namespace netconfig {

namespace {

constexpr const char* kNetwork = "Network";
constexpr const char* kPrinter = "Printer";
constexpr const char* kIgnore = "{IGNORE}";
constexpr const char* kNoAdapters = "No Adapters Installed";
constexpr std::size_t kReadBuffer = 255;

std::string Replace(std::string text, char from, char to) {
    for (char& c : text) {
        if (c == from) {
            c = to;
        }
    }
    return text;
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The pattern rule of the Adapter key: "?" one character, "*" any run, "#" one digit,
// "[...]" one character of a list or range ("[!...]" one not in it); everything else
// matches itself with exact case. An unclosed "[" matches nothing.
bool Like(const std::string& text, std::size_t t, const std::string& pattern, std::size_t p) {
    while (p < pattern.size()) {
        const char c = pattern[p];
        if (c == '*') {
            while (p < pattern.size() && pattern[p] == '*') {
                ++p;
            }
            if (p == pattern.size()) {
                return true;
            }
            for (std::size_t k = t; k <= text.size(); ++k) {
                if (Like(text, k, pattern, p)) {
                    return true;
                }
            }
            return false;
        }
        if (c == '[') {
            const std::size_t close = pattern.find(']', p + 1);
            if (close == std::string::npos) {
                return false;
            }
            std::string list = pattern.substr(p + 1, close - p - 1);
            p = close + 1;
            if (list.empty()) {
                continue;  // "[]" stands for no character at all
            }
            if (t >= text.size()) {
                return false;
            }
            bool negate = false;
            if (list[0] == '!') {
                negate = true;
                list.erase(0, 1);
            }
            const auto ch = static_cast<unsigned char>(text[t]);
            bool found = false;
            for (std::size_t i = 0; i < list.size() && !found; ++i) {
                if (i + 2 < list.size() && list[i + 1] == '-') {
                    const auto low = static_cast<unsigned char>(list[i]);
                    const auto high = static_cast<unsigned char>(list[i + 2]);
                    found = ch >= low && ch <= high;
                    i += 2;
                } else {
                    found = static_cast<unsigned char>(list[i]) == ch;
                }
            }
            if (found == negate) {
                return false;
            }
            ++t;
            continue;
        }
        if (t >= text.size()) {
            return false;
        }
        if (c == '?') {
            // any one character
        } else if (c == '#') {
            if (!IsDigit(text[t])) {
                return false;
            }
        } else if (c != text[t]) {
            return false;
        }
        ++p;
        ++t;
    }
    return t == text.size();
}

class ProfileFile {
public:
    explicit ProfileFile(const std::string& path) : path_(path) {}

    // The raw value: at most 254 characters, cut at the first NUL, trailing blanks gone.
    std::string Raw(const char* section, const char* key) const {
        char buffer[kReadBuffer] = {};
        winsys::GetPrivateProfileStringA(section, key, "", buffer, kReadBuffer, path_.c_str());
        return platform::modUtilities::TrimNull(std::string(buffer));
    }

    void Write(const char* section, const char* key, const std::string& value) const {
        if (!winsys::WritePrivateProfileStringA(section, key, value.c_str(), path_.c_str())) {
            const auto code = static_cast<std::int32_t>(winsys::GetLastError());
            throw platform::RaisedError(code,
                                        "Cannot write [" + std::string(section) + "] " + key +
                                            " to the profile file " + path_ + ".",
                                        "WritePrivateProfileStringA");
        }
    }

private:
    std::string path_;
};

// Reads one key by the common rule: "{IGNORE}" keeps the member, anything else is
// evaluated for the running system.
class SectionReader {
public:
    SectionReader(const ProfileFile& file, const char* section) : file_(file), section_(section) {}

    void Text(const char* key, std::string& member) const {
        const std::string raw = file_.Raw(section_, key);
        if (raw != kIgnore) {
            member = platform::modUtilities::EvaluateOSFunction(raw);
        }
    }
    void List(const char* key, std::string& member, char separator) const {
        const std::string raw = file_.Raw(section_, key);
        if (raw != kIgnore) {
            member = Replace(platform::modUtilities::EvaluateOSFunction(raw), ',', separator);
        }
    }
    void Flag(const char* key, bool& member) const {
        const std::string raw = file_.Raw(section_, key);
        if (raw != kIgnore) {
            member = platform::modUtilities::EvaluateOSFunction(raw) == "1";
        }
    }
    void Scrambled(const char* key, std::string& member) const {
        const std::string raw = file_.Raw(section_, key);
        if (raw != kIgnore) {
            const auto clear = platform::clsRegKey().PassTwo(raw, false);
            if (!clear) {
                // Neither form of the account may reach the log: the key names the value.
                throw platform::RaisedError(
                    kErrDamagedAccount, std::string("The profile's ") + key + " value is damaged.",
                    "clsRegKey:PassTwo");
            }
            member = platform::modUtilities::EvaluateOSFunction(*clear);
        }
    }
    // A missing key enables the default printer, so older profiles keep setting it.
    void DefaultOn(const char* key, bool& member) const {
        const std::string raw = file_.Raw(section_, key);
        if (raw != kIgnore) {
            member = raw.empty() || platform::modUtilities::EvaluateOSFunction(raw) == "1";
        }
    }

private:
    const ProfileFile& file_;
    const char* section_;
};

}  // namespace

void NetConfigModel::ChooseAdapterFromProfile(const std::string& value) {
    if (mintCurrentAdapter == -1 || !mvarAdapterList) {
        return;
    }
    const auto& names = *mvarAdapterList;
    mintCurrentAdapter = 0;
    if (value.size() >= 2 && value.front() == '{' && value.back() == '}') {
        const std::string pattern = value.substr(1, value.size() - 2);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (Like(names[i], 0, pattern, 0)) {
                mintCurrentAdapter = static_cast<std::int16_t>(i);
                return;
            }
        }
        return;
    }
    if (value.size() >= 6 && winsys::EqualsNoCase(value.substr(0, 6), "index:")) {
        const long long index = platform::RoundHalfEven(platform::LeadingNumber(value.substr(6)));
        if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
            mintCurrentAdapter = static_cast<std::int16_t>(index);
        }
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == value) {
            mintCurrentAdapter = static_cast<std::int16_t>(i);
        }
    }
}

void NetConfigModel::ReadProfileSections(const std::string& path) {
    const ProfileFile file(path);
    const char sep = mTraits.addressSeparator;

    // The Adapter key knows no "{IGNORE}": such a value is a pattern like any other.
    ChooseAdapterFromProfile(
        platform::modUtilities::EvaluateOSFunction(file.Raw(kNetwork, "Adapter")));

    const SectionReader net(file, kNetwork);
    net.List("IPAddress", mstrIPAddress, sep);
    net.List("IPMask", mstrIPMask, sep);
    net.Text("DefaultGateway", mstrDefaultGateway);
    net.Text("NameServer", mstrDNSServers);
    net.Text("HostName", mstrHost);
    net.Text("Domain", mstrDomainName);
    net.Text("SearchList", mstrSearchList);
    net.Text("LMHostFile", mstrLMHostFile);
    net.Text("NameServer1", mstrWINSServer1);
    net.Text("NameServer2", mstrWINSServer2);
    net.Text("ScopeID", mstrScopeID);
    net.Flag("EnableDNS", mblnDNSEnabled);
    net.Text("ComputerName", mstrComputerName);
    net.Text("ComputerDescription", mstrComputerDescription);
    net.Text("Workgroup", mstrWorkgroup);
    net.Flag("NTLogon", mblnNTLogonEnabled);
    net.Text("NTDomain", mstrNTDomain);
    if (mTraits.keepsDomainAccount) {
        net.Scrambled("NTDomainUserName", mstrNTDomainUserName);
        net.Scrambled("NTDomainPassword", mstrNTDomainPassword);
    }
    net.Flag("DHCP", mblnDHCPEnabled);
    net.Flag("WINS", mblnWINSEnabled);
    if (mTraits.keepsLogonOptions) {
        net.Flag("DisablePWDCache", mblnDisablePWDCache);
        net.Flag("QuickLogon", mblnQuickLogon);
    }

    const SectionReader printer(file, kPrinter);
    printer.Text("DefaultPrinter", mstrDefaultPrinter);
    printer.Flag("AdvancedSettingsEnabled", mblnEnableAdvPrinterSettings);
    printer.Text("PrinterPort", mstrPrinterPort);
    printer.Text("PrinterCaptureDevice", mstrPrinterCaptureDev);
    printer.Text("PrinterCapturePath", mstrPrinterCapturePath);
    printer.Flag("ReConnectAtLogon", mblnPrinterCaptureReconnect);
    printer.DefaultOn("EnableDefaultPrinter", mblnEnableDefaultPrinter);
}

void NetConfigModel::WriteProfileSections(const std::string& path) {
    const ProfileFile file(path);
    const char sep = mTraits.addressSeparator;
    auto addresses = [sep](const std::string& member) {
        return member.empty() ? std::string("0.0.0.0") : Replace(member, sep, ',');
    };

    file.Write(kNetwork, "Adapter",
               HasAdapter() ? (*mvarAdapterList)[static_cast<std::size_t>(mintCurrentAdapter)]
                            : std::string(kNoAdapters));
    file.Write(kNetwork, "IPAddress", addresses(mstrIPAddress));
    file.Write(kNetwork, "IPMask", addresses(mstrIPMask));
    file.Write(kNetwork, "DefaultGateway", mstrDefaultGateway);
    file.Write(kNetwork, "NameServer", mstrDNSServers);
    file.Write(kNetwork, "HostName", mstrHost);
    file.Write(kNetwork, "Domain", mstrDomainName);
    if (mTraits.keepsDomainAccount) {
        platform::clsRegKey scrambler;
        file.Write(kNetwork, "NTDomainUserName", scrambler.PassOne(mstrNTDomainUserName));
        file.Write(kNetwork, "NTDomainPassword", scrambler.PassOne(mstrNTDomainPassword));
    }
    file.Write(kNetwork, "SearchList", mstrSearchList);
    file.Write(kNetwork, "NameServer1", mstrWINSServer1);
    file.Write(kNetwork, "NameServer2", mstrWINSServer2);
    file.Write(kNetwork, "ScopeID", mstrScopeID);
    file.Write(kNetwork, "EnableDNS", Flag(mblnDNSEnabled));
    file.Write(kNetwork, "ComputerName", mstrComputerName);
    file.Write(kNetwork, "ComputerDescription", mstrComputerDescription);
    file.Write(kNetwork, "Workgroup", mstrWorkgroup);
    file.Write(kNetwork, "NTLogon", Flag(mblnNTLogonEnabled));
    file.Write(kNetwork, "NTDomain", mstrNTDomain);
    file.Write(kNetwork, "DHCP", Flag(mblnDHCPEnabled));
    file.Write(kNetwork, "WINS", Flag(mblnWINSEnabled));
    if (mTraits.keepsLogonOptions) {
        file.Write(kNetwork, "DisablePWDCache", Flag(mblnDisablePWDCache));
        file.Write(kNetwork, "QuickLogon", Flag(mblnQuickLogon));
    }

    file.Write(kPrinter, "DefaultPrinter", mstrDefaultPrinter);
    file.Write(kPrinter, "AdvancedSettingsEnabled", Flag(mblnEnableAdvPrinterSettings));
    file.Write(kPrinter, "PrinterPort", mstrPrinterPort);
    file.Write(kPrinter, "PrinterCaptureDevice", mstrPrinterCaptureDev);
    file.Write(kPrinter, "PrinterCapturePath", mstrPrinterCapturePath);
    file.Write(kPrinter, "ReConnectAtLogon", Flag(mblnPrinterCaptureReconnect));
    file.Write(kPrinter, "EnableDefaultPrinter", Flag(mblnEnableDefaultPrinter));
}

}  // namespace netconfig
