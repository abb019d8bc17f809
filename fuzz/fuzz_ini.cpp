// INI files through the machine's profile-string calls: sections, keys and values of any
// file, and a value written into it that must read back as written.

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzMachine.h"
#include "winsys/Ini.h"

namespace {

// Each input becomes this INI file. Up to four sections, and up to four keys in each, are listed
// and read. Then a key is written into the first section, or into "Fuzz" when the file has none,
// and it must read back unchanged.
const char* kFile = "C:\\WINDOWS\\fuzz.ini";

std::vector<std::string> List(const char* section) {
    // It is static, so all inputs share one 64 KiB buffer.
    static std::vector<char> buffer(65536);
    const auto length = winsys::GetPrivateProfileStringA(
        section, nullptr, "", buffer.data(), static_cast<winsys::DWORD>(buffer.size()), kFile);
    std::vector<std::string> items;
    std::size_t start = 0;
    // The names come packed, each ended by a NUL, and `length` counts the characters returned. A
    // name with no NUL after it within `length` is dropped.
    for (std::size_t i = 0; i < length; ++i) {
        if (buffer[i] == '\0') {
            items.emplace_back(buffer.data() + start, i - start);
            start = i + 1;
        }
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::InputScope input;
    fuzzing::UseMachine();
    fuzzing::WriteMachineFile(kFile, fuzzing::Text(data, size));

    const std::vector<std::string> sections = List(nullptr);
    for (std::size_t s = 0; s < sections.size() && s < 4; ++s) {
        const std::vector<std::string> keys = List(sections[s].c_str());
        for (std::size_t k = 0; k < keys.size() && k < 4; ++k) {
            char value[256];
            winsys::GetPrivateProfileStringA(sections[s].c_str(), keys[k].c_str(), "", value,
                                             sizeof value, kFile);
        }
    }
    const std::string section = sections.empty() ? "Fuzz" : sections.front();
    // Sections with "]" or a line break in their name end the input here, before any write.
    if (section.find_first_of("]\r\n") != std::string::npos || section.empty()) {
        return 0;
    }
    // A failed write ends the input without the read-back check.
    if (!winsys::WritePrivateProfileStringA(section.c_str(), "FuzzKey", "fuzz value", kFile)) {
        return 0;
    }
    char back[256] = {};
    winsys::GetPrivateProfileStringA(section.c_str(), "FuzzKey", "", back, sizeof back, kFile);
    if (std::string(back) != "fuzz value") {
        std::abort();
    }
    return 0;
}
