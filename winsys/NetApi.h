#pragma once
// Domain membership and server information of the current machine, under the names and
// result codes of the Windows network-management calls.
//
// The machine keeps its membership and the domains it can reach in domains.ini (machine
// folder, read and rewritten under LockState()):
//
//   [Membership]          Status=Workgroup|Domain|Unjoined (anything else: unknown),
//                         Name=<workgroup or domain>, DomainController=0|1 (default: the
//                         product type of the version record)
//   [Domain <NAME>]       DnsName=, Reachable=1 (0: no controller can be found),
//                         Online=1 (0: found, but it does not answer),
//                         StaleComputerAccounts=<computer names, comma-separated>: accounts
//                         of those computers exist with a password that a join cannot update
//   [Account <DOMAIN>\<user>]
//                         Password=, Disabled=0, Expired=0, Restricted=0,
//                         OutsideLogonHours=0, Workstations=<names allowed, comma-separated;
//                         empty: all>, MayJoinComputers=1
//
// Which state gives which result:
//   join, any kind: standard user 5; this computer is a domain controller 2693
//   join a domain:  empty or malformed name 87; already in a domain without
//                   NETSETUP_DOMAIN_JOIN_IF_JOINED 2691; domain unknown or unreachable 1355;
//                   domain offline 1722; account "OTHER\user" or "user@other" naming an
//                   unknown domain 1332; unknown account or wrong password 1326; disabled
//                   1331; expired 1793; restricted 1327; outside logon hours 1328; this
//                   computer not among its workstations 1329; no right to join computers 5
//                   (also: no account given and the logged-on user has none in the domain);
//                   a stale account of this computer 1323
//   join a workgroup: empty name 87; longer than 15 characters or holding one of
//                   \ / : * ? " < > | , ; = + [ ] 2695; in a domain 2691
//   unjoin:         standard user 5; unknown membership 87; domain controller 2693;
//                   not in a domain 2692; otherwise the computer goes to workgroup WORKGROUP
//
// The passwords in domains.ini are the machine's test data; nothing here logs or journals
// them. Effects are journaled: NetJoinDomain, NetUnjoinDomain, NetServerSetInfo.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "winsys/NetErrors.h"
#include "winsys/WideText.h"
#include "winsys/WinTypes.h"

namespace winsys {

using NET_API_STATUS = DWORD;

enum NETSETUP_JOIN_STATUS : DWORD {
    NetSetupUnknownStatus = 0,
    NetSetupUnjoined = 1,
    NetSetupWorkgroupName = 2,
    NetSetupDomainName = 3,
};

constexpr DWORD NETSETUP_JOIN_DOMAIN = 0x00000001;
constexpr DWORD NETSETUP_ACCT_CREATE = 0x00000002;
constexpr DWORD NETSETUP_ACCT_DELETE = 0x00000004;
constexpr DWORD NETSETUP_WIN9X_UPGRADE = 0x00000010;
constexpr DWORD NETSETUP_DOMAIN_JOIN_IF_JOINED = 0x00000020;

// Server information level 1005: the computer's comment (its description).
struct SERVER_INFO_1005 {
    WCHAR* sv1005_comment = nullptr;
};
constexpr DWORD SV_COMMENT_PARMNUM = 5;
constexpr std::size_t MAXCOMMENTSZ = 256;

// A null or empty server, or this computer's own name (with or without leading "\\"),
// means this computer; any other server fails with ERROR_BAD_NETPATH (53). The calls exist
// on Windows 2000 and later (NetServerSetInfo on the whole NT family); elsewhere they fail
// with ERROR_CALL_NOT_IMPLEMENTED (120).

// *nameBuffer receives a buffer that the caller hands back with NetApiBufferFree.
NET_API_STATUS NetGetJoinInformation(const WCHAR* server, WCHAR** nameBuffer,
                                     NETSETUP_JOIN_STATUS* status);
NET_API_STATUS NetApiBufferFree(void* buffer);
NET_API_STATUS NetJoinDomain(const WCHAR* server, const WCHAR* domain, const WCHAR* accountOU,
                             const WCHAR* account, const WCHAR* password, DWORD options);
NET_API_STATUS NetUnjoinDomain(const WCHAR* server, const WCHAR* account, const WCHAR* password,
                               DWORD options);
// Level 1005 only (else ERROR_INVALID_LEVEL); a missing or too long comment (more than
// MAXCOMMENTSZ characters) fails with ERROR_INVALID_PARAMETER and SV_COMMENT_PARMNUM in
// *parmError. The comment becomes "srvcomment" of the lanmanserver parameters.
NET_API_STATUS NetServerSetInfo(const WCHAR* server, DWORD level, BYTE* buffer, DWORD* parmError);

// Buffers handed out by NetGetJoinInformation and not yet freed (leak checks).
std::size_t NetApiBuffersOutstanding();

// --- The machine's domain state (templates, tests, tools) ---

enum class MembershipKind { Unknown, Unjoined, Workgroup, Domain };

struct Membership {
    MembershipKind kind = MembershipKind::Workgroup;
    std::string name;
    bool domainController = false;
};

struct DomainAccount {
    std::string user;  // without the domain
    std::string password;
    bool disabled = false;
    bool expired = false;
    bool restricted = false;
    bool outsideLogonHours = false;
    bool mayJoinComputers = true;
    std::vector<std::string> workstations;  // empty: every computer
};

struct DomainInfo {
    std::string name;  // NetBIOS name, as NetGetJoinInformation reports it
    std::string dnsName;
    bool reachable = true;
    bool online = true;
    std::vector<std::string> staleComputerAccounts;
};

Membership GetMembership();
void SetMembership(const Membership& membership);
// Adds the domain or replaces the one of the same name.
void PutDomain(const DomainInfo& domain);
std::optional<DomainInfo> FindDomain(const std::string& nameOrDnsName);
// Adds the account to the domain or replaces the one of the same user name.
void PutDomainAccount(const std::string& domain, const DomainAccount& account);

}  // namespace winsys
