/*
 * Implements the network-management calls over domains.ini in the current machine's folder, plus
 * the lanmanserver key of its registry. Each public call first runs Unavailable, which refuses
 * non-NT machines, versions before 2000 where the call needs them, and remote servers. Join and
 * unjoin then take LockState and load the whole state file. They read the membership, check it
 * against the rules, rewrite the Membership section and save, journaling only after a successful
 * save. Name buffers from NetGetJoinInformation are recorded in a process-wide set, so
 * NetApiBufferFree can refuse pointers it never handed out.
 */
#include "winsys/NetApi.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "winsys/ComputerName.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/ServiceRegistry.h"
#include "winsys/StateFile.h"
#include "winsys/Text.h"

namespace winsys {

namespace {

const char* const kStateFile = "domains.ini";
const char* const kMembership = "Membership";
// The trailing space is part of the prefix: the section "Domain CORP" yields the domain name
// "CORP" once strlen(kDomainPrefix) characters are cut off.
const char* const kDomainPrefix = "Domain ";
const char* const kAccountPrefix = "Account ";
const char* const kServerKey =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters";
// The workgroup Windows puts a computer in when it leaves its domain.
const char* const kDefaultWorkgroup = "WORKGROUP";

// Function-local statics are constructed on first call, so the mutex and the set exist whenever a
// buffer call arrives. Buffers() must only be touched while this mutex is held.
std::mutex& BufferMutex() {
    static std::mutex mutex;
    return mutex;
}
// Pointers handed out by NetGetJoinInformation and not yet freed; its size is what
// NetApiBuffersOutstanding reports.
std::set<void*>& Buffers() {
    static std::set<void*> buffers;
    return buffers;
}

// Resolved through CurrentMachine on every call, so a machine put in place with SetCurrentMachine
// takes effect on the next call.
std::filesystem::path StatePath() {
    return CurrentMachine().StatePath(kStateFile);
}

// A missing section or key gives the default; otherwise any nonzero number counts as true.
// Example: on a productType 2 machine an absent DomainController gives true, but
// "DomainController=0" gives false.
bool Flag(const StateFile::Section* section, const char* key, bool defaultValue) {
    if (section == nullptr || !section->Has(key)) {
        return defaultValue;
    }
    return section->GetNumber(key, defaultValue ? 1 : 0) != 0;
}

// Splits at commas and trims spaces at both ends of each item, dropping empty and all-space items:
// " A, ,B" gives {"A","B"}. The loop runs while start <= size, so a trailing comma is handled:
// "A," reaches start == size, the empty item is dropped and npos ends the loop. Empty text yields
// no items.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma - start);
        std::size_t first = item.find_first_not_of(' ');
        if (first != std::string::npos) {
            items.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return items;
}

// Joins without spaces, so SplitList gives the list back for items that hold no comma, no outer
// spaces and no empty entries.
std::string JoinList(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : ",") + item;
    }
    return text;
}

bool Contains(const std::vector<std::string>& items, const std::string& wanted) {
    for (const auto& item : items) {
        if (EqualsNoCase(item, wanted)) {
            return true;
        }
    }
    return false;
}

// Without a Membership section the status reads as empty, so the kind is Unknown and the name
// empty. This differs from the Workgroup default of a freshly constructed Membership.
Membership ReadMembership(const StateFile& state, const Machine& machine) {
    Membership membership;
    const StateFile::Section* section = state.Find(kMembership);
    std::string status = section ? section->Get("Status") : "";
    if (EqualsNoCase(status, "Workgroup")) {
        membership.kind = MembershipKind::Workgroup;
    } else if (EqualsNoCase(status, "Domain")) {
        membership.kind = MembershipKind::Domain;
    } else if (EqualsNoCase(status, "Unjoined")) {
        membership.kind = MembershipKind::Unjoined;
    } else {
        membership.kind = MembershipKind::Unknown;
    }
    membership.name = section ? section->Get("Name") : "";
    membership.domainController =
        Flag(section, "DomainController", machine.Identity().version.productType == 2);
    return membership;
}

// All three keys are written on every call; Unknown is stored as "Unknown", which ReadMembership
// maps back to Unknown.
void WriteMembership(StateFile& state, const Membership& membership) {
    StateFile::Section& section = state.Get(kMembership);
    const char* status = "Unknown";
    switch (membership.kind) {
        case MembershipKind::Workgroup:
            status = "Workgroup";
            break;
        case MembershipKind::Domain:
            status = "Domain";
            break;
        case MembershipKind::Unjoined:
            status = "Unjoined";
            break;
        case MembershipKind::Unknown:
            break;
    }
    section.Set("Status", status);
    section.Set("Name", membership.name);
    section.Set("DomainController", membership.domainController ? "1" : "0");
}

DomainInfo ReadDomain(const StateFile::Section& section) {
    DomainInfo domain;
    // The name keeps the case the section was written with. Callers pick sections by a
    // case-insensitive prefix match, so cutting a fixed length is enough.
    domain.name = section.name.substr(std::strlen(kDomainPrefix));
    domain.dnsName = section.Get("DnsName");
    domain.reachable = Flag(&section, "Reachable", true);
    domain.online = Flag(&section, "Online", true);
    domain.staleComputerAccounts = SplitList(section.Get("StaleComputerAccounts"));
    return domain;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The domain whose NetBIOS or DNS name is `name`.
const StateFile::Section* FindDomainSection(const StateFile& state, const std::string& name) {
    // A linear scan in file order: the first section whose NetBIOS name, or non-empty DNS name,
    // matches case-insensitively wins. A domain with no DnsName can only be found by its NetBIOS
    // name.
    for (const auto& section : state.Sections()) {
        if (!StartsWithNoCase(section.name, kDomainPrefix)) {
            continue;
        }
        DomainInfo domain = ReadDomain(section);
        if (EqualsNoCase(domain.name, name) ||
            (!domain.dnsName.empty() && EqualsNoCase(domain.dnsName, name))) {
            return &section;
        }
    }
    return nullptr;
}

bool IsLocalServer(const WCHAR* server) {
    // An empty name means this computer. One leading "\\" is dropped before the case-insensitive
    // comparison with GetComputerNameA. If that call fails, every named server counts as remote.
    std::string name = Utf16ToAnsi(server);
    if (name.empty()) {
        return true;
    }
    if (name.rfind("\\\\", 0) == 0) {
        name = name.substr(2);
    }
    char own[64];
    DWORD size = sizeof own;
    return GetComputerNameA(own, &size) && EqualsNoCase(name, own);
}

std::string ThisComputer() {
    char own[64];
    DWORD size = sizeof own;
    // Empty on failure. SplitList never yields an empty item, so an empty computer name matches no
    // Workstations entry and no stale account.
    return GetComputerNameA(own, &size) ? std::string(own) : std::string();
}

// Calls that exist from Windows 2000 on; the common checks of every call.
std::optional<NET_API_STATUS> Unavailable(const Machine& machine, const WCHAR* server,
                                          bool ntFourToo) {
    // ntFourToo lets NT 4.0 (major 4) through for NetServerSetInfo; the other calls need major 5
    // or later, and 9x always fails. The version check runs before the server check, so a remote
    // server on a 98 machine gives 120, not 53.
    if (!machine.IsNtFamily() || (!ntFourToo && machine.Identity().version.major < 5)) {
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
    if (!IsLocalServer(server)) {
        return ERROR_BAD_NETPATH;
    }
    return std::nullopt;
}

// Up to MAX_COMPUTERNAME_LENGTH characters, none of the forbidden NetBIOS characters, and at least
// one character other than a dot or a space: "..." and "  " fail. An empty name also fails here,
// but NetJoinDomain tests for empty first so that it reports 87.
bool ValidWorkgroupName(const std::string& name) {
    if (name.size() > MAX_COMPUTERNAME_LENGTH) {
        return false;
    }
    if (HasForbiddenNetBiosCharacter(name)) {
        return false;
    }
    return name.find_first_not_of(". ") != std::string::npos;
}

// Between 1 and 255 characters, no forbidden NetBIOS character and no space. Dots are allowed, so
// DNS names pass.
bool ValidDomainName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && !HasForbiddenNetBiosCharacter(name) &&
           name.find(' ') == std::string::npos;
}

struct AccountName {
    std::string domain;  // empty: the domain being joined
    std::string user;
};

// A backslash takes precedence over '@': "D\\a@b" gives domain "D" and user "a@b". Otherwise the
// last '@' splits, so "a@b@c" gives user "a@b" in domain "c". With neither character, the domain
// is left empty.
AccountName SplitAccount(const std::string& account) {
    std::size_t slash = account.find('\\');
    if (slash != std::string::npos) {
        return {account.substr(0, slash), account.substr(slash + 1)};
    }
    std::size_t at = account.rfind('@');
    if (at != std::string::npos) {
        return {account.substr(at + 1), account.substr(0, at)};
    }
    return {"", account};
}

// Checks a domain join against the domain's state; NERR_Success when it may go ahead.
NET_API_STATUS CheckDomainJoin(const StateFile& state, const Machine& machine,
                               const StateFile::Section& domainSection, const WCHAR* account,
                               const WCHAR* password) {
    // The checks run in a fixed order and the first failure decides the code. Domain reachability
    // and liveness come first, then the account's existence and password, then its flags and
    // workstations. The stale computer account is checked last.
    const DomainInfo domain = ReadDomain(domainSection);
    if (!domain.reachable) {
        return ERROR_NO_SUCH_DOMAIN;
    }
    if (!domain.online) {
        return RPC_S_SERVER_UNAVAILABLE;
    }
    // A null or empty account means the logged-on user's own credentials; then the password is not
    // compared at all.
    const bool explicitAccount = account != nullptr && account[0] != 0;
    AccountName who;
    std::string accountDomain = domain.name;
    if (explicitAccount) {
        who = SplitAccount(Utf16ToAnsi(account));
        if (!who.domain.empty()) {
            const StateFile::Section* other = FindDomainSection(state, who.domain);
            if (other == nullptr) {
                return ERROR_NONE_MAPPED;
            }
            accountDomain = ReadDomain(*other).name;
        }
    } else {
        // No account: the logged-on user's own credentials.
        who.user = machine.Identity().userName;
    }
    const StateFile::Section* found =
        state.Find(std::string(kAccountPrefix) + accountDomain + "\\" + who.user);
    if (found == nullptr) {
        // An unknown explicit account reads as a failed logon (1326), while a logged-on user with
        // no account in the domain reads as access denied (5).
        return explicitAccount ? ERROR_LOGON_FAILURE : ERROR_ACCESS_DENIED;
    }
    if (explicitAccount && found->Get("Password") != Utf16ToAnsi(password)) {
        return ERROR_LOGON_FAILURE;
    }
    if (Flag(found, "Disabled", false)) {
        return ERROR_ACCOUNT_DISABLED;
    }
    if (Flag(found, "Expired", false)) {
        return ERROR_ACCOUNT_EXPIRED;
    }
    if (Flag(found, "Restricted", false)) {
        return ERROR_ACCOUNT_RESTRICTION;
    }
    if (Flag(found, "OutsideLogonHours", false)) {
        return ERROR_INVALID_LOGON_HOURS;
    }
    const std::string computer = ThisComputer();
    std::vector<std::string> workstations = SplitList(found->Get("Workstations"));
    // An empty Workstations list allows every computer; otherwise this computer's name must appear
    // in it, compared case-insensitively.
    if (!workstations.empty() && !Contains(workstations, computer)) {
        return ERROR_INVALID_WORKSTATION;
    }
    if (!Flag(found, "MayJoinComputers", true)) {
        return ERROR_ACCESS_DENIED;
    }
    if (Contains(domain.staleComputerAccounts, computer)) {
        return ERROR_WRONG_PASSWORD;
    }
    return NERR_Success;
}

// Eight uppercase hex digits: NETSETUP_JOIN_DOMAIN | NETSETUP_DOMAIN_JOIN_IF_JOINED (0x21) becomes
// "0x00000021".
std::string Hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

NET_API_STATUS NetGetJoinInformation(const WCHAR* server, WCHAR** nameBuffer,
                                     NETSETUP_JOIN_STATUS* status) {
    Machine& machine = CurrentMachine();
    // Availability is checked before the pointers, so null arguments on a 98 machine still give
    // 120 rather than 87.
    if (auto refused = Unavailable(machine, server, false)) {
        return *refused;
    }
    if (nameBuffer == nullptr || status == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // Read through GetMembership, which takes no state lock.
    Membership membership = GetMembership();
    std::string name;
    switch (membership.kind) {
        case MembershipKind::Workgroup:
            *status = NetSetupWorkgroupName;
            name = membership.name;
            break;
        case MembershipKind::Domain:
            *status = NetSetupDomainName;
            name = membership.name;
            break;
        case MembershipKind::Unjoined:
            *status = NetSetupUnjoined;
            break;
        case MembershipKind::Unknown:
            *status = NetSetupUnknownStatus;
            break;
    }
    // Unjoined and Unknown still get a buffer holding just the terminator, so the caller must free
    // the buffer after every successful call.
    std::u16string wide = AnsiToUtf16(name);
    // Allocated with new[] and recorded in the set before being handed out; NetApiBufferFree
    // releases it with delete[] as WCHAR.
    auto* buffer = new WCHAR[wide.size() + 1];
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    {
        std::lock_guard<std::mutex> lock(BufferMutex());
        Buffers().insert(buffer);
    }
    *nameBuffer = buffer;
    return NERR_Success;
}

NET_API_STATUS NetApiBufferFree(void* buffer) {
    // Null is accepted as a no-op. A pointer missing from the set, including a second free of the
    // same buffer, gives 87 and its memory is left untouched.
    if (buffer == nullptr) {
        return NERR_Success;
    }
    {
        std::lock_guard<std::mutex> lock(BufferMutex());
        if (Buffers().erase(buffer) == 0) {
            return ERROR_INVALID_PARAMETER;
        }
    }
    delete[] static_cast<WCHAR*>(buffer);
    return NERR_Success;
}

std::size_t NetApiBuffersOutstanding() {
    std::lock_guard<std::mutex> lock(BufferMutex());
    return Buffers().size();
}

// accountOU is ignored. A standard user is refused before the state lock is taken.
NET_API_STATUS NetJoinDomain(const WCHAR* server, const WCHAR* domain, const WCHAR* /*accountOU*/,
                             const WCHAR* account, const WCHAR* password, DWORD options) {
    Machine& machine = CurrentMachine();
    if (auto refused = Unavailable(machine, server, false)) {
        return *refused;
    }
    if (machine.Identity().standardUser) {
        return ERROR_ACCESS_DENIED;
    }
    const std::string target = Utf16ToAnsi(domain);
    const bool joinDomain = (options & NETSETUP_JOIN_DOMAIN) != 0;

    // The lock is held from load to save, so joins in other processes cannot interleave. Every
    // early return releases it through its destructor and leaves the file unchanged.
    auto lock = machine.LockState();
    StateFile state = StateFile::Load(StatePath());
    Membership membership = ReadMembership(state, machine);
    // A domain controller is refused before either branch, whatever the options are.
    if (membership.domainController) {
        return NERR_SetupDomainController;
    }
    if (!joinDomain) {
        // A workgroup join is allowed from Workgroup, Unjoined or Unknown; only a domain member is
        // refused with 2691.
        if (target.empty()) {
            return ERROR_INVALID_PARAMETER;
        }
        if (!ValidWorkgroupName(target)) {
            return NERR_InvalidWorkgroupName;
        }
        if (membership.kind == MembershipKind::Domain) {
            return NERR_SetupAlreadyJoined;
        }
        membership.kind = MembershipKind::Workgroup;
        membership.name = target;
    } else {
        if (!ValidDomainName(target)) {
            return ERROR_INVALID_PARAMETER;
        }
        // NETSETUP_DOMAIN_JOIN_IF_JOINED lets a domain member rejoin or move to another domain.
        if (membership.kind == MembershipKind::Domain &&
            (options & NETSETUP_DOMAIN_JOIN_IF_JOINED) == 0) {
            return NERR_SetupAlreadyJoined;
        }
        const StateFile::Section* section = FindDomainSection(state, target);
        if (section == nullptr) {
            return ERROR_NO_SUCH_DOMAIN;
        }
        NET_API_STATUS checked = CheckDomainJoin(state, machine, *section, account, password);
        if (checked != NERR_Success) {
            return checked;
        }
        membership.kind = MembershipKind::Domain;
        // The NetBIOS name from the section is stored, even when the join named the domain by its
        // DNS name.
        membership.name = ReadDomain(*section).name;
    }
    WriteMembership(state, membership);
    // A failed save returns ERROR_CANTWRITE, and nothing is journaled.
    if (!state.Save(StatePath())) {
        return ERROR_CANTWRITE;
    }
    // The password is never placed in the journal details; the account appears only when one was
    // given.
    std::vector<std::pair<std::string, std::string>> details = {
        {"kind", joinDomain ? "domain" : "workgroup"}, {"name", membership.name}};
    if (account != nullptr && account[0] != 0) {
        details.emplace_back("account", Utf16ToAnsi(account));
    }
    details.emplace_back("options", Hex(options));
    Journal("NetJoinDomain", details);
    return NERR_Success;
}

// The account and password are ignored.
NET_API_STATUS NetUnjoinDomain(const WCHAR* server, const WCHAR* /*account*/,
                               const WCHAR* /*password*/, DWORD options) {
    Machine& machine = CurrentMachine();
    if (auto refused = Unavailable(machine, server, false)) {
        return *refused;
    }
    if (machine.Identity().standardUser) {
        return ERROR_ACCESS_DENIED;
    }
    // NETSETUP_ACCT_DELETE is the only bit allowed: options 0x5 gives 87 before any state is read.
    if ((options & ~NETSETUP_ACCT_DELETE) != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    auto lock = machine.LockState();
    StateFile state = StateFile::Load(StatePath());
    Membership membership = ReadMembership(state, machine);
    // Unknown membership is tested before the domain-controller flag, so an unknown controller
    // reports 87, not 2693.
    if (membership.kind == MembershipKind::Unknown) {
        return ERROR_INVALID_PARAMETER;
    }
    if (membership.domainController) {
        return NERR_SetupDomainController;
    }
    if (membership.kind != MembershipKind::Domain) {
        return NERR_SetupNotJoined;
    }
    const std::string previous = membership.name;
    membership.kind = MembershipKind::Workgroup;
    membership.name = kDefaultWorkgroup;
    WriteMembership(state, membership);
    if (!state.Save(StatePath())) {
        return ERROR_CANTWRITE;
    }
    Journal("NetUnjoinDomain", {{"domain", previous}, {"options", Hex(options)}});
    return NERR_Success;
}

// Level, buffer and standard-user checks run in that order, so a standard user passing level 2
// gets 124, not 5.
NET_API_STATUS NetServerSetInfo(const WCHAR* server, DWORD level, BYTE* buffer, DWORD* parmError) {
    Machine& machine = CurrentMachine();
    if (auto refused = Unavailable(machine, server, true)) {
        return *refused;
    }
    if (level != 1005) {
        return ERROR_INVALID_LEVEL;
    }
    if (buffer == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (machine.Identity().standardUser) {
        return ERROR_ACCESS_DENIED;
    }
    const auto* info = reinterpret_cast<const SERVER_INFO_1005*>(buffer);
    // The length is counted in UTF-16 code units: 256 units are accepted and 257 are rejected.
    if (info->sv1005_comment == nullptr ||
        std::u16string_view(info->sv1005_comment).size() > MAXCOMMENTSZ) {
        if (parmError != nullptr) {
            *parmError = SV_COMMENT_PARMNUM;
        }
        return ERROR_INVALID_PARAMETER;
    }
    const std::string comment = Utf16ToAnsi(info->sv1005_comment);
    // The comment is stored as the srvcomment value in the registry and journaled only after the
    // write succeeds.
    if (!service::WriteText(kServerKey, "srvcomment", comment)) {
        return ERROR_CANTWRITE;
    }
    Journal("NetServerSetInfo", {{"level", "1005"}, {"comment", comment}});
    return NERR_Success;
}

Membership GetMembership() {
    Machine& machine = CurrentMachine();
    // Loads without LockState.
    return ReadMembership(StateFile::Load(StatePath()), machine);
}

// No validation and no journal entry; a failed save throws MachineError instead of returning a
// code.
void SetMembership(const Membership& membership) {
    Machine& machine = CurrentMachine();
    auto lock = machine.LockState();
    StateFile state = StateFile::Load(StatePath());
    WriteMembership(state, membership);
    if (!state.Save(StatePath())) {
        throw MachineError("Cannot write " + StatePath().string());
    }
}

void PutDomain(const DomainInfo& domain) {
    Machine& machine = CurrentMachine();
    auto lock = machine.LockState();
    StateFile state = StateFile::Load(StatePath());
    // Get creates the section or returns the existing one, and all four keys are rewritten.
    StateFile::Section& section = state.Get(kDomainPrefix + domain.name);
    section.Set("DnsName", domain.dnsName);
    section.Set("Reachable", domain.reachable ? "1" : "0");
    section.Set("Online", domain.online ? "1" : "0");
    section.Set("StaleComputerAccounts", JoinList(domain.staleComputerAccounts));
    if (!state.Save(StatePath())) {
        throw MachineError("Cannot write " + StatePath().string());
    }
}

std::optional<DomainInfo> FindDomain(const std::string& nameOrDnsName) {
    StateFile state = StateFile::Load(StatePath());
    const StateFile::Section* section = FindDomainSection(state, nameOrDnsName);
    if (section == nullptr) {
        return std::nullopt;
    }
    return ReadDomain(*section);
}

// The domain given here forms the key directly. CheckDomainJoin looks accounts up by the domain's
// NetBIOS name, so that name must be passed for the account to be found.
void PutDomainAccount(const std::string& domain, const DomainAccount& account) {
    Machine& machine = CurrentMachine();
    auto lock = machine.LockState();
    StateFile state = StateFile::Load(StatePath());
    StateFile::Section& section = state.Get(kAccountPrefix + domain + "\\" + account.user);
    section.Set("Password", account.password);
    section.Set("Disabled", account.disabled ? "1" : "0");
    section.Set("Expired", account.expired ? "1" : "0");
    section.Set("Restricted", account.restricted ? "1" : "0");
    section.Set("OutsideLogonHours", account.outsideLogonHours ? "1" : "0");
    section.Set("MayJoinComputers", account.mayJoinComputers ? "1" : "0");
    section.Set("Workstations", JoinList(account.workstations));
    if (!state.Save(StatePath())) {
        throw MachineError("Cannot write " + StatePath().string());
    }
}

}  // namespace winsys
