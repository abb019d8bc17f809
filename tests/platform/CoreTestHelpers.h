#pragma once
// Small helpers for the platform tests: registry contents set up and inspected straight
// through the emulated registry (not through the wrapper under test), and raised errors
// caught as values.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RaisedError.h"
#include "winsys/WinReg.h"

namespace core_test {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a text, embedded NULs included: B("a\0b\0"sv).
inline Bytes B(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline void PutKey(winsys::HKEY root, const std::string& subKey) {
    winsys::HKEY key = 0;
    winsys::LONG result = winsys::RegCreateKeyExA(root, subKey.c_str(), 0, "", 0,
                                                  winsys::KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != winsys::ERROR_SUCCESS) {
        throw std::runtime_error("cannot create " + subKey + ": " + std::to_string(result));
    }
    winsys::RegCloseKey(key);
}

inline void PutValue(winsys::HKEY root, const std::string& subKey, const std::string& name,
                     winsys::DWORD type, const Bytes& data) {
    winsys::HKEY key = 0;
    winsys::LONG result = winsys::RegCreateKeyExA(root, subKey.c_str(), 0, "", 0,
                                                  winsys::KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result == winsys::ERROR_SUCCESS) {
        static const std::uint8_t kNone = 0;
        result =
            winsys::RegSetValueExA(key, name.c_str(), 0, type, data.empty() ? &kNone : data.data(),
                                   static_cast<winsys::DWORD>(data.size()));
        winsys::RegCloseKey(key);
    }
    if (result != winsys::ERROR_SUCCESS) {
        throw std::runtime_error("cannot write " + subKey + "\\" + name + ": " +
                                 std::to_string(result));
    }
}

inline void PutText(winsys::HKEY root, const std::string& subKey, const std::string& name,
                    const std::string& text) {
    Bytes data = B(text);
    data.push_back(0);
    PutValue(root, subKey, name, winsys::REG_SZ, data);
}

inline bool KeyExists(winsys::HKEY root, const std::string& subKey) {
    winsys::HKEY key = 0;
    if (winsys::RegOpenKeyExA(root, subKey.c_str(), 0, winsys::KEY_QUERY_VALUE, &key) != 0) {
        return false;
    }
    winsys::RegCloseKey(key);
    return true;
}

// The error `action` raised, or nullopt when it raised none.
template <class Action>
std::optional<platform::RaisedError> Raised(Action&& action) {
    try {
        action();
    } catch (const platform::RaisedError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace core_test
