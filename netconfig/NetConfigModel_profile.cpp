// The [Network] and [Printer] sections of a profile file, the same for every family but
// for what FamilyTraits names: how IPAddress and IPMask separate their entries, and
// whether the domain account and the 95/98/ME logon options are kept.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "netconfig/NetConfigModel.h"
#include "platform/Conversions.h"
#include "platform/ProfileValues.h"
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
// The runtime's "Invalid procedure call or argument".
constexpr std::int32_t kErrInvalidCall = 5;

std::string Flag(bool value) {
    return value ? "1" : "0";
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One element of an Adapter pattern: "*" any run of characters, or one character that
// must pass `Matches`.
struct PatternToken {
    enum class Kind { AnyRun, AnyOne, Digit, List, Literal };
    Kind kind = Kind::Literal;
    char literal = 0;
    std::string list;  // a "[...]" list without its brackets and its "!"
    bool negate = false;

    bool Matches(char c) const {
        switch (kind) {
            case Kind::AnyRun:
                return false;
            case Kind::AnyOne:
                return true;
            case Kind::Digit:
                return IsDigit(c);
            case Kind::Literal:
                return c == literal;
            case Kind::List:
                break;
        }
        const auto ch = static_cast<unsigned char>(c);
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
        return found != negate;
    }
};

// False for a pattern with an unclosed "[", which matches nothing. "[]" stands for no
// character at all and gives no token.
bool Tokenize(const std::string& pattern, std::vector<PatternToken>& tokens) {
    using Kind = PatternToken::Kind;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        PatternToken token;
        switch (pattern[p]) {
            case '*':
                token.kind = Kind::AnyRun;
                break;
            case '?':
                token.kind = Kind::AnyOne;
                break;
            case '#':
                token.kind = Kind::Digit;
                break;
            case '[': {
                const std::size_t close = pattern.find(']', p + 1);
                if (close == std::string::npos) {
                    return false;
                }
                token.kind = Kind::List;
                token.list = pattern.substr(p + 1, close - p - 1);
                p = close;
                if (token.list.empty()) {
                    continue;
                }
                if (token.list[0] == '!') {
                    token.negate = true;
                    token.list.erase(0, 1);
                }
                break;
            }
            default:
                token.literal = pattern[p];
                break;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// The pattern rule of the Adapter key: "?" one character, "*" any run, "#" one digit,
// "[...]" one character of a list or range ("[!...]" one not in it); everything else
// matches itself with exact case. An unclosed "[" matches nothing.
//
// Every other element takes exactly one character, so going back to the last "*" and
// letting it take one more character is enough: the time stays proportional to the text
// times the pattern, however many "*" a profile holds.
bool Like(const std::string& text, const std::string& pattern) {
    std::vector<PatternToken> tokens;
    if (!Tokenize(pattern, tokens)) {
        return false;
    }
    constexpr std::size_t kNoStar = std::string::npos;
    std::size_t t = 0;
    std::size_t k = 0;
    std::size_t starToken = kNoStar;
    std::size_t starText = 0;
    while (t < text.size()) {
        if (k < tokens.size() && tokens[k].kind == PatternToken::Kind::AnyRun) {
            starToken = k++;
            starText = t;
        } else if (k < tokens.size() && tokens[k].Matches(text[t])) {
            ++k;
            ++t;
        } else if (starToken != kNoStar) {
            k = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (k < tokens.size() && tokens[k].kind == PatternToken::Kind::AnyRun) {
        ++k;
    }
    return k == tokens.size();
}

class ProfileFile {
public:
    // `path` outlives the object: a part reads or writes its sections in one call.
    explicit ProfileFile(const std::string& path) : path_(path) {}

    // Whether the section holds the key at all: a key the profile does not hold leaves the
    // member as it is, as "{IGNORE}" does; a key present and empty empties it.
    bool Holds(const char* section, const char* key) const {
        for (const auto& [name, keys] : keys_) {
            if (name == section) {
                return keys.Holds(key);
            }
        }
        keys_.reserve(2);  // [Network] and [Printer]
        return keys_.emplace_back(section, platform::profile::SectionKeys(path_, section))
            .second.Holds(key);
    }

    // The value as it was written, whole.
    std::string Raw(const char* section, const char* key) const {
        return platform::profile::ReadValue(path_, section, key);
    }

    void Write(const char* section, const char* key, const std::string& value) const {
        RefuseUnresolvable(section, key, value);
        if (!platform::profile::WriteValue(path_, section, key, value.c_str())) {
            const auto code = static_cast<std::int32_t>(winsys::GetLastError());
            throw platform::RaisedError(code,
                                        "Cannot write [" + std::string(section) + "] " + key +
                                            " to the profile file " + path_ + ".",
                                        "WritePrivateProfileStringA");
        }
    }

    // Every value is evaluated for the running system when it is loaded; the scrambled
    // account is, once unscrambled.
    static void RefuseUnresolvable(const char* section, const char* key, const std::string& value) {
        if (!platform::modUtilities::ResolvesOnEverySystem(value)) {
            throw platform::RaisedError(kErrInvalidCall,
                                        platform::modUtilities::UnresolvableValueText(section, key),
                                        "WritePrivateProfileStringA");
        }
    }

private:
    const std::string& path_;
    // By the section's name: a part reads two sections.
    mutable std::vector<std::pair<std::string, platform::profile::SectionKeys>> keys_;
};

// Reads one key by the common rule: a missing key or "{IGNORE}" keeps the member, anything
// else is evaluated for the running system.
class SectionReader {
public:
    // A reader that is not `used` reads nothing: every member keeps its value.
    SectionReader(const ProfileFile& file, const char* section, bool used = true)
        : file_(file), section_(section), used_(used) {}

    // True when the profile gave the member a value.
    bool Text(const char* key, std::string& member) const {
        if (!Holds(key))
            return false;
        std::string raw = file_.Raw(section_, key);
        if (raw == kIgnore)
            return false;
        member = platform::modUtilities::ResolveOSFunction(std::move(raw));
        return true;
    }
    void List(const char* key, std::string& member, char separator) const {
        if (!Holds(key))
            return;
        std::string raw = file_.Raw(section_, key);
        if (raw != kIgnore) {
            member = ReplaceChar(platform::modUtilities::ResolveOSFunction(std::move(raw)), ',',
                                 separator);
        }
    }
    void Flag(const char* key, bool& member) const {
        if (!Holds(key))
            return;
        std::string raw = file_.Raw(section_, key);
        if (raw != kIgnore) {
            member = platform::modUtilities::ResolveOSFunction(std::move(raw)) == "1";
        }
    }
    void Scrambled(const char* key, std::string& member) const {
        if (!Holds(key))
            return;
        const std::string raw = file_.Raw(section_, key);
        if (raw != kIgnore) {
            const auto clear = platform::clsRegKey().PassTwo(raw, false);
            if (!clear) {
                // Neither form of the account may reach the log: the key names the value.
                throw platform::RaisedError(
                    kErrDamagedAccount, std::string("The profile's ") + key + " value is damaged.",
                    "clsRegKey:PassTwo");
            }
            member = platform::modUtilities::ResolveOSFunction(*clear);
        }
    }
    // A missing key enables the default printer, so older profiles keep setting it.
    void DefaultOn(const char* key, bool& member) const {
        const std::string raw = file_.Raw(section_, key);
        if (raw != kIgnore) {
            member = raw.empty() || platform::modUtilities::ResolveOSFunction(raw) == "1";
        }
    }

private:
    bool Holds(const char* key) const { return used_ && file_.Holds(section_, key); }

    const ProfileFile& file_;
    const char* section_;
    bool used_;
};

}  // namespace

ProfileResult NetConfigModel::LoadConfigurationFile(const std::string& file) {
    return GuardProfileOperation(LogName() + ":LoadConfigurationFile",
                                 [this, &file] { ReadProfileSections(file); });
}

ProfileResult NetConfigModel::SaveConfigurationFile(const std::string& file) {
    return GuardProfileOperation(LogName() + ":SaveConfigurationFile",
                                 [this, &file] { WriteProfileSections(file); });
}

void NetConfigModel::ChooseAdapterFromProfile(const std::string& value) {
    if (mintCurrentAdapter == -1 || !mvarAdapterList) {
        return;
    }
    const std::int16_t chosen = AdapterNamedInProfile(value);
    // Another adapter brings its own running values, as choosing it in the window does:
    // the keys that follow go over them, and a key the profile leaves out keeps that
    // adapter's value instead of handing it the one shown before.
    if (chosen != mintCurrentAdapter) {
        CurrentAdapter(chosen);
        RefreshAdapterForProfile();
    }
}

std::int16_t NetConfigModel::AdapterNamedInProfile(const std::string& value) const {
    const auto& names = *mvarAdapterList;
    if (value.size() >= 2 && value.front() == '{' && value.back() == '}') {
        const std::string pattern = value.substr(1, value.size() - 2);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (Like(names[i], pattern)) {
                return static_cast<std::int16_t>(i);
            }
        }
        return 0;
    }
    if (value.size() >= 6 && winsys::EqualsNoCase(value.substr(0, 6), "index:")) {
        const long long index = platform::RoundHalfEven(platform::LeadingNumber(value.substr(6)));
        if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
            return static_cast<std::int16_t>(index);
        }
        return 0;
    }
    std::int16_t chosen = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == value) {
            chosen = static_cast<std::int16_t>(i);
        }
    }
    return chosen;
}

bool NetConfigModel::NamesNoAdapter(const std::string& value) const {
    if (value != kNoAdapters) {
        return false;
    }
    // An adapter that is really called so is chosen by its name.
    return mintCurrentAdapter == -1 || !mvarAdapterList ||
           std::find(mvarAdapterList->begin(), mvarAdapterList->end(), value) ==
               mvarAdapterList->end();
}

void NetConfigModel::ReadProfileSections(const std::string& path) {
    // Every value of one look at the file.
    const winsys::IniReadScope scope;
    const ProfileFile file(path);
    const char sep = mTraits.addressSeparator;

    // The Adapter key knows no "{IGNORE}": such a value is a pattern like any other. Without
    // the key the adapter stays, so that its values below are not given to another one.
    bool holdsAdapterValues = true;
    if (file.Holds(kNetwork, "Adapter")) {
        const std::string adapter =
            platform::modUtilities::ResolveOSFunction(file.Raw(kNetwork, "Adapter"));
        // Saved where no adapter was installed: the adapter values are those of no adapter
        // (no address, DHCP and WINS off), and given to one they would wipe its settings.
        // The chosen adapter and its values stay; the rest of the profile still counts.
        holdsAdapterValues = !NamesNoAdapter(adapter);
        if (holdsAdapterValues) {
            ChooseAdapterFromProfile(adapter);
        }
    }

    const SectionReader net(file, kNetwork);
    const std::string computerNameHeld = mstrComputerName;
    const std::string hostHeld = mstrHost;
    const std::string domainHeld = mstrDomainName;
    // The settings the window shows per adapter: addresses and masks, gateways, DNS and WINS
    // servers, the WINS scope, and the DNS, DHCP and WINS switches.
    const SectionReader adapter(file, kNetwork, holdsAdapterValues);
    adapter.List("IPAddress", mstrIPAddress, sep);
    adapter.List("IPMask", mstrIPMask, sep);
    adapter.Text("DefaultGateway", mstrDefaultGateway);
    adapter.Text("NameServer", mstrDNSServers);
    const bool hostGiven = net.Text("HostName", mstrHost);
    const bool domainGiven = net.Text("Domain", mstrDomainName);
    net.Text("SearchList", mstrSearchList);
    net.Text("LMHostFile", mstrLMHostFile);
    adapter.Text("NameServer1", mstrWINSServer1);
    adapter.Text("NameServer2", mstrWINSServer2);
    adapter.Text("ScopeID", mstrScopeID);
    adapter.Flag("EnableDNS", mblnDNSEnabled);
    const bool computerNameGiven = net.Text("ComputerName", mstrComputerName);
    net.Text("ComputerDescription", mstrComputerDescription);
    net.Text("Workgroup", mstrWorkgroup);
    net.Flag("NTLogon", mblnNTLogonEnabled);
    net.Text("NTDomain", mstrNTDomain);
    if (mTraits.keepsDomainAccount) {
        net.Scrambled("NTDomainUserName", mstrNTDomainUserName);
        net.Scrambled("NTDomainPassword", mstrNTDomainPassword);
    }
    // The window marks a name the profile changes. One equal to the name held (the one in
    // use) is marked here when the machine would take another one at its next start, left
    // by an earlier apply: the profile applied last decides the names after the restart.
    const struct {
        bool given;
        Setting setting;
        const std::string& held;
        const std::string& value;
    } names[] = {{computerNameGiven, Setting::ComputerName, computerNameHeld, mstrComputerName},
                 {hostGiven, Setting::Host, hostHeld, mstrHost},
                 {domainGiven, Setting::DomainName, domainHeld, mstrDomainName}};
    for (const auto& name : names) {
        if (!name.given || name.value != name.held ||
            !DiffersAtNextStart(name.setting, name.value)) {
            continue;
        }
        Touch(name.setting);
        // Such a computer name brings the host name along, as a changed one does in the
        // window, unless the profile gives a host name of its own: the machine would
        // otherwise start with this name and the host name left for the restart.
        if (name.setting == Setting::ComputerName && !hostGiven &&
            mTraits.hostFollowsComputerName) {
            Host(mstrComputerName);
        }
    }
    adapter.Flag("DHCP", mblnDHCPEnabled);
    adapter.Flag("WINS", mblnWINSEnabled);
    if (mTraits.keepsLogonOptions) {
        net.Flag("DisablePWDCache", mblnDisablePWDCache);
        net.Flag("QuickLogon", mblnQuickLogon);
    }

    const SectionReader printer(file, kPrinter);
    const std::string printerBefore = mstrDefaultPrinter;
    printer.Text("DefaultPrinter", mstrDefaultPrinter);
    printer.Flag("AdvancedSettingsEnabled", mblnEnableAdvPrinterSettings);
    if (!printer.Text("PrinterPort", mstrPrinterPort) &&
        !winsys::EqualsNoCase(mstrDefaultPrinter, printerBefore)) {
        // The port held is that of the printer chosen before: a printer the profile
        // chooses without a port of its own gets the port the machine has for it (none
        // when the machine has no such printer).
        mstrPrinterPort = ReadDefaultPrinterPort().value_or("");
    }
    printer.Text("PrinterCaptureDevice", mstrPrinterCaptureDev);
    printer.Text("PrinterCapturePath", mstrPrinterCapturePath);
    printer.Flag("ReConnectAtLogon", mblnPrinterCaptureReconnect);
    printer.DefaultOn("EnableDefaultPrinter", mblnEnableDefaultPrinter);
}

void NetConfigModel::WriteProfileSections(const std::string& path) {
    // Key after key with nothing in between: the file is looked at once.
    const winsys::IniLookScope look;
    const ProfileFile file(path);
    const char sep = mTraits.addressSeparator;
    auto addresses = [sep](const std::string& member) {
        return member.empty() ? std::string("0.0.0.0") : ReplaceChar(member, sep, ',');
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
        ProfileFile::RefuseUnresolvable(kNetwork, "NTDomainUserName", mstrNTDomainUserName);
        ProfileFile::RefuseUnresolvable(kNetwork, "NTDomainPassword", mstrNTDomainPassword);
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
    // No device is written as "(None)", which every reader of profiles takes for no capture.
    file.Write(kPrinter, "PrinterCaptureDevice",
               CaptureDeviceGiven() ? mstrPrinterCaptureDev : std::string(kNoCapture));
    file.Write(kPrinter, "PrinterCapturePath", mstrPrinterCapturePath);
    file.Write(kPrinter, "ReConnectAtLogon", Flag(mblnPrinterCaptureReconnect));
    file.Write(kPrinter, "EnableDefaultPrinter", Flag(mblnEnableDefaultPrinter));
}

}  // namespace netconfig
