#pragma once
// Computer names as Windows keeps them in the registry:
//
//   SYSTEM\CurrentControlSet\Control\ComputerName\ActiveComputerName  ComputerName  (in use)
//   SYSTEM\CurrentControlSet\Control\ComputerName\ComputerName        ComputerName  (next start)
//   SYSTEM\CurrentControlSet\Services\Tcpip\Parameters   Hostname, Domain          (in use)
//                                                        NV Hostname, NV Domain    (next start)
//
// The Get calls report the names in use; the Set calls change the names for the next
// start, and a restart of the machine (RestartComputerNames, run by the restart) makes
// them the names in use. Setting the physical DNS host name also sets the NetBIOS name
// (the host name cut to 15 characters, in upper case), as Windows does.
//
// On 95/98/ME there is no separate name in use: the ComputerName key is read and written
// directly, and the Ex calls do not exist there or on NT 4.0 (ERROR_CALL_NOT_IMPLEMENTED).
// A standard user's Set fails with ERROR_ACCESS_DENIED. Changes are journaled.

#include <string_view>

#include "winsys/NetErrors.h"
#include "winsys/WinTypes.h"

namespace winsys {

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

enum COMPUTER_NAME_FORMAT : int {
    ComputerNameNetBIOS = 0,
    ComputerNameDnsHostname = 1,
    ComputerNameDnsDomain = 2,
    ComputerNameDnsFullyQualified = 3,
    ComputerNamePhysicalNetBIOS = 4,
    ComputerNamePhysicalDnsHostname = 5,
    ComputerNamePhysicalDnsDomain = 6,
    ComputerNamePhysicalDnsFullyQualified = 7,
    ComputerNameMax = 8,
};

// *size: in, the buffer's size in characters with the NUL; out, the length copied without
// the NUL. Too small: FALSE, ERROR_BUFFER_OVERFLOW and the needed size with the NUL.
BOOL GetComputerNameA(char* buffer, DWORD* size);
// As GetComputerNameA, but a too small buffer gives ERROR_MORE_DATA. The fully qualified
// forms are the host name, "." and the domain (the host name alone without a domain).
BOOL GetComputerNameExA(COMPUTER_NAME_FORMAT format, char* buffer, DWORD* size);

// Whether `name` holds a character Windows refuses in a NetBIOS name (a computer name, a
// workgroup): one of " / \ [ ] : | < > + = ; , ? * or a control character (a line break or
// tab pasted with the name).
bool HasForbiddenNetBiosCharacter(std::string_view name);

// NetBIOS name: 1 to 15 characters, none that HasForbiddenNetBiosCharacter names (else
// ERROR_INVALID_PARAMETER).
BOOL SetComputerNameA(const char* name);
// The NetBIOS forms as SetComputerNameA; the DNS host name: 1 to 63 letters, digits,
// "-" or "_"; the DNS domain: empty, or dot-separated labels of 1 to 63 such characters,
// at most 255 in all. The fully qualified forms fail with ERROR_INVALID_PARAMETER.
BOOL SetComputerNameExA(COMPUTER_NAME_FORMAT format, const char* name);

// The machine restarts: the names set for the next start become the names in use.
void RestartComputerNames();

}  // namespace winsys
