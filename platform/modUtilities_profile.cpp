// Listing what an INI file holds: its sections, and the keys of one section.

#include <string>
#include <vector>

#include "platform/modUtilities.h"
#include "winsys/Ini.h"

namespace platform::modUtilities {

namespace {

// The NUL-separated list that the private-profile reader gives for a null section or key,
// read into a buffer that grows until the whole list fits.
std::vector<std::string> ReadList(const char* section, const std::string& file) {
    // One buffer per thread, kept at the largest size a list needed: every part that reads
    // a profile lists the keys of its sections.
    thread_local std::vector<char> buffer(1024);
    for (;;) {
        const auto size = static_cast<winsys::DWORD>(buffer.size());
        const winsys::DWORD length = winsys::GetPrivateProfileStringA(
            section, nullptr, "", buffer.data(), size, file.c_str());
        if (length + 2 < size)
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::string> names;
    for (const char* item = buffer.data(); *item != '\0'; item += names.back().size() + 1)
        names.emplace_back(item);
    return names;
}

}  // namespace

std::vector<std::string> GetProfileSectionNames(const std::string& file) {
    return ReadList(nullptr, file);
}

std::vector<std::string> GetProfileKeyNames(const std::string& file, const std::string& section) {
    return ReadList(section.c_str(), file);
}

}  // namespace platform::modUtilities
