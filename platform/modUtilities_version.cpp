/*
 * Reads a file's product version text from its version resource. It asks for the block's size,
 * reads the block into a buffer one byte longer, takes the first language and code page pair from
 * the translation table, and queries that pair's ProductVersion string. Each failing step,
 * including an empty path, gives an empty string.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/modUtilities.h"
#include "winsys/FileSystem.h"

namespace platform::modUtilities {

std::string GetFileProductVersion(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    winsys::DWORD handle = 0;
    winsys::DWORD size = winsys::GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) {
        return {};
    }
    // The extra byte starts zeroed and is never written by the read, so the block always has a
    // terminating zero after it.
    std::vector<char> block(static_cast<std::size_t>(size) + 1, 0);
    if (winsys::GetFileVersionInfoA(path.c_str(), handle, size, block.data()) == winsys::FALSE) {
        return {};
    }

    const void* found = nullptr;
    unsigned length = 0;
    if (winsys::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &found, &length) ==
            winsys::FALSE ||
        found == nullptr || length < 4) {
        return {};
    }
    // The first entry: language id, then code page, each 16 bits, low byte first.
    const auto* entry = static_cast<const unsigned char*>(found);
    unsigned language = entry[0] | (entry[1] << 8);
    unsigned codePage = entry[2] | (entry[3] << 8);
    char subBlock[64];
    // Bytes 09 04 B0 04 in the entry give language 0x0409 and code page 0x04B0, and so the query
    // "\StringFileInfo\040904B0\ProductVersion".
    std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%04X%04X\\ProductVersion", language,
                  codePage);

    found = nullptr;
    length = 0;
    if (winsys::VerQueryValueA(block.data(), subBlock, &found, &length) == winsys::FALSE ||
        found == nullptr || length == 0) {
        return {};
    }
    const auto* text = static_cast<const char*>(found);
    // strnlen stops at the length the query reported, so a string without a terminator is still
    // cut inside the block.
    return std::string(text, strnlen(text, length));
}

}  // namespace platform::modUtilities
