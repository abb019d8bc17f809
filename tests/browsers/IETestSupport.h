#pragma once
// Helpers shared by the Internet Explorer tests: registry set-up and inspection on the
// current test machine, profile files and the debug log.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/browsers/BrowserTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"

namespace ie_test {

inline constexpr const char* kInternetSettings =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
inline constexpr const char* kConnections =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
    "Settings\\Connections";
inline constexpr const char* kMain =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main";
inline constexpr const char* kRemoteAccess = "HKEY_CURRENT_USER\\RemoteAccess";
inline constexpr const char* kAutoDial =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\RAS AutoDial\\Default";

using browser_test::ImportReg;
using browser_test::LogTexts;

// One value of a key, in REGEDIT4 form ("name"=...).
inline void SetValue(const std::string& keyPath, const std::string& assignment) {
    ImportReg("[" + keyPath + "]\n" + assignment);
}

inline void DeleteKey(const std::string& keyPath) {
    ImportReg("[-" + keyPath + "]");
}

inline std::optional<testing_support::StoredValue> Raw(const std::string& keyPath,
                                                       const std::string& name) {
    return testing_support::ReadStored(keyPath, name);
}

inline std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes) {
        text.push_back(static_cast<char>(b));
    }
    return text;
}

// A REG_SZ value's stored bytes: the text and its NUL.
inline std::string SzBytes(const std::string& text) {
    return text + std::string(1, '\0');
}

// A profile file in a temporary folder of its own.
class ProfileFile {
public:
    ProfileFile() : path_(dir_.Path() / "profile.wdo") {}
    explicit ProfileFile(const std::string& contents) : ProfileFile() {
        testing_support::WriteFile(path_, contents);
    }
    std::string Path() const { return path_.string(); }
    std::string Contents() const { return testing_support::ReadFile(path_); }

private:
    testing_support::TempDir dir_;
    std::filesystem::path path_;
};

}  // namespace ie_test
