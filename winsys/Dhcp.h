#pragma once
// What a network adapter uses now, apart from its registry configuration, and the notice
// with which a program tells the DHCP client about new addresses; inet_addr.
//
// The live addresses of each adapter are kept in adapters-live.ini (machine folder, one
// section per adapter name, rewritten under LockState()). An adapter without a section
// uses what its registry configuration held at start: DhcpIPAddress/DhcpSubnetMask when
// EnableDHCP is 1, else the IPAddress/SubnetMask lists, below
// HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces\<adapter>. A restart
// (RestartLiveAdapters) drops the live state, so the configuration applies again.

#include <string>
#include <vector>

#include "winsys/WideText.h"
#include "winsys/WinTypes.h"

namespace winsys {

constexpr DWORD INADDR_NONE = 0xFFFFFFFFu;
constexpr DWORD INADDR_ANY = 0;

// DhcpNotifyConfigChange actions on the DHCP client.
constexpr int IGNORE_FLAG = 0;
constexpr int DHCP_ENABLE = 1;
constexpr int DHCP_DISABLE = 2;

// The address in network byte order: "1.2.3.4" is the value whose bytes in memory are
// 1, 2, 3, 4 (0x04030201 here). The classic forms a, a.b, a.b.c and a.b.c.d are taken,
// each part decimal, octal (leading 0) or hexadecimal (leading 0x); the last part fills the
// remaining bytes. Trailing blanks and whatever follows them are ignored. An invalid text
// gives INADDR_NONE, as does a null pointer; the empty text gives INADDR_ANY up to Windows
// XP and INADDR_NONE from Server 2003 on, as those systems do.
DWORD inet_addr(const char* text);

// Tells the DHCP client that address number ipIndex of the adapter is now ipAddress with
// subnetMask (isNewIpAddress TRUE), and applies dhcpAction. The server name is reserved
// (must be null or empty). Results: 0; ERROR_INVALID_PARAMETER for a server name, a missing
// adapter name, an index past the end of the adapter's live list, an address of 0 or
// INADDR_NONE, a mask that is not contiguous or an unknown action; ERROR_FILE_NOT_FOUND
// for an adapter without TCP/IP configuration; ERROR_ACCESS_DENIED for a standard user;
// ERROR_PROC_NOT_FOUND before Windows 2000. Journaled as DhcpNotifyConfigChange.
DWORD DhcpNotifyConfigChange(const WCHAR* serverName, const WCHAR* adapterName, BOOL isNewIpAddress,
                             DWORD ipIndex, DWORD ipAddress, DWORD subnetMask, int dhcpAction);

struct LiveAddress {
    std::string address;  // dotted text
    std::string mask;
};

// The addresses the adapter uses now.
std::vector<LiveAddress> LiveAdapterAddresses(const std::string& adapterName);
// Dotted text of an address in network byte order.
std::string FormatIpAddress(DWORD address);

// The machine restarts: every adapter uses its registry configuration again.
void RestartLiveAdapters();

}  // namespace winsys
