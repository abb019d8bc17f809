// Listing what an INI file holds: its sections, and the keys of one section.

#include <string>
#include <string_view>
#include <vector>

#include "platform/modUtilities.h"
#include "winsys/Ini.h"

namespace platform::modUtilities {

namespace {

// The NUL-separated list that the private-profile reader gives for a null section or key
// (each name followed by a NUL), read into a buffer that grows until the whole list fits;
// valid until the next list is read.
std::string_view ReadListText(const char* section, const std::string& file) {
    // One buffer per thread, kept at the largest size a list needed: every part that reads
    // a profile lists the keys of its sections.
    thread_local std::vector<char> buffer(1024);
    for (;;) {
        const auto size = static_cast<winsys::DWORD>(buffer.size());
        const winsys::DWORD length = winsys::GetPrivateProfileStringA(
            section, nullptr, "", buffer.data(), size, file.c_str());
        if (length + 2 < size)
            return std::string_view(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> ReadList(const char* section, const std::string& file) {
    const std::string_view list = ReadListText(section, file);
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

}  // namespace

std::vector<std::string> GetProfileSectionNames(const std::string& file) {
    return ReadList(nullptr, file);
}

std::vector<std::string> GetProfileKeyNames(const std::string& file, const std::string& section) {
    return ReadList(section.c_str(), file);
}

std::string GetProfileKeyList(const std::string& file, const std::string& section) {
    return std::string(ReadListText(section.c_str(), file));
}

std::string GetProfileSectionList(const std::string& file) {
    return std::string(ReadListText(nullptr, file));
}

}  // namespace platform::modUtilities
