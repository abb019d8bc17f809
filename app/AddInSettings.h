#pragma once
// The installed add-ins as the settings store lists them: one value per add-in under
// Add-Ins (only its name counts) and a key Add-Ins\<name> with Class, OS, Active, File and
// Version. The loader and the Add-In Manager choose the add-ins of the running system by
// the same rule (IsAddInForSystem), so every add-in that can run is also listed.

#include <string>
#include <vector>

namespace app {

struct AddInEntry {
    std::string name;
    std::string className;  // empty: the add-in is ignored everywhere
    std::string os;         // "*" already replaced by the running tag
    bool active = false;    // Active is exactly "1"
};

// The names of the Add-Ins values, in the order the registry lists them.
std::vector<std::string> AddInNames();
// Class, OS and Active of one add-in; an OS of exactly "*" becomes `osTag`.
AddInEntry ReadAddInEntry(const std::string& name, const std::string& osTag);
// True when the add-in has a class and its OS text contains the tag, without regard to case.
bool IsAddInForSystem(const AddInEntry& entry, const std::string& osTag);

}  // namespace app
