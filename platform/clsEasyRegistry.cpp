/*
 * Gives registry access through a current-key path that Cd moves along like a directory tree, from
 * a root level down through subkeys. The object holds one open handle, mlngKey, and the
 * upper-cased path mstrCurrentKey; an empty path means the root level above the six hives. Most
 * operations first reopen the current key with the access they need, then make the registry call
 * and hand its result to Check. Check records the result in mlngLastError and throws a RaisedError
 * unless errors are suppressed. Reads yield RegValue records, and listings yield name lists or
 * text tables, with a DWORD shown both in hexadecimal and in grouped decimal.
 */
#include "platform/clsEasyRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/OsVersionRecord.h"
#include "platform/RaisedError.h"
#include "winsys/Machine.h"
#include "winsys/Text.h"
#include "winsys/WinReg.h"

namespace platform {

using winsys::BYTE;
using winsys::DWORD;
using winsys::HKEY;
using winsys::LONG;
using winsys::REGSAM;

namespace {

// These source names go into each RaisedError and tell general errors, failed system calls and
// refused writes apart.
constexpr const char* kSource = "clsEasyRegistry";
constexpr const char* kApiSource = "clsEasyRegistry[API Call]";
constexpr const char* kWriteSource = "clsEasyRegistry [Let ValueOf]";

// The buffers the listings start with; a key whose names or data are longer gets larger
// ones (see DirKey/DirValue).
constexpr DWORD kListBuffer = 1024;
// How often a listing call is repeated with larger buffers when an entry grew meanwhile.
constexpr int kGrowAttempts = 4;

// Pairs a hive's name, as it appears in a path, with its predefined handle.
struct RootKey {
    const char* name;
    HKEY key;
};

// In the order in which they are listed.
constexpr std::array<RootKey, 6> kRoots = {{
    {"HKEY_CLASSES_ROOT", winsys::HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", winsys::HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", winsys::HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", winsys::HKEY_USERS},
    {"HKEY_DYN_DATA", winsys::HKEY_DYN_DATA},
    {"HKEY_CURRENT_CONFIG", winsys::HKEY_CURRENT_CONFIG},
}};

// Maps a registry result code to the description that Check throws. Any code not listed,
// ERROR_MORE_DATA among them, gets the generic text.
const char* ApiErrorText(LONG result) {
    switch (result) {
        case winsys::ERROR_FILE_NOT_FOUND:
            return "Key/Value does not exist.";
        case winsys::ERROR_ACCESS_DENIED:
            return "Access to Registry Denied.";
        case winsys::ERROR_OUTOFMEMORY:
            return "Out of memory.";
        case winsys::ERROR_INVALID_PARAMETER:
            return "Invalid Parameter.";
        case winsys::ERROR_BADDB:
            return "Corrupt Registry Database!";
        case winsys::ERROR_BADKEY:
            return "Key name is bad.";
        case winsys::ERROR_CANTOPEN:
            return "Cannot Open Key.";
        case winsys::ERROR_CANTREAD:
            return "Cannot Read Key.";
        case winsys::ERROR_CANTWRITE:
            return "Cannot Write Key.";
        default:
            return "Undefined key error code!";
    }
}

[[noreturn]] void RaiseTypeMismatch() {
    throw RaisedError(kRegErrTypeMismatch, "Type passed doesn't match Value passed.", kWriteSource);
}

// Only spaces are trimmed, not TABs; a text made only of spaces becomes empty.
std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// A REG_DWORD's number: its first four bytes, least significant first.
DWORD DwordOf(const std::vector<BYTE>& data) {
    DWORD number = 0;
    // Fewer than four bytes leave the high bytes zero. Example: the bytes 1A 00 00 00 give 26, and
    // a single byte 1A gives 26 as well.
    for (std::size_t i = 0; i < data.size() && i < 4; ++i) {
        number |= static_cast<DWORD>(data[i]) << (8 * i);
    }
    return number;
}

// Example: 26 gives "0000001A".
std::string Hex8(DWORD number) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(number));
    return text;
}

// Each byte in upper-case hexadecimal without a leading zero, separated by blanks.
std::string HexBytes(const std::vector<BYTE>& data) {
    std::string text;
    for (std::size_t i = 0; i < data.size(); ++i) {
        char digits[3];
        // Three chars hold at most two hex digits and the NUL, which is enough for any byte.
        // Example: the bytes 0A FF give "A FF".
        std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(data[i]));
        if (i > 0) {
            text += ' ';
        }
        text += digits;
    }
    return text;
}

// At least ten digits, grouped by thousands with the user's separator: 0,000,000,026.
std::string GroupedTenDigits(DWORD number, const std::string& separator) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010u", static_cast<unsigned>(number));
    std::string plain = digits;
    std::string grouped;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && (plain.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += plain[i];
    }
    return grouped;
}

// The separator comes from the machine's locale; when the machine cannot be asked, a comma is
// used.
std::string ThousandSeparator() {
    try {
        return winsys::CurrentMachine().Identity().locale.thousandSeparator;
    } catch (const winsys::MachineError&) {
        return ",";
    }
}

// Data of a text-like value without its terminating NUL.
std::string TextOf(const std::vector<BYTE>& data) {
    std::size_t size = data.size();
    if (size > 0 && data[size - 1] == 0) {
        --size;
    }
    return std::string(reinterpret_cast<const char*>(data.data()), size);
}

// Empty data yields a default record whatever the type. A DWORD fills the number, the raw bytes
// and eight hex digits. Binary data fills the raw bytes and the hex text. Every other type is
// taken as text, and its bytes are that text without the last NUL. A multi-string therefore keeps
// its inner NULs in the text.
RegValue RecordOf(DWORD type, const std::vector<BYTE>& data) {
    RegValue record;
    if (data.empty()) {
        return record;
    }
    if (type == winsys::REG_DWORD) {
        DWORD number = DwordOf(data);
        record.number = number;
        record.bytes = data;
        record.text = Hex8(number);
    } else if (type == winsys::REG_BINARY) {
        record.bytes = data;
        record.text = HexBytes(data);
    } else {
        record.text = TextOf(data);
        record.bytes.assign(record.text.begin(), record.text.end());
    }
    return record;
}

// Every type other than binary and DWORD, expandable strings and multi-strings included, reports
// the string type code.
std::int32_t TypeCodeOf(DWORD type) {
    if (type == winsys::REG_BINARY) {
        return kRegTypeBinary;
    }
    if (type == winsys::REG_DWORD) {
        return kRegTypeDword;
    }
    return kRegTypeString;
}

}  // namespace

clsEasyRegistry::clsEasyRegistry() = default;

clsEasyRegistry::~clsEasyRegistry() {
    // The catch keeps the destructor from throwing.
    if (mlngKey != 0) {
        try {
            winsys::RegCloseKey(mlngKey);
        } catch (...) {
            // The machine is gone already; its handles went with it.
        }
    }
}

// Every result is recorded, success included, so mlngLastError holds the latest result passed
// through here. With errors suppressed, callers learn of failures only from return values or from
// mlngLastError.
void clsEasyRegistry::Check(LONG result) {
    mlngLastError = result;
    if (result != winsys::ERROR_SUCCESS && !mblnSuppressErrors) {
        throw RaisedError(kRegErrApiCall, ApiErrorText(result), kApiSource);
    }
}

// The handle is taken out of mlngKey before it is closed, so a throw from Check leaves no stale
// handle behind.
void clsEasyRegistry::CloseHeld() {
    if (mlngKey == 0) {
        return;
    }
    HKEY held = std::exchange(mlngKey, 0);
    Check(winsys::RegCloseKey(held));
}

// Opens the current key again through its own handle, with an empty subkey name and the wanted
// access, then swaps the new handle in. False comes back only when errors are suppressed, because
// Check throws on any failure otherwise. After a failure mlngKey is 0.
bool clsEasyRegistry::Reopen(REGSAM access) {
    HKEY fresh = 0;
    LONG opened = winsys::RegOpenKeyExA(mlngKey, "", 0, access, &fresh);
    HKEY previous = std::exchange(mlngKey, opened == winsys::ERROR_SUCCESS ? fresh : 0);
    if (opened != winsys::ERROR_SUCCESS) {
        // The failure of the reopen is what the caller has to learn, not the result of
        // closing the old handle; the old handle is released all the same.
        if (previous != 0) {
            winsys::RegCloseKey(previous);
        }
        Check(opened);
        return false;
    }
    Check(opened);
    if (previous != 0) {
        Check(winsys::RegCloseKey(previous));
    }
    return true;
}

// Example: "\HKEY_LOCAL_MACHINE\SOFTWARE\X" has its second backslash at index 19. That gives the
// root name "HKEY_LOCAL_MACHINE" and the subkey "SOFTWARE\X". "\HKEY_USERS" has no second
// backslash, so its subkey is empty and the hive itself is opened.
void clsEasyRegistry::OpenAbsolute(const std::string& path, REGSAM access) {
    std::size_t rootEnd = path.find('\\', 1);
    std::string rootName =
        path.substr(1, rootEnd == std::string::npos ? std::string::npos : rootEnd - 1);
    std::string subKey = rootEnd == std::string::npos ? std::string() : path.substr(rootEnd + 1);
    const RootKey* root = nullptr;
    for (const RootKey& candidate : kRoots) {
        // An exact comparison: Resolve has already upper-cased the path, which matches the
        // upper-case root names.
        if (rootName == candidate.name) {
            root = &candidate;
            break;
        }
    }
    // Checked before anything is closed, so an unknown root leaves the object as it was.
    if (root == nullptr) {
        throw RaisedError(kRegErrInvalidRoot, "Invalid Key root.", kSource);
    }
    CloseHeld();
    // The path is set before the open, so after a failure it names the key that could not be
    // opened while mlngKey is 0.
    mstrCurrentKey = path;
    HKEY fresh = 0;
    LONG opened = winsys::RegOpenKeyExA(root->key, subKey.c_str(), 0, access, &fresh);
    mlngKey = opened == winsys::ERROR_SUCCESS ? fresh : 0;
    Check(opened);
}

// Appends the path to mstrCurrentKey and opens the subkey below the held handle. The old handle is
// closed whether or not the open succeeded, and its close result does not go through Check.
void clsEasyRegistry::OpenRelative(const std::string& path, REGSAM access) {
    mstrCurrentKey += "\\" + path;
    HKEY fresh = 0;
    LONG opened = winsys::RegOpenKeyExA(mlngKey, path.c_str(), 0, access, &fresh);
    HKEY previous = std::exchange(mlngKey, opened == winsys::ERROR_SUCCESS ? fresh : 0);
    if (previous != 0) {
        winsys::RegCloseKey(previous);
    }
    Check(opened);
}

// Example of "..": from "\HKEY_USERS\A", rfind finds the last backslash and the kept prefix is
// "\HKEY_USERS\". The trailing backslash is then dropped and the hive is opened. From
// "\HKEY_USERS", the prefix is "\", which returns to the root level.
void clsEasyRegistry::Resolve(std::string path, REGSAM access) {
    // Upper-casing makes paths and root names compare without regard to case, and the stored path
    // is upper-case too.
    path = winsys::UpperAnsi(Trim(path));
    if (path == "\\") {
        CloseHeld();
        mstrCurrentKey.clear();
        return;
    }
    if (path == "..") {
        if (mstrCurrentKey.empty()) {
            throw RaisedError(kRegErrNoCurrentKey, "No current Key.", kSource);
        }
        Resolve(mstrCurrentKey.substr(0, mstrCurrentKey.rfind('\\') + 1), access);
        return;
    }
    if (path == ".") {
        Reopen(access);
        return;
    }
    // A trailing backslash is dropped from every path except "\" itself.
    if (path.size() > 1 && path.back() == '\\') {
        path.pop_back();
    }
    // At the root level every path names a hive, so a backslash is put in front: "HKEY_USERS"
    // becomes "\HKEY_USERS". An empty path becomes "\", which names no hive and is refused as an
    // invalid root.
    if (mstrCurrentKey.empty() && (path.empty() || path.front() != '\\')) {
        path.insert(path.begin(), '\\');
    }
    if (!path.empty() && path.front() == '\\') {
        OpenAbsolute(path, access);
    } else {
        OpenRelative(path, access);
    }
}

void clsEasyRegistry::Cd(const std::string& path) {
    // Moving needs only query access; each operation reopens the key with the access it needs.
    Resolve(path, winsys::KEY_QUERY_VALUE);
}

RegValue clsEasyRegistry::ValueOf(const std::string& name) {
    std::int32_t ignored = 0;
    return ValueOf(name, ignored);
}

// First asks for the type and size without a buffer, then asks again with a buffer of that size.
// The filled length can come back smaller, so the data is cut to it. A value of zero bytes skips
// the second query and yields an empty record with its type code.
RegValue clsEasyRegistry::ValueOf(const std::string& name, std::int32_t& valueType) {
    // Set first, so that every early return reports the string type.
    valueType = kRegTypeString;
    // At the root there is no key to reopen; the query below then fails on no handle.
    if (!mstrCurrentKey.empty() && !Reopen(winsys::KEY_QUERY_VALUE)) {
        return {};
    }
    DWORD type = 0;
    DWORD size = 0;
    LONG result = winsys::RegQueryValueExA(mlngKey, name.c_str(), nullptr, &type, nullptr, &size);
    Check(result);
    if (result != winsys::ERROR_SUCCESS) {
        return {};
    }
    std::vector<BYTE> data(size);
    if (size > 0) {
        DWORD filled = size;
        result =
            winsys::RegQueryValueExA(mlngKey, name.c_str(), nullptr, &type, data.data(), &filled);
        Check(result);
        if (result != winsys::ERROR_SUCCESS) {
            return {};
        }
        data.resize(filled);
    }
    valueType = TypeCodeOf(type);
    return RecordOf(type, data);
}

// REG_NONE stands both for a value stored with that type and for a missing value or a failed step.
winsys::DWORD clsEasyRegistry::StoredType(const std::string& name) {
    if (!mstrCurrentKey.empty() && !Reopen(winsys::KEY_QUERY_VALUE)) {
        return winsys::REG_NONE;
    }
    DWORD type = winsys::REG_NONE;
    const LONG result =
        winsys::RegQueryValueExA(mlngKey, name.c_str(), nullptr, &type, nullptr, nullptr);
    Check(result);
    return result == winsys::ERROR_SUCCESS ? type : winsys::REG_NONE;
}

// DWORD example: 26.0 becomes the bytes 1A 00 00 00. 26.5, -1 and 4294967296 are refused as
// mismatches, and so is a number passed for a string type.
void clsEasyRegistry::ValueOf(const std::string& name, std::int32_t valueType,
                              const RegWriteValue& value) {
    // Everything is checked and converted before the key is touched, so a refused value
    // writes nothing.
    std::vector<BYTE> data;
    DWORD type = winsys::REG_NONE;
    switch (valueType) {
        case kRegTypeString:
        case kRegTypeExpandString: {
            const auto* text = std::get_if<std::string>(&value);
            if (text == nullptr) {
                RaiseTypeMismatch();
            }
            data.assign(text->begin(), text->end());
            // The size passed for string data counts its terminating NUL.
            data.push_back(0);
            type = valueType == kRegTypeString ? winsys::REG_SZ : winsys::REG_EXPAND_SZ;
            break;
        }
        case kRegTypeBinary:
        case kRegTypeMultiString: {
            const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
            if (bytes == nullptr) {
                RaiseTypeMismatch();
            }
            // Binary and multi-string data are written exactly as given, so a multi-string's
            // separating and closing NULs must already be in the bytes.
            data = *bytes;
            type = valueType == kRegTypeBinary ? winsys::REG_BINARY : winsys::REG_MULTI_SZ;
            break;
        }
        case kRegTypeDword: {
            const auto* number = std::get_if<double>(&value);
            // The comparisons are false for NaN, so it is refused too.
            if (number == nullptr || !(*number >= 0 && *number <= 4294967295.0) ||
                std::floor(*number) != *number) {
                RaiseTypeMismatch();
            }
            auto whole = static_cast<DWORD>(*number);
            for (int i = 0; i < 4; ++i) {
                data.push_back(static_cast<BYTE>(whole >> (8 * i)));
            }
            type = winsys::REG_DWORD;
            break;
        }
        default:
            throw RaisedError(kRegErrNoSuchType,
                              "Type passed doesn't exist. Use STRING, DWORD or BINARY.",
                              kWriteSource);
    }
    if (!Reopen(winsys::KEY_SET_VALUE)) {
        return;
    }
    // An empty vector may have no buffer; a static byte gives the call a non-null pointer together
    // with a length of 0.
    static const BYTE kNoData = 0;
    Check(winsys::RegSetValueExA(mlngKey, name.c_str(), 0, type,
                                 data.empty() ? &kNoData : data.data(),
                                 static_cast<DWORD>(data.size())));
}

// At the root level, lists the six hive names in table order without calling the registry.
// Otherwise asks the key for its subkey count and for its longest name and class, sizes the
// buffers from those, and enumerates by index. Gives nullopt for a key without subkeys or after a
// failed step that did not throw.
std::optional<std::vector<std::string>> clsEasyRegistry::DirKey() {
    if (mstrCurrentKey.empty()) {
        std::vector<std::string> names;
        for (const RootKey& root : kRoots) {
            names.emplace_back(root.name);
        }
        return names;
    }
    if (!Reopen(winsys::KEY_QUERY_VALUE | winsys::KEY_ENUMERATE_SUB_KEYS)) {
        return std::nullopt;
    }
    std::vector<char> className(kListBuffer);
    DWORD classLength = kListBuffer;
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;
    DWORD maxClassLength = 0;
    LONG result = winsys::RegQueryInfoKeyA(mlngKey, className.data(), &classLength, nullptr,
                                           &subKeys, &maxSubKeyLength, &maxClassLength, nullptr,
                                           nullptr, nullptr, nullptr, nullptr);
    Check(result);
    if (result != winsys::ERROR_SUCCESS || subKeys == 0) {
        return std::nullopt;
    }
    // The + 1 leaves room for the terminating NUL, which the reported maximum length leaves out.
    std::vector<char> name(std::max(kListBuffer, maxSubKeyLength + 1));
    className.resize(std::max(kListBuffer, maxClassLength + 1));
    std::vector<std::string> names;
    for (DWORD index = 0; index < subKeys; ++index) {
        DWORD nameLength = 0;
        // A name that grew after the sizes were read gets doubled buffers, at most kGrowAttempts
        // times. After that the ERROR_MORE_DATA result goes to Check.
        for (int attempt = 0;; ++attempt) {
            nameLength = static_cast<DWORD>(name.size());
            classLength = static_cast<DWORD>(className.size());
            result = winsys::RegEnumKeyExA(mlngKey, index, name.data(), &nameLength, nullptr,
                                           className.data(), &classLength, nullptr);
            if (result != winsys::ERROR_MORE_DATA || attempt == kGrowAttempts) {
                break;
            }
            name.resize(name.size() * 2);
            className.resize(className.size() * 2);
        }
        Check(result);
        if (result != winsys::ERROR_SUCCESS) {
            break;  // e.g. a key another program deleted meanwhile: list what was there
        }
        // The min keeps the copy within the buffer even if the length reported is larger.
        names.emplace_back(name.data(), std::min<std::size_t>(nameLength, name.size()));
    }
    if (names.empty()) {
        return std::nullopt;
    }
    return names;
}

std::optional<std::vector<RegValueEntry>> clsEasyRegistry::DirValue() {
    // At the root level there is no key, so there are no values to list.
    if (mstrCurrentKey.empty()) {
        return std::nullopt;
    }
    if (!Reopen(winsys::KEY_QUERY_VALUE)) {
        return std::nullopt;
    }
    std::vector<char> className(kListBuffer);
    DWORD classLength = kListBuffer;
    DWORD values = 0;
    DWORD maxNameLength = 0;
    DWORD maxDataLength = 0;
    LONG result = winsys::RegQueryInfoKeyA(mlngKey, className.data(), &classLength, nullptr,
                                           nullptr, nullptr, nullptr, &values, &maxNameLength,
                                           &maxDataLength, nullptr, nullptr);
    Check(result);
    if (result != winsys::ERROR_SUCCESS || values == 0) {
        return std::nullopt;
    }
    // Sized from the key's longest name and data, so that no value is too long to list.
    std::vector<char> name(std::max(kListBuffer, maxNameLength + 1));
    std::vector<BYTE> data(std::max(kListBuffer, maxDataLength));
    const std::string separator = ThousandSeparator();
    std::vector<RegValueEntry> table;
    for (DWORD index = 0; index < values; ++index) {
        DWORD nameLength = 0;
        DWORD dataLength = 0;
        DWORD type = 0;
        for (int attempt = 0;; ++attempt) {
            nameLength = static_cast<DWORD>(name.size());
            dataLength = static_cast<DWORD>(data.size());
            result = winsys::RegEnumValueA(mlngKey, index, name.data(), &nameLength, nullptr, &type,
                                           data.data(), &dataLength);
            if (result != winsys::ERROR_MORE_DATA || attempt == kGrowAttempts) {
                break;
            }
            // The value grew since the key was asked for its sizes.
            name.resize(name.size() * 2);
            // After ERROR_MORE_DATA, dataLength holds the size the value needs, so the data buffer
            // grows to at least that size.
            data.resize(std::max<std::size_t>(data.size() * 2, dataLength));
        }
        Check(result);
        if (result != winsys::ERROR_SUCCESS) {
            break;
        }
        RegValueEntry entry;
        entry.name.assign(name.data(), std::min<std::size_t>(nameLength, name.size()));
        std::vector<BYTE> stored(data.begin(),
                                 data.begin() + std::min<std::size_t>(dataLength, data.size()));
        // Empty data leaves the type code and the display text at their defaults. A DWORD of 26
        // shows as "0000001A (0,000,000,026)".
        if (!stored.empty()) {
            if (type == winsys::REG_BINARY) {
                entry.typeCode = "1";
                entry.display = HexBytes(stored);
            } else if (type == winsys::REG_DWORD) {
                DWORD number = DwordOf(stored);
                entry.typeCode = "2";
                entry.display = Hex8(number) + " (" + GroupedTenDigits(number, separator) + ")";
            } else {
                // Only a terminating NUL is dropped: a value stored without one keeps its
                // last character, as ValueOf reads it.
                entry.typeCode = "0";
                entry.display = TextOf(stored);
            }
        }
        table.push_back(std::move(entry));
    }
    if (table.empty()) {
        return std::nullopt;
    }
    return table;
}

// Creates the named subkey, or opens it if it is already there, and closes the new handle at once;
// the current key stays where it was.
void clsEasyRegistry::MakeKey(const std::string& name) {
    if (!Reopen(winsys::KEY_CREATE_SUB_KEY)) {
        return;
    }
    HKEY created = 0;
    DWORD disposition = 0;
    LONG result =
        winsys::RegCreateKeyExA(mlngKey, name.c_str(), 0, "", winsys::REG_OPTION_NON_VOLATILE,
                                winsys::KEY_ALL_ACCESS, nullptr, &created, &disposition);
    Check(result);
    if (result == winsys::ERROR_SUCCESS && created != 0) {
        Check(winsys::RegCloseKey(created));
    }
}

// Reopens the current key with KEY_SET_VALUE before removing the named subkey below it; the
// current path does not change.
void clsEasyRegistry::DeleteKey(const std::string& name) {
    if (!Reopen(winsys::KEY_SET_VALUE)) {
        return;
    }
    Check(winsys::RegDeleteKeyA(mlngKey, name.c_str()));
}

void clsEasyRegistry::DeleteValue(const std::string& name) {
    if (!Reopen(winsys::KEY_SET_VALUE)) {
        return;
    }
    Check(winsys::RegDeleteValueA(mlngKey, name.c_str()));
}

// Also false when the version record cannot be read at all.
bool clsEasyRegistry::IsWindowsNT() {
    winsys::OSVERSIONINFOEXA info;
    return ReadOsVersionRecord(info) && info.dwPlatformId == winsys::VER_PLATFORM_WIN32_NT;
}

}  // namespace platform
