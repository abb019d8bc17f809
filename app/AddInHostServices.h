#pragma once
// The program's services that every add-in object receives when it is created.

#include <string>

#include "app/AddInInterface.h"

namespace app {

const WdoHostServices* AddInHostServices();

// A string value of the registry through the registry wrapper, errors suppressed; false
// when the key or value is missing.
bool ReadRegistryString(const std::string& keyPath, const std::string& name, std::string* value);

}  // namespace app
