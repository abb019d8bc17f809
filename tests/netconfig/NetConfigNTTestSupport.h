#pragma once
// The registry places of the Windows NT 4.0 template that the tests of its network
// settings read and change. The helpers of NetConfig2KTestSupport.h serve these tests too.

#include <string>

namespace netconfig_nt_test {

// The two cards the adapter list shows (the template's third card is hidden).
inline constexpr const char* kCardA = "[1] Intel(R) PRO/100 VE Network Connection";
inline constexpr const char* kServiceA = "E100B1";
inline constexpr const char* kCardB = "[2] 3Com EtherLink XL 10/100 PCI";
inline constexpr const char* kServiceB = "El90x2";

inline constexpr const char* kServices =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";
inline constexpr const char* kTcpipParameters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
inline constexpr const char* kNetBTParameters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters";
inline constexpr const char* kServerParameters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters";
inline constexpr const char* kComputerNameKey =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName";
inline constexpr const char* kVnetsup =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\VNETSUP";
inline constexpr const char* kNetworkProvider =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\MSNP32\\NetworkProvider";
inline constexpr const char* kLogon = "HKEY_LOCAL_MACHINE\\Network\\Logon";
inline constexpr const char* kNetworkCards =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

// The adapter's TCP/IP parameters and its NetBIOS key.
inline std::string TcpipOf(const std::string& service) {
    return std::string(kServices) + service + "\\Parameters\\Tcpip";
}
inline std::string NetBTOf(const std::string& service) {
    return std::string(kServices) + "NetBT\\Adapters\\" + service;
}

}  // namespace netconfig_nt_test
