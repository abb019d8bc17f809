#pragma once
// Registry access for the machine's own services (computer names, networking, printing):
// they read like any program, but write as the system does, so their writes below
// HKEY_LOCAL_MACHINE are not subject to the standard-user rule. Each service decides
// itself, before it writes, whether the calling user may ask for the change.
//
// Key paths are full paths such as "HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet".

#include <optional>
#include <string>
#include <vector>

#include "winsys/WinTypes.h"

namespace winsys::service {

struct RawValue {
    DWORD type = REG_NONE;
    std::string bytes;
};

std::optional<RawValue> ReadRaw(const std::string& keyPath, const std::string& name);
// A REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ value as text, with one trailing NUL removed;
// nullopt when the key or value is missing or of another type.
std::optional<std::string> ReadText(const std::string& keyPath, const std::string& name);
std::optional<DWORD> ReadDword(const std::string& keyPath, const std::string& name);
bool KeyExists(const std::string& keyPath);
// Subkey names in enumeration order (empty when the key is missing).
std::vector<std::string> SubKeys(const std::string& keyPath);

struct ValueWrite {
    std::string name;
    DWORD type = REG_NONE;
    std::string bytes;
};
ValueWrite TextValue(const std::string& name, const std::string& text);  // REG_SZ with its NUL
ValueWrite DwordValue(const std::string& name, DWORD value);

// Writes the values, creating the key when missing. False when the registry refused.
[[nodiscard]] bool WriteValues(const std::string& keyPath, const std::vector<ValueWrite>& values);
[[nodiscard]] bool WriteText(const std::string& keyPath, const std::string& name,
                             const std::string& text);

}  // namespace winsys::service
