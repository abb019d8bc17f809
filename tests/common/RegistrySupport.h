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

// What RegistryText and Setting give for a key or value that is not there, so that a missing
// value is never taken for an empty one.
inline constexpr const char* kMissing = "<missing>";

// A text value (REG_SZ or REG_EXPAND_SZ) of a key given by its full path, as stored, without
// its terminating NUL; kMissing when the key or the value is not there. A value of another
// type fails the test.
std::string RegistryText(const std::string& keyPath, const std::string& name);
// The same with the root apart from the subkey.
std::string RegistryText(winsys::HKEY root, const std::string& subKey, const std::string& name);

// A setting of the program's settings store (\HKEY_LOCAL_MACHINE\Software\Wendaro\<section>),
// read as RegistryText reads it.
std::string Setting(const std::string& section, const std::string& key);

// The texts of the log lines of one level ("Debug", "ERROR", ...), without their heads; with a
// `part`, only the texts that hold it anywhere.
std::vector<std::string> LogTexts(const TestMachine& machine, const std::string& level,
                                  const std::string& part = {});

// A REG_MULTI_SZ value as REGEDIT4 text writes it ("hex(7):31,30,...,00,00") holding exactly
// these bytes.
std::string MultiSz(const std::string& bytes);

// The text with a NUL for every "|": NUL-separated lists (REG_MULTI_SZ and the like) written
// readably, "a|b||" for "a\0b\0\0".
std::string BarsToNuls(std::string text);

}  // namespace testing_support
