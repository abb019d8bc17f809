/*
 * Sets up and inspects the current machine's registry and log for tests. ImportReg prepends the
 * REGEDIT4 header and, on failure, quotes the body lines the errors name; the ReadStored overloads
 * fetch a value's type and bytes through the winsys registry calls, which RegistryText and Setting
 * turn into text. LogTexts, MultiSz and BarsToNuls handle log lines and NUL-separated lists.
 */
#include "tests/common/RegistrySupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <utility>

#include "tests/common/TestMachine.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"
#include "winsys/WinReg.h"

namespace testing_support {

bool ImportReg(const std::string& body) {
    static const std::string kHeader = "REGEDIT4\r\n\r\n";
    const auto result =
        winsys::ImportRegText(winsys::CurrentMachine().Reg(), kHeader + body + "\r\n");
    if (result.ok && result.errors.empty())
        return true;
    // The importer numbers the lines of the whole text, whose header takes two.
    std::vector<std::string> lines;
    std::istringstream in(body);
    // getline splits at LF only, so the CR of each CRLF line is dropped here.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::string report;
    for (const auto& error : result.errors) {
        report += "\n  " + error;
        std::size_t number = 0;
        if (std::sscanf(error.c_str(), "line %zu", &number) == 1 && number >= 3 &&
            number - 3 < lines.size())
            report += "\n    in: " + lines[number - 3];
    }
    ADD_FAILURE() << "registry text not imported, nothing of it was written:"
                  << (report.empty() ? std::string("\n  (no line named)") : report);
    return false;
}

std::optional<StoredValue> ReadStored(winsys::HKEY root, const std::string& subKey,
                                      const std::string& name) {
    winsys::HKEY handle = 0;
    if (winsys::RegOpenKeyExA(root, subKey.c_str(), 0, winsys::KEY_QUERY_VALUE, &handle) !=
        winsys::ERROR_SUCCESS) {
        return std::nullopt;
    }
    StoredValue value;
    winsys::DWORD size = 0;
    winsys::LONG rc =
        winsys::RegQueryValueExA(handle, name.c_str(), nullptr, &value.type, nullptr, &size);
    if (rc == winsys::ERROR_SUCCESS) {
        value.bytes.resize(size);
        rc = winsys::RegQueryValueExA(handle, name.c_str(), nullptr, &value.type,
                                      reinterpret_cast<winsys::BYTE*>(value.bytes.data()), &size);
        value.bytes.resize(size);
    }
    // Closed before the result is checked, on every path after a successful open.
    winsys::RegCloseKey(handle);
    if (rc != winsys::ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

std::optional<StoredValue> ReadStored(const std::string& keyPath, const std::string& name) {
    static const std::pair<const char*, winsys::HKEY> kRoots[] = {
        {"HKEY_LOCAL_MACHINE", winsys::HKEY_LOCAL_MACHINE},
        {"HKEY_CURRENT_USER", winsys::HKEY_CURRENT_USER},
        {"HKEY_USERS", winsys::HKEY_USERS},
        {"HKEY_CLASSES_ROOT", winsys::HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_CONFIG", winsys::HKEY_CURRENT_CONFIG},
        {"HKEY_DYN_DATA", winsys::HKEY_DYN_DATA},
    };
    // A leading backslash is dropped, so "\HKEY_USERS\x" and "HKEY_USERS\x" both work; a bare root
    // name gives an empty subkey.
    const std::string path = keyPath.rfind('\\', 0) == 0 ? keyPath.substr(1) : keyPath;
    const std::string rootName = path.substr(0, path.find('\\'));
    const std::string subKey =
        rootName.size() < path.size() ? path.substr(rootName.size() + 1) : std::string();
    for (const auto& [text, root] : kRoots) {
        // Root names match exactly, case included.
        if (rootName == text) {
            return ReadStored(root, subKey, name);
        }
    }
    ADD_FAILURE() << "no registry root in " << keyPath;
    return std::nullopt;
}

namespace {

std::string TextOf(const std::optional<StoredValue>& stored, const std::string& where) {
    if (!stored)
        return kMissing;
    if (stored->type != winsys::REG_SZ && stored->type != winsys::REG_EXPAND_SZ) {
        ADD_FAILURE() << where << " is no text but of type " << stored->type;
        // Another type gives a marker such as "<type 3>", so a comparison with the expected text
        // fails visibly.
        return "<type " + std::to_string(stored->type) + ">";
    }
    std::string text = stored->bytes;
    // Only one trailing NUL is dropped; a value stored without one stays whole.
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

}  // namespace

std::string RegistryText(const std::string& keyPath, const std::string& name) {
    return TextOf(ReadStored(keyPath, name), keyPath + "\\" + name);
}

std::string RegistryText(winsys::HKEY root, const std::string& subKey, const std::string& name) {
    return TextOf(ReadStored(root, subKey, name), subKey + "\\" + name);
}

std::string Setting(const std::string& section, const std::string& key) {
    return RegistryText("HKEY_LOCAL_MACHINE\\Software\\Wendaro\\" + section, key);
}

std::vector<std::string> LogTexts(const TestMachine& machine, const std::string& level,
                                  const std::string& part) {
    std::vector<std::string> texts;
    // E.g. "[...] - ERROR - disk full" gives "disk full" for level ERROR; an empty part keeps
    // every text, since find of an empty string succeeds.
    const std::string head = "] - " + level + " - ";
    for (const auto& line : machine.LogLines()) {
        const auto at = line.find(head);
        if (at == std::string::npos)
            continue;
        std::string text = line.substr(at + head.size());
        if (text.find(part) != std::string::npos)
            texts.push_back(std::move(text));
    }
    return texts;
}

std::string MultiSz(const std::string& bytes) {
    std::string text = "hex(7):";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        // Two lowercase hex digits per byte, comma-separated: "a\0" gives "hex(7):61,00"; the
        // caller supplies the terminating NULs.
        text += (i == 0 ? "" : ",") + std::string(hex);
    }
    return text;
}

std::string BarsToNuls(std::string text) {
    for (char& c : text) {
        if (c == '|')
            c = '\0';
    }
    return text;
}

}  // namespace testing_support
