#pragma once
// Helpers shared by the tests of the Windows 95/98/ME network settings (the general ones
// come from the 2000/XP support: registry import, raw values, log texts, journal).

#include <optional>
#include <string>
#include <vector>

#include "netconfig/INetConfig.h"
#include "tests/netconfig/NetConfig2KTestSupport.h"
#include "winsys/ServiceRegistry.h"

namespace netconfig9x_test {

// The two adapters of every 95/98/ME template, in the order the enumeration finds them.
inline constexpr const char* kDialUpName = "Dial-Up Adapter";
inline constexpr const char* kCardName = "Intel(R) PRO/100 VE Network Connection";

inline constexpr const char* kCardKey =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0000";
inline constexpr const char* kDialUpKey =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0001";
inline constexpr const char* kMstcp =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP";
inline constexpr const char* kVnetsup =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\VNETSUP";
inline constexpr const char* kMsnp32 =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\MSNP32\\NetworkProvider";
inline constexpr const char* kLogon = "HKEY_LOCAL_MACHINE\\Network\\Logon";
inline constexpr const char* kComputerName =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\control\\ComputerName\\ComputerName";
inline constexpr const char* kPolicies =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies";
inline constexpr const char* kPoliciesNetwork =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network";
inline constexpr const char* kPrinters9x =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr const char* kLogPrefix = "clsNetConfig9x - ";

// A text value as the registry holds it; nullopt when it is missing.
inline std::optional<std::string> Text(const std::string& key, const std::string& name) {
    return winsys::service::ReadText(key, name);
}

// Snapshot() of the 2000/XP support with the logon options of this family.
inline std::vector<std::string> Snapshot9x(const netconfig::INetConfig& c) {
    auto snapshot = netconfig_test::Snapshot(c);
    snapshot.push_back(std::string("DisablePWDCache=") + (c.DisablePWDCache() ? "1" : "0"));
    snapshot.push_back(std::string("QuickLogon=") + (c.QuickLogon() ? "1" : "0"));
    return snapshot;
}

// The Debug texts of this class after the last line equal to `start` (without the class
// prefix); all of them when there is no such line.
inline std::vector<std::string> LinesAfter(const testing_support::TestMachine& m,
                                           const std::string& start) {
    std::vector<std::string> lines;
    const std::string prefix = kLogPrefix;
    for (const auto& text : netconfig_test::LogTexts(m, "Debug")) {
        if (text == prefix + start) {
            lines.clear();
            continue;
        }
        if (text.rfind(prefix, 0) == 0) {
            lines.push_back(text.substr(prefix.size()));
        }
    }
    return lines;
}

}  // namespace netconfig9x_test
