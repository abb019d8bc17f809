#pragma once
// Shared pieces of the Opera settings tests: where Opera 7 keeps opera6.ini on the XP
// machine, and reading, writing and removing that file.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Ini.h"

namespace opera_test {

// The user's own opera6.ini on the XP machine, and the one in Opera's program folder.
inline constexpr const char* kAppDataIni =
    "C:\\Documents and Settings\\jsmith\\Application Data\\Opera\\Opera7\\profile\\opera6.ini";
inline constexpr const char* kProgramIni = "C:\\Program Files\\Opera7\\profile\\opera6.ini";

class OperaFixture : public ::testing::Test {
protected:
    std::filesystem::path Host(const std::string& windowsPath) const {
        return m_.HostPath(windowsPath);
    }
    // Replaces the file (creating its folder) with the text, lines ended by CR LF.
    void WriteIni(const std::string& windowsPath, const std::string& text) const {
        std::string crlf;
        for (char c : text) {
            if (c == '\n') {
                crlf += '\r';
            }
            crlf += c;
        }
        const std::filesystem::path host = Host(windowsPath);
        std::filesystem::create_directories(host.parent_path());
        testing_support::WriteFile(host, crlf);
    }
    std::optional<std::string> IniValue(const std::string& windowsPath, const char* section,
                                        const char* key) const {
        return winsys::ini::Read(Host(windowsPath), section, key);
    }
    std::string FileText(const std::string& windowsPath) const {
        return testing_support::ReadFile(Host(windowsPath));
    }
    bool Exists(const std::string& windowsPath) const {
        return std::filesystem::exists(Host(windowsPath));
    }
    void Remove(const std::string& windowsPath) const {
        std::filesystem::remove(Host(windowsPath));
    }
    // The lines of DEBUG.LOG that contain the text.
    std::vector<std::string> LogLinesWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& line : m_.LogLines()) {
            if (line.find(text) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    testing_support::TestMachine m_{"xp"};
};

}  // namespace opera_test
