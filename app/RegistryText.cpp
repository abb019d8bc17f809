/*
 * Reads and writes one string value with a fresh registry wrapper per call. LastError is checked
 * after each step instead of letting the wrapper report errors.
 */
#include "app/RegistryText.h"

#include "platform/clsEasyRegistry.h"

namespace app {

bool ReadRegistryString(const std::string& keyPath, const std::string& name, std::string* value) {
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd(keyPath);
    // A missing key gives false and leaves *value untouched.
    if (registry.LastError() != 0)
        return false;
    const platform::RegValue read = registry.ValueOf(name);
    // *value is written only after the value itself was read without error.
    if (registry.LastError() != 0)
        return false;
    *value = read.text;
    return true;
}

int WriteRegistryString(const std::string& keyPath, const std::string& name,
                        const std::string& value) {
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    // "\HKEY_X\rest": the root is opened, the rest created below it.
    const auto rootEnd = keyPath.find('\\', 1);
    // A path without a second backslash is a root alone. Nothing is created, and the Cd below
    // opens it.
    if (rootEnd != std::string::npos) {
        registry.Cd(keyPath.substr(0, rootEnd));
        if (registry.LastError() != 0)
            return registry.LastError();
        registry.MakeKey(keyPath.substr(rootEnd + 1));
        if (registry.LastError() != 0)
            return registry.LastError();
    }
    // The full path is entered whether MakeKey created the key or found it already there.
    registry.Cd(keyPath);
    if (registry.LastError() != 0)
        return registry.LastError();
    registry.ValueOf(name, platform::kRegTypeString, value);
    return registry.LastError();
}

}  // namespace app
