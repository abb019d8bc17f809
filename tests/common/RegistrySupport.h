#pragma once
// The registry and DEBUG.LOG of the current test machine as the tests set them up and look
// at them: REGEDIT4 text imported, values read as stored through the registry functions
// (never through the services under test), and the texts of the log lines.

#include <optional>
#include <string>
#include <vector>

#include "winsys/WinTypes.h"

namespace testing_support {

class TestMachine;

// Imports REGEDIT4 text (without its header line) into the current machine. An import that
// fails writes nothing and fails the test, naming every error with the line it concerns;
// false then, for a caller that cannot go on without the text.
bool ImportReg(const std::string& body);

// A value as stored: its type and its bytes.
struct StoredValue {
    winsys::DWORD type = 0;
    std::string bytes;
};

// nullopt when the key or the value is missing.
std::optional<StoredValue> ReadStored(winsys::HKEY root, const std::string& subKey,
                                      const std::string& name);
// The same with the key's full path ("HKEY_LOCAL_MACHINE\\...").
std::optional<StoredValue> ReadStored(const std::string& keyPath, const std::string& name);

// The texts of the log lines of one level ("Debug", "ERROR", ...), without their heads.
std::vector<std::string> LogTexts(const TestMachine& machine, const std::string& level);

}  // namespace testing_support
