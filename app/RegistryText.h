#pragma once
// String values of the registry through the registry wrapper with its errors suppressed, for
// the places that only need a text and whether it was there.

#include <string>

namespace app {

// False when the key ("\HKEY_LOCAL_MACHINE\...") or the value is missing.
bool ReadRegistryString(const std::string& keyPath, const std::string& name, std::string* value);
// Writes the value, creating the key below its root when missing; 0 or the registry's error.
int WriteRegistryString(const std::string& keyPath, const std::string& name,
                        const std::string& value);

}  // namespace app
