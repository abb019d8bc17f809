/*
 * Reads and writes registry values named by full key paths: SplitRoot turns the leading root name
 * into a predefined HKEY, and every call then goes through the current machine's Registry object.
 * Reads open the key through OpenKey, which closes it on every way out; ReadText and ReadDword are
 * built on ReadRaw and check the value's type and size before decoding its bytes. Writes take
 * ValueWrite records, which TextValue and DwordValue build, and WriteValues applies them in order
 * under the machine's mutex with owner mode switched on, then puts the previous mode back.
 */
#include "winsys/ServiceRegistry.h"

#include <cctype>
#include <mutex>

#include "winsys/Machine.h"
#include "winsys/Registry.h"

namespace winsys::service {

namespace {

// The predefined root of a full path and the rest.
bool SplitRoot(const std::string& keyPath, HKEY* root, std::string* rest) {
    struct Root {
        const char* name;
        HKEY key;
    };
    static const Root kRoots[] = {
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", HKEY_USERS},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},     {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}, {"HKEY_DYN_DATA", HKEY_DYN_DATA}};
    // With no backslash, find gives npos and the head is the whole path.
    std::string head = keyPath.substr(0, keyPath.find('\\'));
    for (const Root& r : kRoots) {
        // The match ignores case: each character of the head is uppercased and compared with the
        // uppercase root name. For example, "hkey_users\S-1" gives HKEY_USERS and the rest "S-1",
        // while a bare "HKEY_USERS" gives an empty rest. An unknown root returns false and leaves
        // both outputs untouched.
        if (head.size() == std::char_traits<char>::length(r.name)) {
            bool same = true;
            for (std::size_t i = 0; i < head.size() && same; ++i) {
                same = std::toupper(static_cast<unsigned char>(head[i])) == r.name[i];
            }
            if (same) {
                *root = r.key;
                *rest = head.size() < keyPath.size() ? keyPath.substr(head.size() + 1) : "";
                return true;
            }
        }
    }
    return false;
}

// An open key, closed on every path out.
class OpenKey {
public:
    // key_ stays 0 when the root is unknown or the open fails, and 0 is what Valid tests, so
    // callers see both cases alike.
    OpenKey(const std::string& keyPath, REGSAM sam) : reg_(CurrentMachine().Reg()) {
        HKEY root = 0;
        std::string rest;
        if (SplitRoot(keyPath, &root, &rest)) {
            if (reg_.OpenKeyEx(root, rest.c_str(), 0, sam, &key_) != ERROR_SUCCESS) {
                key_ = 0;
            }
        }
    }
    ~OpenKey() {
        if (key_ != 0) {
            reg_.CloseKey(key_);
        }
    }
    // Copying is deleted so that the destructor closes each key exactly once.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    bool Valid() const { return key_ != 0; }
    HKEY Get() const { return key_; }
    Registry& Reg() { return reg_; }

private:
    Registry& reg_;
    HKEY key_ = 0;
};

}  // namespace

std::optional<RawValue> ReadRaw(const std::string& keyPath, const std::string& name) {
    OpenKey key(keyPath, KEY_QUERY_VALUE);
    if (!key.Valid()) {
        return std::nullopt;
    }
    // The first query passes no buffer and learns only the value's type and byte size.
    DWORD type = 0;
    DWORD size = 0;
    if (key.Reg().QueryValueEx(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    RawValue value;
    value.type = type;
    value.bytes.resize(size);
    // A zero-length value skips the second query and comes back with empty bytes.
    if (size > 0 && key.Reg().QueryValueEx(key.Get(), name.c_str(), nullptr, &type,
                                           reinterpret_cast<BYTE*>(value.bytes.data()),
                                           &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The bytes are trimmed to the size that the second query reports, which can be smaller than
    // the first answer.
    value.bytes.resize(size);
    return value;
}

std::optional<std::string> ReadText(const std::string& keyPath, const std::string& name) {
    auto raw = ReadRaw(keyPath, name);
    // The bytes are kept as they are. A REG_MULTI_SZ value keeps its inner NULs and loses only the
    // last one, so "a\0b\0\0" becomes "a\0b\0".
    if (!raw || (raw->type != REG_SZ && raw->type != REG_EXPAND_SZ && raw->type != REG_MULTI_SZ)) {
        return std::nullopt;
    }
    std::string text = raw->bytes;
    if (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

std::optional<DWORD> ReadDword(const std::string& keyPath, const std::string& name) {
    auto raw = ReadRaw(keyPath, name);
    if (!raw || raw->type != REG_DWORD || raw->bytes.size() != 4) {
        return std::nullopt;
    }
    DWORD value = 0;
    // The bytes are read from last to first as little-endian, so 78 56 34 12 gives 0x12345678. Any
    // other size is refused.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(raw->bytes[static_cast<size_t>(i)]);
    }
    return value;
}

bool KeyExists(const std::string& keyPath) {
    // A key that exists but refuses query access also reports false.
    OpenKey key(keyPath, KEY_QUERY_VALUE);
    return key.Valid();
}

std::vector<std::string> SubKeys(const std::string& keyPath) {
    std::vector<std::string> names;
    OpenKey key(keyPath, KEY_ENUMERATE_SUB_KEYS);
    if (!key.Valid()) {
        return names;
    }
    for (DWORD index = 0;; ++index) {
        char name[1024];
        // The length is reset on every pass because each call overwrites it with the length of the
        // name it returned.
        DWORD length = sizeof name;
        if (key.Reg().EnumKeyEx(key.Get(), index, name, &length, nullptr, nullptr, nullptr,
                                nullptr) != ERROR_SUCCESS) {
            // Any result other than success ends the list, whether it is the end of the subkeys or
            // an error.
            break;
        }
        names.emplace_back(name, length);
    }
    return names;
}

ValueWrite TextValue(const std::string& name, const std::string& text) {
    // The NUL is counted in the stored size; ReadText removes it again.
    return {name, REG_SZ, text + std::string(1, '\0')};
}

ValueWrite DwordValue(const std::string& name, DWORD value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Byte i holds bits 8i to 8i+7, the reverse of ReadDword: 0x12345678 is stored as 78 56 34
        // 12.
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return {name, REG_DWORD, bytes};
}

bool WriteValues(const std::string& keyPath, const std::vector<ValueWrite>& values) {
    HKEY root = 0;
    std::string rest;
    // An unknown root fails here, before the lock is taken or the owner mode changes.
    if (!SplitRoot(keyPath, &root, &rest)) {
        return false;
    }
    Machine& machine = CurrentMachine();
    Registry& reg = machine.Reg();
    // The service writes as the machine's owner; no other thread of this process may
    // write through the registry object meanwhile.
    std::lock_guard<std::recursive_mutex> guard(machine.Mutex());
    // The earlier mode is kept and restored at the end, so a nested call under the recursive mutex
    // leaves the caller's mode as it was.
    const bool wasOwner = reg.SetOwnerMode(true);
    HKEY key = 0;
    bool ok = reg.CreateKeyEx(root, rest.c_str(), 0, "", REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                              nullptr, &key, nullptr) == ERROR_SUCCESS;
    // The loop stops at the first refused value; values written before it stay written.
    for (std::size_t i = 0; ok && i < values.size(); ++i) {
        const ValueWrite& value = values[i];
        ok = reg.SetValueEx(key, value.name.c_str(), 0, value.type,
                            reinterpret_cast<const BYTE*>(value.bytes.data()),
                            static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
    }
    // key is still 0 when CreateKeyEx failed, so only a key that was opened is closed.
    if (key != 0) {
        reg.CloseKey(key);
    }
    reg.SetOwnerMode(wasOwner);
    return ok;
}

bool WriteText(const std::string& keyPath, const std::string& name, const std::string& text) {
    return WriteValues(keyPath, {TextValue(name, text)});
}

}  // namespace winsys::service
