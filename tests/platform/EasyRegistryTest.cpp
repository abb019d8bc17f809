/*
 * Checks clsEasyRegistry, a wrapper that holds at most one open key. Covered are the Cd path
 * grammar, reading and writing values with their type codes, the numbers and texts of its own and
 * API errors, key creation and deletion, and which handle it holds or releases. SetUp seeds the
 * test key with a Name value and a Child subkey, then records the open-handle count so Held counts
 * only the wrapper's handles. With SuppressErrors(true) a failed API call only sets LastError;
 * otherwise it also raises a RaisedError, so most tables run both ways. Registry contents are
 * seeded and inspected through the registry calls, not through the wrapper.
 */
#include "platform/clsEasyRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>

#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "tests/platform/CoreTestHelpers.h"

namespace {

using namespace std::string_view_literals;
using core_test::B;
using core_test::Bytes;
using core_test::KeyExists;
using core_test::PutKey;
using core_test::PutValue;
using core_test::Raised;
using platform::clsEasyRegistry;
using platform::RegValue;
using winsys::HKEY_LOCAL_MACHINE;

// A sentinel for ExpectLastError: any nonzero LastError passes. It is used where the cases do not
// pin the exact API code.
constexpr winsys::LONG kAnyFailure = -1;
constexpr const char* kTestKey = "SOFTWARE\\WendaroTest";
constexpr const char* kTestPath = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\WendaroTest";
// SetUp never creates this key, so Cd to it leaves the wrapper naming a key it does not hold.
constexpr const char* kMissingPath = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\WendaroTest\\Missing";

void ExpectLastError(winsys::LONG actual, winsys::LONG expected) {
    if (expected == kAnyFailure) {
        EXPECT_NE(actual, 0);
    } else {
        EXPECT_EQ(actual, expected);
    }
}

class EasyRegistryTest : public testing::Test {
protected:
    // Seeds the state every test starts from. The handle count is taken after seeding, so Held
    // starts at zero.
    void SetUp() override {
        PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Name", winsys::REG_SZ, B("abc\0"sv));
        PutKey(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\Child");
        baseline_ = m->Reg().OpenHandleCount();
    }

    // Handles the wrappers of this test hold right now.
    std::size_t Held() { return m->Reg().OpenHandleCount() - baseline_; }

    testing_support::TestMachine m{"xp"};
    // The open-handle count right after seeding, which Held subtracts.
    std::size_t baseline_ = 0;
};

// ---- Path grammar -------------------------------------------------------------------

enum class Raises { Nothing, NoCurrentKey, InvalidRoot, ApiError };

struct CdCase {
    const char* label;
    std::vector<std::string> before;  // Cd steps first, errors suppressed
    const char* path;
    bool suppress;
    std::string key;  // CurrentKey afterwards
    // The expected LastError after the step, or kAnyFailure.
    winsys::LONG lastError;
    Raises raises;
    // Whether the wrapper should hold an open handle after the step.
    bool held;
};

// What the raised error must carry; API errors are described by their result code.
void ExpectRaised(const platform::RaisedError& error, Raises raises, winsys::LONG lastError) {
    // Own errors carry fixed numbers, fixed texts and the plain source. API errors carry the
    // API-call number and source, with a text chosen by result code: not found has its own text,
    // and every other code used here gets the generic one.
    switch (raises) {
        case Raises::NoCurrentKey:
            EXPECT_EQ(error.Number(), platform::kRegErrNoCurrentKey);
            EXPECT_EQ(error.Description(), "No current Key.");
            EXPECT_EQ(error.Source(), "clsEasyRegistry");
            break;
        case Raises::InvalidRoot:
            EXPECT_EQ(error.Number(), platform::kRegErrInvalidRoot);
            EXPECT_EQ(error.Description(), "Invalid Key root.");
            EXPECT_EQ(error.Source(), "clsEasyRegistry");
            break;
        case Raises::ApiError:
            EXPECT_EQ(error.Number(), platform::kRegErrApiCall);
            EXPECT_EQ(error.Description(), lastError == winsys::ERROR_FILE_NOT_FOUND
                                               ? "Key/Value does not exist."
                                               : "Undefined key error code!");
            EXPECT_EQ(error.Source(), "clsEasyRegistry[API Call]");
            break;
        case Raises::Nothing:
            ADD_FAILURE() << "unexpected error " << error.Description();
            break;
    }
}

TEST_F(EasyRegistryTest, PathGrammar) {
    const std::string hklm = "\\HKEY_LOCAL_MACHINE";
    const std::string software = hklm + "\\SOFTWARE";
    // Expected CurrentKey texts are upper case with no trailing backslash, whatever case and
    // ending the path used.
    const std::string test = software + "\\WENDAROTEST";
    const std::string missing = test + "\\MISSING";
    constexpr winsys::LONG kNotFound = winsys::ERROR_FILE_NOT_FOUND;
    constexpr winsys::LONG kBadHandle = winsys::ERROR_INVALID_HANDLE;
    using enum Raises;
    // clang-format off
    const CdCase cases[] = {
        {"lower case with a trailing backslash",
            {}, "\\hkey_local_machine\\software\\", true, software, 0, Nothing, true},
        {"blanks around the path", {}, "  \\HKEY_USERS  ", true, "\\HKEY_USERS", 0, Nothing, true},
        {".. at a root key goes to the root", {"\\HKEY_USERS"}, "..", true, "", 0, Nothing, false},
        {".. one level up", {kTestPath}, "..", true, software, 0, Nothing, true},
        {".. at the root raises even when suppressed", {}, "..", true, "", 0, NoCurrentKey, false},
        {"a relative name at the root is a root name",
            {}, "Software", true, "", 0, InvalidRoot, false},
        {"an unknown root leaves the object as it was",
            {software}, "\\HKEY_NOWHERE\\X", true, software, 0, InvalidRoot, true},
        {"relative below the held key",
            {software}, "WendaroTest\\Child", true, test + "\\CHILD", 0, Nothing, true},
        {"relative with a trailing backslash",
            {software}, "wendarotest\\", true, test, 0, Nothing, true},
        {"a missing key is named but not held",
            {kTestPath}, "Missing", true, missing, kNotFound, Nothing, false},
        {"..\\ and a name is an ordinary relative path",
            {kTestPath}, "..\\Child", true, test + "\\..\\CHILD", kAnyFailure, Nothing, false},
        {"relative while no key is held",
            {kMissingPath}, "Child", true, missing + "\\CHILD", kBadHandle, Nothing, false},
        {".. while no key is held goes to the parent of the requested path",
            {kMissingPath}, "..", true, test, 0, Nothing, true},
        {". reopens the held key", {software}, ".", true, software, 0, Nothing, true},
        {". while no key is held reports the failed reopen",
            {kMissingPath}, ".", true, missing, kBadHandle, Nothing, false},
        {"\\ alone goes to the root", {software}, "\\", true, "", 0, Nothing, false},
        {"an own error leaves LastError alone",
            {kMissingPath}, "\\HKEY_NOWHERE", true, missing, kNotFound, InvalidRoot, false},
        {"an absolute path leaves the not-held state",
            {kMissingPath}, "\\HKEY_CURRENT_USER", true, "\\HKEY_CURRENT_USER", 0, Nothing, true},
        {"HKEY_CLASSES_ROOT is a root",
            {}, "\\HKEY_CLASSES_ROOT", true, "\\HKEY_CLASSES_ROOT", 0, Nothing, true},
        {"HKEY_CURRENT_CONFIG is a root",
            {}, "\\HKEY_CURRENT_CONFIG", true, "\\HKEY_CURRENT_CONFIG", 0, Nothing, true},
        {"HKEY_DYN_DATA is a root name but absent on NT",
            {}, "\\HKEY_DYN_DATA", true, "\\HKEY_DYN_DATA", kAnyFailure, Nothing, false},
        {"without suppression a missing key raises the API error",
            {software}, "Missing", false, software + "\\MISSING", kNotFound, ApiError, false},
        {"without suppression an invalid handle raises the undefined code",
            {kMissingPath}, ".", false, missing, kBadHandle, ApiError, false},
    };
    // clang-format on
    for (const CdCase& c : cases) {
        // A name that fails to open is still recorded as CurrentKey but holds no handle. Relative
        // steps from there then fail with ERROR_INVALID_HANDLE until an absolute path, .. or the
        // root is used. ".." at the root and a bad root name raise even when errors are
        // suppressed, and leave LastError as it was.
        SCOPED_TRACE(c.label);
        {
            // The wrapper lives only in this block, so the check after it proves the destructor
            // released whatever was held.
            clsEasyRegistry reg;
            reg.SuppressErrors(true);
            for (const std::string& step : c.before) {
                reg.Cd(step);
            }
            // Suppression is set only after the setup steps, so those steps never raise and only
            // the step under test can.
            reg.SuppressErrors(c.suppress);
            auto error = Raised([&] { reg.Cd(c.path); });
            // An error in a case expecting Nothing reaches the Nothing branch of ExpectRaised and
            // fails there.
            if (error) {
                ExpectRaised(*error, c.raises, c.lastError);
            } else {
                EXPECT_EQ(c.raises, Nothing) << "no error was raised";
            }
            // CurrentKey names the requested path even when opening it failed.
            EXPECT_EQ(reg.CurrentKey(), c.key);
            ExpectLastError(reg.LastError(), c.lastError);
            EXPECT_EQ(Held(), c.held ? 1u : 0u);
        }
        EXPECT_EQ(Held(), 0u) << "the destructor releases the held key";
    }
}

// ---- Value conversions: reading ----------------------------------------------------------

struct ReadCase {
    const char* label;
    winsys::DWORD type;
    Bytes stored;
    std::string text;
    Bytes bytes;
    double number;
    // The code ValueOf reports through its out-parameter: 0 for text, 1 for binary, 2 for DWORD.
    std::int32_t valueType;
};

TEST_F(EasyRegistryTest, ReadRecordPerRegistryType) {
    // A text read drops only one final NUL: a NUL inside stays, a multi-string keeps its
    // separators, and a value stored without a NUL reads the same. A DWORD reads as 8 hex digits
    // in big-endian order and as its number, so bytes 04 03 02 01 give 01020304 and 16909060.
    // Zero-length values read empty but keep their type code, and REG_NONE reads as text.
    const ReadCase cases[] = {
        {"REG_SZ", winsys::REG_SZ, B("abc\0"sv), "abc", B("abc"), 0, 0},
        {"REG_SZ stored without its NUL", winsys::REG_SZ, B("abc"), "abc", B("abc"), 0, 0},
        {"REG_SZ with a NUL inside", winsys::REG_SZ, B("a\0b\0"sv), std::string("a\0b", 3),
         B("a\0b"sv), 0, 0},
        {"REG_EXPAND_SZ", winsys::REG_EXPAND_SZ, B("%SystemRoot%\\x\0"sv), "%SystemRoot%\\x",
         B("%SystemRoot%\\x"), 0, 0},
        {"REG_MULTI_SZ", winsys::REG_MULTI_SZ, B("a\0b\0\0"sv), std::string("a\0b\0", 4),
         B("a\0b\0"sv), 0, 0},
        {"REG_DWORD 26", winsys::REG_DWORD, Bytes{0x1A, 0, 0, 0}, "0000001A", Bytes{0x1A, 0, 0, 0},
         26, 2},
        {"REG_DWORD largest", winsys::REG_DWORD, Bytes{0xFF, 0xFF, 0xFF, 0xFF}, "FFFFFFFF",
         Bytes{0xFF, 0xFF, 0xFF, 0xFF}, 4294967295.0, 2},
        {"REG_DWORD byte order", winsys::REG_DWORD, Bytes{0x04, 0x03, 0x02, 0x01}, "01020304",
         Bytes{0x04, 0x03, 0x02, 0x01}, 16909060, 2},
        {"REG_BINARY", winsys::REG_BINARY, Bytes{0x00, 0x0F, 0xA0}, "0 F A0",
         Bytes{0x00, 0x0F, 0xA0}, 0, 1},
        {"REG_NONE reads as text", winsys::REG_NONE, B("x\0"sv), "x", B("x"), 0, 0},
        {"zero-length REG_BINARY", winsys::REG_BINARY, Bytes{}, "", Bytes{}, 0, 1},
        {"zero-length REG_SZ", winsys::REG_SZ, Bytes{}, "", Bytes{}, 0, 0},
        {"zero-length REG_DWORD", winsys::REG_DWORD, Bytes{}, "", Bytes{}, 0, 2},
        {"cp1252 text stays as it is", winsys::REG_SZ, B("Gr\xFC\xDF\0"sv), "Gr\xFC\xDF",
         B("Gr\xFC\xDF"), 0, 0},
    };
    int index = 0;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case writes a value under a fresh name (V0, V1, ...), so no case can read another's
        // data.
        std::string name = "V" + std::to_string(index++);
        PutValue(HKEY_LOCAL_MACHINE, kTestKey, name, c.type, c.stored);
        clsEasyRegistry reg;
        reg.SuppressErrors(true);
        reg.Cd(kTestPath);
        // 99 matches no type code, so a ValueOf that leaves its out-parameter unset fails the
        // check.
        std::int32_t valueType = 99;
        RegValue record = reg.ValueOf(name, valueType);
        EXPECT_EQ(reg.LastError(), 0);
        EXPECT_EQ(record.text, c.text);
        EXPECT_EQ(record.bytes, c.bytes);
        EXPECT_DOUBLE_EQ(record.number, c.number);
        EXPECT_EQ(valueType, c.valueType);
    }
}

TEST_F(EasyRegistryTest, DefaultValueIsTheEmptyName) {
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "", winsys::REG_SZ, B("C:\\x.exe\0"sv));
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kTestPath);
    // The empty name addresses the key's default value.
    EXPECT_EQ(reg.ValueOf("").text, "C:\\x.exe");
    EXPECT_EQ(reg.LastError(), 0);
}

TEST_F(EasyRegistryTest, MissingValueReadsAsTheEmptyRecordWithLastError2) {
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kTestPath);
    std::int32_t valueType = 99;
    RegValue record = reg.ValueOf("Nothing", valueType);
    EXPECT_EQ(reg.LastError(), winsys::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(record.text, "");
    EXPECT_TRUE(record.bytes.empty());
    EXPECT_EQ(record.number, 0);
    // A missing value also resets the out-parameter to 0, overwriting the 99.
    EXPECT_EQ(valueType, 0);

    // In raising mode the same miss becomes the API-call error with the not-found text.
    reg.SuppressErrors(false);
    auto error = Raised([&] { reg.ValueOf("Nothing"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), platform::kRegErrApiCall);
    EXPECT_EQ(error->Description(), "Key/Value does not exist.");
}

TEST_F(EasyRegistryTest, ReadBelowAMissingKeyGivesTheEmptyRecord) {
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kMissingPath);
    EXPECT_EQ(reg.CurrentKey(), "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\WENDAROTEST\\MISSING");
    EXPECT_NE(reg.LastError(), 0);
    // A value of that name exists one level up: it must not be read instead.
    RegValue record = reg.ValueOf("Name");
    // The failed reopen decides the result rather than the parent's value: LastError is nonzero
    // and the record is empty.
    EXPECT_NE(reg.LastError(), 0);
    EXPECT_EQ(record.text, "");
    EXPECT_TRUE(record.bytes.empty());
    EXPECT_EQ(record.number, 0);
}

TEST_F(EasyRegistryTest, ReadAtTheRootFails) {
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    // A fresh wrapper sits at the root and holds no key, so a read cannot succeed.
    RegValue record = reg.ValueOf("Name");
    EXPECT_NE(reg.LastError(), 0);
    EXPECT_EQ(record.text, "");
}

// A read gives every kind of text the code of text; StoredType tells them apart.
TEST_F(EasyRegistryTest, StoredTypeIsTheRegistrysOwn) {
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Expand", winsys::REG_EXPAND_SZ, B("%A%\0"sv));
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kTestPath);
    std::int32_t code = -1;
    EXPECT_EQ(reg.ValueOf("Expand", code).text, "%A%");
    // ValueOf folds REG_EXPAND_SZ into kRegTypeString. StoredType keeps the distinction.
    EXPECT_EQ(code, platform::kRegTypeString);
    EXPECT_EQ(reg.StoredType("Expand"), winsys::REG_EXPAND_SZ);
    EXPECT_EQ(reg.LastError(), 0);
    EXPECT_EQ(reg.StoredType("Name"), winsys::REG_SZ);
    // A missing value reports REG_NONE and sets not found. A value read while no key is held also
    // reports REG_NONE.
    EXPECT_EQ(reg.StoredType("Nothing"), winsys::REG_NONE);
    EXPECT_EQ(reg.LastError(), winsys::ERROR_FILE_NOT_FOUND);
    reg.Cd(kMissingPath);
    EXPECT_EQ(reg.StoredType("Name"), winsys::REG_NONE);
    EXPECT_NE(reg.LastError(), 0);
}

// ---- Value conversions: writing ----------------------------------------------------------

struct WriteCase {
    const char* label;
    std::int32_t code;
    platform::RegWriteValue value;
    std::int32_t raised;  // 0: written
    // The registry type the write must store; it is ignored when the case is refused.
    winsys::DWORD type;
    Bytes data;
};

TEST_F(EasyRegistryTest, WriteConvertsOrRefusesBeforeTouchingTheKey) {
    using platform::kRegErrNoSuchType;
    using platform::kRegErrTypeMismatch;
    // Codes map as follows: 0 to REG_SZ with a NUL added, 1 to REG_BINARY, 2 to a little-endian
    // REG_DWORD, 3 to REG_MULTI_SZ from unchanged bytes, and 4 to REG_EXPAND_SZ. A DWORD accepts
    // only a double holding a whole number from 0 to 4294967295, so 1.5, -1, 4294967296, NaN and a
    // long long 7 raise the mismatch error. So does any value whose kind does not fit its code.
    // Codes outside 0..4 raise the no-such-type error.
    const WriteCase cases[] = {
        {"text", 0, std::string("abc"), 0, winsys::REG_SZ, B("abc\0"sv)},
        {"empty text", 0, std::string(), 0, winsys::REG_SZ, B("\0"sv)},
        {"bytes", 1, Bytes{0x00, 0x0F, 0xA0}, 0, winsys::REG_BINARY, Bytes{0x00, 0x0F, 0xA0}},
        {"no bytes", 1, Bytes{}, 0, winsys::REG_BINARY, Bytes{}},
        {"number 26", 2, 26.0, 0, winsys::REG_DWORD, Bytes{0x1A, 0, 0, 0}},
        {"number 0", 2, 0.0, 0, winsys::REG_DWORD, Bytes{0, 0, 0, 0}},
        {"largest number", 2, 4294967295.0, 0, winsys::REG_DWORD, Bytes{0xFF, 0xFF, 0xFF, 0xFF}},
        {"multi-string bytes unchanged", 3, B("a\0b\0\0"sv), 0, winsys::REG_MULTI_SZ,
         B("a\0b\0\0"sv)},
        {"expandable text", 4, std::string("%TEMP%\\a"), 0, winsys::REG_EXPAND_SZ,
         B("%TEMP%\\a\0"sv)},
        {"fraction", 2, 1.5, kRegErrTypeMismatch, 0, {}},
        {"negative", 2, -1.0, kRegErrTypeMismatch, 0, {}},
        {"one above the largest", 2, 4294967296.0, kRegErrTypeMismatch, 0, {}},
        {"integer-typed number", 2, 7LL, kRegErrTypeMismatch, 0, {}},
        {"not a number", 2, std::nan(""), kRegErrTypeMismatch, 0, {}},
        {"text given as number", 2, std::string("7"), kRegErrTypeMismatch, 0, {}},
        {"number given as text", 0, 5.0, kRegErrTypeMismatch, 0, {}},
        {"bytes given as text", 0, Bytes{0x41}, kRegErrTypeMismatch, 0, {}},
        {"text given as bytes", 1, std::string("x"), kRegErrTypeMismatch, 0, {}},
        {"text given as multi-string", 3, std::string("a"), kRegErrTypeMismatch, 0, {}},
        {"bytes given as expandable text", 4, Bytes{0x41}, kRegErrTypeMismatch, 0, {}},
        {"type code 5", 5, std::string("x"), kRegErrNoSuchType, 0, {}},
        {"type code -1", -1, 1.0, kRegErrNoSuchType, 0, {}},
    };
    int index = 0;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string name = "W" + std::to_string(index++);
        clsEasyRegistry reg;
        reg.SuppressErrors(true);
        reg.Cd(kTestPath);
        reg.ValueOf("Nothing");  // LastError 2, to see that own errors leave it alone
        // These type errors raise even though errors are suppressed. They come before any registry
        // call, so LastError keeps the not-found code set just before.
        auto error = Raised([&] { reg.ValueOf(name, c.code, c.value); });
        // Read straight from the registry, bypassing the wrapper under test.
        auto stored = testing_support::ReadStored(HKEY_LOCAL_MACHINE, kTestKey, name);
        if (c.raised == 0) {
            EXPECT_FALSE(error.has_value());
            EXPECT_EQ(reg.LastError(), 0);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->type, c.type);
            EXPECT_EQ(B(stored->bytes), c.data);
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->Number(), c.raised);
            EXPECT_EQ(error->Source(), "clsEasyRegistry [Let ValueOf]");
            EXPECT_EQ(error->Description(),
                      c.raised == kRegErrTypeMismatch
                          ? "Type passed doesn't match Value passed."
                          : "Type passed doesn't exist. Use STRING, DWORD or BINARY.");
            // LastError still holding not found shows that no registry call ran.
            EXPECT_EQ(reg.LastError(), winsys::ERROR_FILE_NOT_FOUND);
            EXPECT_FALSE(stored.has_value()) << "nothing may be written";
        }
    }
}

TEST_F(EasyRegistryTest, WrittenValuesReadBack) {
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kTestPath);
    // Writes go through the held key. Count is new, and Name replaces the value seeded in SetUp.
    reg.ValueOf("Count", platform::kRegTypeDword, 26.0);
    reg.ValueOf("Name", platform::kRegTypeString, std::string("replaced"));
    std::int32_t type = -1;
    // Reading back returns the written number with the DWORD code, and the replacement text with
    // the text code.
    EXPECT_EQ(reg.ValueOf("Count", type).number, 26);
    EXPECT_EQ(type, platform::kRegTypeDword);
    EXPECT_EQ(reg.ValueOf("Name", type).text, "replaced");
    EXPECT_EQ(type, platform::kRegTypeString);
}

// ---- API errors -----------------------------------------------------------------------------

struct ApiErrorCase {
    const char* label;
    std::function<void(clsEasyRegistry&)> action;  // runs at kTestPath
    winsys::LONG lastError;
    const char* description;
};

TEST_F(EasyRegistryTest, FailedCallsRaiseTheirDescriptionUnlessSuppressed) {
    const std::string longName(16384, 'n');  // one more than a value name may have
    const ApiErrorCase cases[] = {
        {"missing key", [](clsEasyRegistry& r) { r.Cd("Missing"); }, winsys::ERROR_FILE_NOT_FOUND,
         "Key/Value does not exist."},
        {"missing value", [](clsEasyRegistry& r) { r.DeleteValue("Nothing"); },
         winsys::ERROR_FILE_NOT_FOUND, "Key/Value does not exist."},
        {"value name too long",
         [&](clsEasyRegistry& r) { r.ValueOf(longName, 0, std::string("x")); },
         winsys::ERROR_INVALID_PARAMETER, "Invalid Parameter."},
        {"key deleted meanwhile",
         [](clsEasyRegistry& r) {
             // The wrapper holds Child while another handle deletes it. The next read through the
             // wrapper's handle then gets ERROR_KEY_DELETED.
             r.Cd("Child");
             winsys::HKEY parent = 0;
             ASSERT_EQ(winsys::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kTestKey, 0,
                                             winsys::KEY_ALL_ACCESS, &parent),
                       0);
             ASSERT_EQ(winsys::RegDeleteKeyA(parent, "Child"), 0);
             winsys::RegCloseKey(parent);
             r.ValueOf("Name");
         },
         winsys::ERROR_KEY_DELETED, "Undefined key error code!"},
        {"empty level in a relative path", [](clsEasyRegistry& r) { r.Cd("Child\\\\X"); },
         winsys::ERROR_BAD_PATHNAME, "Undefined key error code!"},
    };
    // Each case runs suppressed and then raising. Child is recreated on every pass because one
    // case deletes it. An empty level in a relative path fails with ERROR_BAD_PATHNAME, and codes
    // without their own text, such as that one and ERROR_KEY_DELETED, get the generic text.
    for (const ApiErrorCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool suppress : {true, false}) {
            PutKey(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\Child");
            clsEasyRegistry reg;
            reg.SuppressErrors(true);
            reg.Cd(kTestPath);
            reg.SuppressErrors(suppress);
            auto error = Raised([&] { c.action(reg); });
            // LastError is set in both modes; suppression only decides whether the error is also
            // raised.
            EXPECT_EQ(reg.LastError(), c.lastError);
            if (suppress) {
                EXPECT_FALSE(error.has_value());
                continue;
            }
            ASSERT_TRUE(error.has_value());
            // Every API-call error here carries this one number, whatever the result code.
            EXPECT_EQ(error->Number(), -2147221248);
            EXPECT_EQ(error->Description(), c.description);
            EXPECT_EQ(error->Source(), "clsEasyRegistry[API Call]");
        }
    }
}

// ---- Keys: creation and deletion ---------------------------------------------------------

TEST_F(EasyRegistryTest, MakeKeyCreatesEveryLevelAndStaysPut) {
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kTestPath);
    // One call creates all three missing levels. The wrapper keeps its CurrentKey and the handle
    // it already held.
    reg.MakeKey("One\\Two\\Three");
    EXPECT_EQ(reg.LastError(), 0);
    EXPECT_EQ(reg.CurrentKey(), "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\WENDAROTEST");
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\One\\Two\\Three"));
    EXPECT_EQ(Held(), 1u) << "the created key's handle is closed at once";

    reg.MakeKey("Child");  // exists: simply opened
    EXPECT_EQ(reg.LastError(), 0);
    EXPECT_EQ(Held(), 1u);
}

TEST_F(EasyRegistryTest, DeleteValueRemovesOnlyThatValue) {
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Other", winsys::REG_SZ, B("x\0"sv));
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kTestPath);
    reg.DeleteValue("Name");
    EXPECT_EQ(reg.LastError(), 0);
    EXPECT_FALSE(testing_support::ReadStored(HKEY_LOCAL_MACHINE, kTestKey, "Name").has_value());
    EXPECT_TRUE(testing_support::ReadStored(HKEY_LOCAL_MACHINE, kTestKey, "Other").has_value());
    // A second delete of the same name finds nothing and sets not found.
    reg.DeleteValue("Name");
    EXPECT_EQ(reg.LastError(), winsys::ERROR_FILE_NOT_FOUND);
}

// ---- The state "at a key, not held" ------------------------------------------------------

struct NotHeldCase {
    const char* label;
    std::function<void(clsEasyRegistry&)> action;
};

TEST_F(EasyRegistryTest, EveryOperationFailsWhileNoKeyIsHeld) {
    // After Cd to a missing key, every operation fails with ERROR_INVALID_HANDLE and stops, so
    // nothing is read, written, created or deleted and no handle is left open.
    const NotHeldCase cases[] = {
        {"read",
         [](clsEasyRegistry& r) {
             RegValue v = r.ValueOf("Name");
             EXPECT_EQ(v.text, "");
             EXPECT_TRUE(v.bytes.empty());
         }},
        {"write", [](clsEasyRegistry& r) { r.ValueOf("New", 0, std::string("x")); }},
        {"DirKey", [](clsEasyRegistry& r) { EXPECT_FALSE(r.DirKey().has_value()); }},
        {"DirValue", [](clsEasyRegistry& r) { EXPECT_FALSE(r.DirValue().has_value()); }},
        {"MakeKey", [](clsEasyRegistry& r) { r.MakeKey("New"); }},
        {"DeleteKey", [](clsEasyRegistry& r) { r.DeleteKey("Child"); }},
        {"DeleteValue", [](clsEasyRegistry& r) { r.DeleteValue("Name"); }},
    };
    for (const NotHeldCase& c : cases) {
        SCOPED_TRACE(c.label);
        clsEasyRegistry reg;
        reg.SuppressErrors(true);
        reg.Cd(kMissingPath);
        c.action(reg);
        EXPECT_EQ(reg.LastError(), winsys::ERROR_INVALID_HANDLE);
        EXPECT_EQ(Held(), 0u);
    }
    // Nothing reached the registry.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\Missing"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\Child"));
    EXPECT_TRUE(testing_support::ReadStored(HKEY_LOCAL_MACHINE, kTestKey, "Name").has_value());
}

TEST_F(EasyRegistryTest, WithoutSuppressionAFailedReopenStopsTheOperation) {
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kMissingPath);
    reg.SuppressErrors(false);
    // In raising mode the failed reopen raises the API-call error before MakeKey creates anything.
    // LastError still records the invalid handle.
    auto error = Raised([&] { reg.MakeKey("New"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), platform::kRegErrApiCall);
    EXPECT_EQ(error->Source(), "clsEasyRegistry[API Call]");
    EXPECT_EQ(reg.LastError(), winsys::ERROR_INVALID_HANDLE);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\Missing"));
}

// ---- Handle ownership ---------------------------------------------------------------------

TEST_F(EasyRegistryTest, HoldsAtMostOneHandleAndReleasesIt) {
    {
        clsEasyRegistry reg;
        reg.SuppressErrors(true);
        // Each step must leave exactly one handle open, so an operation that reopens the key must
        // close the handle it replaces. LastError is checked too, so a step that failed silently
        // cannot pass.
        const std::function<void()> steps[] = {
            [&] { reg.Cd(kTestPath); },
            [&] { reg.ValueOf("Name"); },
            [&] { reg.ValueOf("Set", 0, std::string("x")); },
            [&] { reg.DirKey(); },
            [&] { reg.DirValue(); },
            [&] { reg.MakeKey("A\\B"); },
            [&] { reg.DeleteKey("A\\B"); },
            [&] { reg.DeleteValue("Set"); },
            [&] { reg.Cd("Child"); },
            [&] { reg.Cd(".."); },
            [&] { reg.Cd("."); },
            [&] { reg.Cd("\\HKEY_CURRENT_USER"); },
            [&] { reg.Cd(kTestPath); },
        };
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            steps[i]();
            EXPECT_EQ(Held(), 1u) << "after step " << i;
            EXPECT_EQ(reg.LastError(), 0) << "after step " << i;
        }
        // A failed open releases the old handle and holds nothing. Moving to the root also holds
        // nothing, and the destructor closes whatever is held at the end of the block.
        reg.Cd("Missing");
        EXPECT_EQ(Held(), 0u) << "a failed open holds nothing";
        reg.Cd(kTestPath);
        reg.Cd("\\");
        EXPECT_EQ(Held(), 0u) << "the root holds nothing";
        reg.Cd(kTestPath);
    }
    EXPECT_EQ(Held(), 0u) << "the destructor closes the held key";
}

// ---- Family and user differences ----------------------------------------------------------

struct FamilyCase {
    const char* templateName;
    // Whether IsWindowsNT must report true for the template.
    bool nt;
};

class EasyRegistryFamilyTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(EasyRegistryFamilyTest, DeleteKeyWithSubkeysAndIsWindowsNT) {
    // Each parameter runs on a machine built from its own template name.
    testing_support::TestMachine m(GetParam().templateName);
    PutKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\WendaroTest\\Parent\\Kid");
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    EXPECT_EQ(reg.IsWindowsNT(), GetParam().nt);

    reg.Cd(kTestPath);
    // On a template outside the NT family, this one call removes Parent together with Kid.
    reg.DeleteKey("Parent");
    if (GetParam().nt) {
        // The NT family refuses a key that still has subkeys; children go first.
        EXPECT_EQ(reg.LastError(), winsys::ERROR_ACCESS_DENIED);
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\WendaroTest\\Parent\\Kid"));
        // On NT the child is deleted first, after which Parent can go.
        reg.DeleteKey("Parent\\Kid");
        EXPECT_EQ(reg.LastError(), 0);
        reg.DeleteKey("Parent");
    }
    EXPECT_EQ(reg.LastError(), 0);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\WendaroTest\\Parent"));
}

INSTANTIATE_TEST_SUITE_P(Templates, EasyRegistryFamilyTest,
                         testing::Values(FamilyCase{"95", false}, FamilyCase{"98", false},
                                         FamilyCase{"me", false}, FamilyCase{"nt4", true},
                                         FamilyCase{"2000", true}, FamilyCase{"xp", true},
                                         FamilyCase{"xphome", true}, FamilyCase{"2003", true}),
                         [](const auto& info) {
                             // Names the instances T95, T98, Txp and so on.
                             return std::string("T") + info.param.templateName;
                         });

struct DeniedCase {
    const char* label;
    std::function<void(clsEasyRegistry&)> action;
};

TEST_F(EasyRegistryTest, StandardUserCannotWriteBelowLocalMachine) {
    // For a standard user, each modifying operation is refused with ERROR_ACCESS_DENIED when it
    // reopens the key under HKEY_LOCAL_MACHINE, and it loses the handle Cd had opened.
    m->SetStandardUser(true);
    const DeniedCase cases[] = {
        {"write", [](clsEasyRegistry& r) { r.ValueOf("Name", 0, std::string("changed")); }},
        {"MakeKey", [](clsEasyRegistry& r) { r.MakeKey("New"); }},
        {"DeleteKey", [](clsEasyRegistry& r) { r.DeleteKey("Child"); }},
        {"DeleteValue", [](clsEasyRegistry& r) { r.DeleteValue("Name"); }},
    };
    for (const DeniedCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool suppress : {true, false}) {
            clsEasyRegistry reg;
            reg.SuppressErrors(true);
            reg.Cd(kTestPath);
            reg.SuppressErrors(suppress);
            // Cd's open succeeded, so one handle is held before the action.
            ASSERT_EQ(Held(), 1u);
            auto error = Raised([&] { c.action(reg); });
            // The refused reopen is what LastError tells, and the old handle is gone.
            EXPECT_EQ(reg.LastError(), winsys::ERROR_ACCESS_DENIED);
            EXPECT_EQ(Held(), 0u);
            if (suppress) {
                EXPECT_FALSE(error.has_value());
            } else {
                ASSERT_TRUE(error.has_value());
                EXPECT_EQ(error->Number(), platform::kRegErrApiCall);
                // In raising mode the refusal raises the API-call error with the access-denied
                // text.
                EXPECT_EQ(error->Description(), "Access to Registry Denied.");
            }
        }
    }
    // The stored bytes, NUL included, are unchanged, Child still exists, and New was never
    // created.
    auto name = testing_support::ReadStored(HKEY_LOCAL_MACHINE, kTestKey, "Name");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->bytes, "abc\0"sv);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\Child"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\New"));

    // Reading stays allowed, and so does writing the user's own key.
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kTestPath);
    EXPECT_EQ(reg.ValueOf("Name").text, "abc");
    EXPECT_EQ(reg.LastError(), 0);
    // Listing asks for reading rights only, so it is allowed too.
    EXPECT_TRUE(reg.DirKey().has_value());
    EXPECT_EQ(reg.LastError(), 0);
    EXPECT_TRUE(reg.DirValue().has_value());
    EXPECT_EQ(reg.LastError(), 0);
    // Under HKEY_CURRENT_USER a standard user may create keys and write values, which then read
    // back.
    reg.Cd("\\HKEY_CURRENT_USER");
    reg.MakeKey("Software\\WendaroTest");
    reg.Cd("\\HKEY_CURRENT_USER\\Software\\WendaroTest");
    reg.ValueOf("Mine", 0, std::string("yes"));
    EXPECT_EQ(reg.LastError(), 0);
    EXPECT_EQ(reg.ValueOf("Mine").text, "yes");
}

}  // namespace
