#pragma once
// Helpers shared by the tests of the Windows 2000/XP/Server 2003 network settings.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "netconfig/INetConfig.h"
#include "netconfig/NetConfigModel.h"
#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"

namespace netconfig {

// The model keeps its change marks to itself; the tests read them here.
class NetConfigModelTestAccess {
public:
    static std::vector<Setting> Marks(const NetConfigModel& model) {
        std::vector<Setting> marks;
        for (int i = 0; i < kMarkedSettingCount; ++i) {
            if (model.IsMarked(static_cast<Setting>(i))) {
                marks.push_back(static_cast<Setting>(i));
            }
        }
        return marks;
    }
};

}  // namespace netconfig

namespace netconfig_test {

// The three adapters of every NT 5 template.
inline constexpr const char* kGuidA = "{6E3F2C11-1111-4A11-9111-000000000001}";
inline constexpr const char* kGuidB = "{6E3F2C11-2222-4A22-9222-000000000002}";
inline constexpr const char* kGuidC = "{6E3F2C11-3333-4A33-9333-000000000003}";
inline constexpr const char* kNameA = "Local Area Connection";
inline constexpr const char* kNameB = "Wireless Network Connection";

inline constexpr const char* kInterfaces =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";
inline constexpr const char* kNetBTInterfaces =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters\\Interfaces\\"
    "Tcpip_";
inline constexpr const char* kPrinters =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";

// Imports REGEDIT4 text (without its header line) into the current machine.
void ImportReg(const std::string& body);

// A REG_MULTI_SZ value in REGEDIT4 form ("hex(7):...") holding exactly these bytes.
std::string MultiSz(const std::string& bytes);

// The stored bytes of a value, or "<missing>".
std::string RawValue(const std::string& keyPath, const std::string& name);
std::uint32_t RawType(const std::string& keyPath, const std::string& name);

// Makes the adapter with this display name the one a fresh object starts with.
void PreferAdapter(const std::string& displayName);

// The texts of the log lines of one level ("Debug", "ERROR", ...), without their heads.
std::vector<std::string> LogTexts(const testing_support::TestMachine& machine,
                                  const std::string& level);
// The Debug texts that begin with `prefix`.
std::vector<std::string> LogTextsStartingWith(const testing_support::TestMachine& machine,
                                              const std::string& prefix);

// The journal's events of one kind, in order.
std::vector<winsys::JournalEntry> JournalOf(testing_support::TestMachine& machine,
                                            const std::string& event);

// The index of the adapter with this display name; -1 when there is none.
int AdapterIndex(const netconfig::INetConfig& config, const std::string& displayName);

// The settings as text, so that two objects can be compared setting by setting.
std::vector<std::string> Snapshot(const netconfig::INetConfig& config);

// A profile file in a temporary folder; a missing file reads as empty.
std::string ReadText(const std::string& hostPath);

}  // namespace netconfig_test
