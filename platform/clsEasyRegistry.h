#pragma once
// The registry wrapper: every registry access of both programs goes through it.
//
// A caller moves through the registry like through a folder tree: `Cd` chooses the current
// key by path (absolute from "\", relative, ".." for the parent, "." for the key itself,
// "\" for the root above the six root keys), `ValueOf` reads and writes typed values of
// it, `DirKey`/`DirValue` list it, `MakeKey`/`DeleteKey`/`DeleteValue` change it.
//
// Every operation reopens the current key with exactly the access it needs and holds at
// most one key. Failed registry calls raise RaisedError (number 0x80040100, source
// "clsEasyRegistry[API Call]") unless SuppressErrors is set; LastError always holds the
// result of the last registry call. The wrapper's own errors 1-4 are raised whatever
// SuppressErrors says and leave LastError alone. An instance belongs to one owner.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "winsys/WinTypes.h"

namespace platform {

// The read record of ValueOf: element 0 text, element 1 bytes, element 2 number.
struct RegValue {
    std::string text;
    std::vector<std::uint8_t> bytes;
    double number = 0;
};

// The value passed for writing carries its kind. An integer (long long) is a kind of its
// own, which the wrapper refuses for every type code (own error 3).
using RegWriteValue = std::variant<std::string, std::vector<std::uint8_t>, double, long long>;

// One column of the DirValue table: row 0 name, row 1 display text, row 2 type code.
struct RegValueEntry {
    std::string name;
    std::string display;
    std::string typeCode;
};

// Value-type codes of ValueOf and DirValue.
constexpr std::int32_t kRegTypeString = 0;
constexpr std::int32_t kRegTypeBinary = 1;
constexpr std::int32_t kRegTypeDword = 2;
constexpr std::int32_t kRegTypeMultiString = 3;
// Written only: text that Windows expands (%NAME%) when it reads it (REG_EXPAND_SZ). A
// read gives such a value the code of text; StoredType tells the two apart.
constexpr std::int32_t kRegTypeExpandString = 4;

// Error numbers.
constexpr std::int32_t kRegErrApiCall = static_cast<std::int32_t>(0x80040100u);
constexpr std::int32_t kRegErrNoCurrentKey = static_cast<std::int32_t>(0x80040001u);
constexpr std::int32_t kRegErrInvalidRoot = static_cast<std::int32_t>(0x80040002u);
constexpr std::int32_t kRegErrTypeMismatch = static_cast<std::int32_t>(0x80040003u);
constexpr std::int32_t kRegErrNoSuchType = static_cast<std::int32_t>(0x80040004u);

class clsEasyRegistry {
public:
    clsEasyRegistry();
    ~clsEasyRegistry();
    clsEasyRegistry(const clsEasyRegistry&) = delete;
    clsEasyRegistry& operator=(const clsEasyRegistry&) = delete;

    const std::string& CurrentKey() const { return mstrCurrentKey; }
    std::int32_t LastError() const { return mlngLastError; }
    bool SuppressErrors() const { return mblnSuppressErrors; }
    void SuppressErrors(bool suppress) { mblnSuppressErrors = suppress; }

    void Cd(const std::string& path);

    // Read: sets valueType to 1 for REG_BINARY, 2 for REG_DWORD, 0 for every other type.
    RegValue ValueOf(const std::string& name, std::int32_t& valueType);
    RegValue ValueOf(const std::string& name);
    // Write with type code 0-4.
    void ValueOf(const std::string& name, std::int32_t valueType, const RegWriteValue& value);
    // The registry's own type of a value of the current key (REG_SZ, REG_EXPAND_SZ, ...);
    // REG_NONE, with LastError saying why, when the value cannot be read.
    winsys::DWORD StoredType(const std::string& name);

    // nullopt is the no-list result.
    std::optional<std::vector<std::string>> DirKey();
    std::optional<std::vector<RegValueEntry>> DirValue();

    void MakeKey(const std::string& name);
    void DeleteKey(const std::string& name);
    void DeleteValue(const std::string& name);

    bool IsWindowsNT();

private:
    // Runs the path grammar for `path` and leaves the key opened with `access`.
    void Resolve(std::string path, winsys::REGSAM access);
    void OpenAbsolute(const std::string& path, winsys::REGSAM access);
    void OpenRelative(const std::string& path, winsys::REGSAM access);
    // Opens the current key again with `access`; false when that failed (then no key is
    // held and LastError says why).
    bool Reopen(winsys::REGSAM access);
    void CloseHeld();
    // LastError = result; raises the API error for a non-zero result unless suppressed.
    void Check(winsys::LONG result);

    bool mblnSuppressErrors = false;
    std::string mstrCurrentKey;
    winsys::HKEY mlngKey = 0;
    std::int32_t mlngLastError = 0;
};

}  // namespace platform
