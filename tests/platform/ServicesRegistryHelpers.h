#pragma once
// Direct registry access for the settings-store tests: sets up and inspects the stored
// state through the machine's own registry functions, not through the code under test.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/RegistrySupport.h"
#include "winsys/WinReg.h"

namespace services_test {

constexpr const char* kAppKey = "SOFTWARE\\Wendaro";

// Writes a value below HKEY_LOCAL_MACHINE, creating the key.
inline void PutValue(const std::string& key, const std::string& name, winsys::DWORD type,
                     const std::vector<std::uint8_t>& data) {
    winsys::HKEY handle = 0;
    winsys::DWORD disposition = 0;
    ASSERT_EQ(winsys::RegCreateKeyExA(winsys::HKEY_LOCAL_MACHINE, key.c_str(), 0, "",
                                      winsys::REG_OPTION_NON_VOLATILE, winsys::KEY_ALL_ACCESS,
                                      nullptr, &handle, &disposition),
              winsys::ERROR_SUCCESS);
    ASSERT_EQ(winsys::RegSetValueExA(handle, name.c_str(), 0, type, data.data(),
                                     static_cast<winsys::DWORD>(data.size())),
              winsys::ERROR_SUCCESS);
    winsys::RegCloseKey(handle);
}

inline void PutText(const std::string& key, const std::string& name, const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    PutValue(key, name, winsys::REG_SZ, data);
}

inline bool KeyExists(const std::string& key) {
    winsys::HKEY handle = 0;
    const winsys::LONG rc = winsys::RegOpenKeyExA(winsys::HKEY_LOCAL_MACHINE, key.c_str(), 0,
                                                  winsys::KEY_QUERY_VALUE, &handle);
    if (rc == winsys::ERROR_SUCCESS) {
        winsys::RegCloseKey(handle);
    }
    return rc == winsys::ERROR_SUCCESS;
}

// Deletes a key below HKEY_LOCAL_MACHINE that has no subkeys.
inline void RemoveKey(const std::string& key) {
    ASSERT_EQ(winsys::RegDeleteKeyA(winsys::HKEY_LOCAL_MACHINE, key.c_str()),
              winsys::ERROR_SUCCESS);
}

}  // namespace services_test
