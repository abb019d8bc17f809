#pragma once
// Helpers shared by the Internet Explorer tests: registry set-up and inspection on the
// current test machine, profile files and the debug log.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"
#include "winsys/ServiceRegistry.h"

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

// Imports REGEDIT4 text (without its header line) into the current machine.
inline void ImportReg(const std::string& body) {
    const auto result =
        winsys::ImportRegText(winsys::CurrentMachine().Reg(), "REGEDIT4\n\n" + body + "\n");
    for (const auto& error : result.errors) {
        ADD_FAILURE() << "registry text not understood: " << error;
    }
}

// One value of a key, in REGEDIT4 form ("name"=...).
inline void SetValue(const std::string& keyPath, const std::string& assignment) {
    ImportReg("[" + keyPath + "]\n" + assignment);
}

inline void DeleteKey(const std::string& keyPath) {
    ImportReg("[-" + keyPath + "]");
}

inline std::optional<winsys::service::RawValue> Raw(const std::string& keyPath,
                                                    const std::string& name) {
    return winsys::service::ReadRaw(keyPath, name);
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

// The texts of the log lines of one level ("Debug", "ERROR"), without their heads.
inline std::vector<std::string> LogTexts(const testing_support::TestMachine& machine,
                                         const std::string& level) {
    std::vector<std::string> texts;
    const std::string head = "] - " + level + " - ";
    for (const auto& line : machine.LogLines()) {
        const auto at = line.find(head);
        if (at != std::string::npos) {
            texts.push_back(line.substr(at + head.size()));
        }
    }
    return texts;
}

inline std::vector<std::string> LogTextsOf(const testing_support::TestMachine& machine,
                                           const std::string& level, const std::string& prefix) {
    std::vector<std::string> texts;
    for (const auto& text : LogTexts(machine, level)) {
        if (text.rfind(prefix, 0) == 0) {
            texts.push_back(text);
        }
    }
    return texts;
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
