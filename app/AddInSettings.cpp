/*
 * Reads the list of add-ins and each add-in's Class, OS and Active from the Add-Ins section of the
 * Wendaro settings. An add-in belongs to the running system when it has a class and its OS text
 * contains the tag, compared without regard to case.
 */
#include "app/AddInSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/modUtilities.h"

namespace app {

namespace {

constexpr const char* kApp = "Wendaro";
constexpr const char* kSection = "Add-Ins";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// A missing section gives an empty list.
std::vector<std::string> AddInNames() {
    std::vector<std::string> names;
    if (auto values = platform::modUtilities::GetAllRegSettings(kApp, kSection)) {
        for (const auto& value : *values)
            names.push_back(value.name);
    }
    return names;
}

AddInEntry ReadAddInEntry(const std::string& name, const std::string& osTag) {
    using platform::modUtilities::GetRegSetting;
    const std::string section = std::string(kSection) + "\\" + name;
    AddInEntry entry;
    entry.name = name;
    entry.className = GetRegSetting(kApp, section, "Class", "");
    entry.os = GetRegSetting(kApp, section, "OS", "");
    if (entry.os == "*")
        entry.os = osTag;
    entry.active = GetRegSetting(kApp, section, "Active", "0") == "1";
    return entry;
}

bool IsAddInForSystem(const AddInEntry& entry, const std::string& osTag) {
    // Example: OS "Win9x,WinNT" with tag "winnt" matches. An empty tag is found in any OS text, so
    // it matches every add-in that has a class.
    return !entry.className.empty() && Lower(entry.os).find(Lower(osTag)) != std::string::npos;
}

}  // namespace app
