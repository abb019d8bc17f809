/*
 * Tests REGEDIT4 import and export on a fresh TestMachine registry made for each test. The
 * RegFileTest fixture owns that machine, built from a template name, and wraps Registry calls to
 * store values (Set) and read them back with their type and exact bytes (Read, ReadTest, Values)
 * or just check that a key exists. Parameterized suites feed it single value lines, malformed
 * texts, and template names of both OS families. Other tests cover deletions, all-or-nothing
 * imports, a registry held by another process, export order, wrapping and name case, and a full
 * export, delete and reimport round trip.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/RegFile.h"
#include "winsys/Registry.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

using Bytes = std::vector<BYTE>;

// Copies every char of s as a byte, so std::string("abc\0", 4) gives four bytes ending in 0.
Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A value's type and raw bytes; the defaulted == compares both, so the same bytes under REG_SZ and
// REG_BINARY are unequal.
struct Value {
    DWORD type = 0;
    Bytes data;
    bool operator==(const Value&) const = default;
};

// Prints a Value in gtest failure messages: the type in decimal, then each byte in hex, with
// std::dec restored after every byte.
std::ostream& operator<<(std::ostream& out, const Value& v) {
    out << "type " << v.type << " bytes";
    for (BYTE b : v.data) {
        out << " " << std::hex << static_cast<int>(b) << std::dec;
    }
    return out;
}

const char* const kTestKey = "SOFTWARE\\RegFileTest";

class RegFileTest : public ::testing::Test {
protected:
    // Each test gets its own machine from templateName; ImportDeletions passes the template it is
    // parameterized with.
    explicit RegFileTest(const std::string& templateName = "xp") : m_(templateName) {}

    Registry& Reg() { return m_->Reg(); }

    RegFileResult Import(const std::string& text) { return ImportRegText(Reg(), text); }

    // Reads one value in two QueryValueEx calls: the first, with no buffer, reports type and byte
    // count; the second fills a buffer of that size. Returns nullopt when the key cannot be opened
    // or either call fails.
    std::optional<Value> Read(HKEY root, const std::string& path, const std::string& name) {
        HKEY key = 0;
        if (Reg().OpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        Value v;
        DWORD size = 0;
        LONG rc = Reg().QueryValueEx(key, name.c_str(), nullptr, &v.type, nullptr, &size);
        if (rc == ERROR_SUCCESS) {
            v.data.resize(size);
            rc = Reg().QueryValueEx(key, name.c_str(), nullptr, &v.type, v.data.data(), &size);
            // Trims the buffer to the byte count the second call reports.
            v.data.resize(size);
        }
        Reg().CloseKey(key);
        if (rc != ERROR_SUCCESS) {
            return std::nullopt;
        }
        return v;
    }

    std::optional<Value> ReadTest(const std::string& name) {
        return Read(HKEY_LOCAL_MACHINE, kTestKey, name);
    }

    // Existence is tested by opening the key for reading and closing it again at once.
    bool KeyExists(HKEY root, const std::string& path) {
        HKEY key = 0;
        if (Reg().OpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        Reg().CloseKey(key);
        return true;
    }

    // Creates the key below HKEY_LOCAL_MACHINE and stores one value; for empty data it passes
    // &kNone with size 0, so SetValueEx never gets a null data pointer.
    void Set(const std::string& path, const std::string& name, DWORD type, const Bytes& data) {
        HKEY key = 0;
        ASSERT_EQ(Reg().CreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, "", 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        static const BYTE kNone = 0;
        ASSERT_EQ(Reg().SetValueEx(key, name.c_str(), 0, type, data.empty() ? &kNone : data.data(),
                                   static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        Reg().CloseKey(key);
    }

    // Every value of a key in enumeration order, with its name.
    std::vector<std::pair<std::string, Value>> Values(const std::string& path) {
        std::vector<std::pair<std::string, Value>> values;
        HKEY key = 0;
        if (Reg().OpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return values;
        }
        for (DWORD i = 0;; ++i) {
            char name[512];
            // EnumValue writes the name length and data size back, so cch and size are set again
            // for every index; the loop ends at the first failing index.
            DWORD cch = sizeof name;
            Value v;
            v.data.resize(4096);
            DWORD size = static_cast<DWORD>(v.data.size());
            if (Reg().EnumValue(key, i, name, &cch, nullptr, &v.type, v.data.data(), &size) !=
                ERROR_SUCCESS) {
                break;
            }
            v.data.resize(size);
            // The name keeps the returned length cch rather than stopping at a NUL.
            values.emplace_back(std::string(name, cch), v);
        }
        Reg().CloseKey(key);
        return values;
    }

    TestMachine m_;
};

std::string Regedit(const std::string& body) {
    return "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest]\r\n" + body;
}

// ---- import: every value form ------------------------------------------------------------

struct ValueForm {
    const char* label;
    // The value line or lines placed after the key line; name, type and data are what the registry
    // must then hold.
    std::string line;  // after the [key] line
    std::string name;
    DWORD type;
    Bytes data;
};

class ImportValueForms : public RegFileTest, public ::testing::WithParamInterface<ValueForm> {};

// Imports one form, which must succeed with no errors, and checks the stored type and every byte.
TEST_P(ImportValueForms, StoresTypeAndExactBytes) {
    const ValueForm& form = GetParam();
    RegFileResult result = Import(Regedit(form.line));
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    EXPECT_TRUE(result.errors.empty());
    std::optional<Value> v = ReadTest(form.name);
    ASSERT_TRUE(v.has_value()) << "value \"" << form.name << "\" missing";
    EXPECT_EQ(*v, (Value{form.type, form.data}));
}

// Quoted text gains a terminating NUL ("abc" gives 4 bytes) while hex(1) stores only the listed
// bytes; dword:12345 is read as 0x00012345 and stored little-endian as 45 23 01 00; hex(b) gives
// REG_QWORD; continuations work with CR LF or LF and leading blanks or a tab. Labels become the
// test names.
INSTANTIATE_TEST_SUITE_P(
    Forms, ImportValueForms,
    ::testing::Values(
        ValueForm{"Text", "\"s\"=\"abc\"", "s", REG_SZ, B(std::string("abc\0", 4))},
        ValueForm{"EmptyText", "\"s\"=\"\"", "s", REG_SZ, Bytes{0}},
        ValueForm{"DefaultValue", "@=\"dflt\"", "", REG_SZ, B(std::string("dflt\0", 5))},
        ValueForm{"Escapes", "\"q\"=\"say \\\"hi\\\" in C:\\\\dir\\\\\"", "q", REG_SZ,
                  B(std::string("say \"hi\" in C:\\dir\\\0", 20))},
        ValueForm{"EscapedName", "\"a\\\\b \\\"c\\\"\"=\"v\"", "a\\b \"c\"", REG_SZ,
                  B(std::string("v\0", 2))},
        ValueForm{"Cp1252Text", "\"c\"=\"caf\xE9\"", "c", REG_SZ, B(std::string("caf\xE9\0", 5))},
        ValueForm{"EqualsInName", "\"a=b\"=\"v\"", "a=b", REG_SZ, B(std::string("v\0", 2))},
        ValueForm{"BlanksAroundEquals", "\"s\" = \"v\"  ", "s", REG_SZ, B(std::string("v\0", 2))},
        ValueForm{"Dword", "\"d\"=dword:0000001a", "d", REG_DWORD, Bytes{0x1a, 0, 0, 0}},
        ValueForm{"DwordUpperCase", "\"d\"=DWORD:FFFFFFFE", "d", REG_DWORD,
                  Bytes{0xfe, 0xff, 0xff, 0xff}},
        ValueForm{"DwordShort", "\"d\"=dword:12345", "d", REG_DWORD, Bytes{0x45, 0x23, 0x01, 0}},
        ValueForm{"Binary", "\"b\"=hex:00,0f,A0", "b", REG_BINARY, Bytes{0x00, 0x0f, 0xa0}},
        ValueForm{"BinaryOneDigitBytes", "\"b\"=hex:0,f,a", "b", REG_BINARY, Bytes{0, 15, 10}},
        ValueForm{"BinaryEmpty", "\"b\"=hex:", "b", REG_BINARY, Bytes{}},
        ValueForm{"NoneEmpty", "\"n\"=hex(0):", "n", REG_NONE, Bytes{}},
        ValueForm{"NoneWithBytes", "\"n\"=hex(0):01,02", "n", REG_NONE, Bytes{1, 2}},
        ValueForm{"ExpandText", "\"e\"=hex(2):25,41,25,00", "e", REG_EXPAND_SZ,
                  B(std::string("%A%\0", 4))},
        ValueForm{"MultiText", "\"m\"=hex(7):61,00,62,00,00", "m", REG_MULTI_SZ,
                  Bytes{'a', 0, 'b', 0, 0}},
        ValueForm{"QwordByHexType", "\"q\"=hex(b):01,00,00,00,00,00,00,80", "q", REG_QWORD,
                  Bytes{1, 0, 0, 0, 0, 0, 0, 0x80}},
        ValueForm{"TextWithoutNul", "\"t\"=hex(1):61,62", "t", REG_SZ, Bytes{'a', 'b'}},
        ValueForm{"ShortDword", "\"d\"=hex(4):01,02,03", "d", REG_DWORD, Bytes{1, 2, 3}},
        ValueForm{"Continued", "\"b\"=hex:01,02,\\\r\n  03,\\\n\t04", "b", REG_BINARY,
                  Bytes{1, 2, 3, 4}},
        ValueForm{"TrailingComma", "\"b\"=hex:01,02,", "b", REG_BINARY, Bytes{1, 2}}),
    [](const ::testing::TestParamInfo<ValueForm>& info) { return info.param.label; });

// The second line for "v" replaces both type and data: REG_SZ "text" becomes a DWORD 7.
TEST_F(RegFileTest, LaterLineOfTheSameValueReplacesTypeAndData) {
    ASSERT_TRUE(Import(Regedit("\"v\"=\"text\"\n\"v\"=dword:00000007\n")).ok);
    EXPECT_EQ(ReadTest("v"), (Value{REG_DWORD, Bytes{7, 0, 0, 0}}));
}

// The short root HKLM, a lower-case root and path, a trailing backslash, comment lines and blank
// lines are all accepted, and the three missing levels One, Two and Three are created.
TEST_F(RegFileTest, KeyLinesCreateEveryLevelAndAcceptShortRootNames) {
    RegFileResult result = Import(
        "REGEDIT4\n\n"
        "; comment lines and blank lines are skipped\n"
        "[HKLM\\SOFTWARE\\RegFileTest\\One\\Two\\Three]\n"
        "\"deep\"=\"1\"\n"
        "\n"
        "[hkey_local_machine\\software\\regfiletest\\Other\\]\n"
        "\"x\"=dword:00000002\n");
    ASSERT_TRUE(result.ok) << result.errors.front();
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "SOFTWARE\\RegFileTest\\One\\Two\\Three", "deep"),
              (Value{REG_SZ, B(std::string("1\0", 2))}));
    EXPECT_TRUE(Read(HKEY_LOCAL_MACHINE, "SOFTWARE\\RegFileTest\\Other", "x").has_value());
}

// HKEY_CURRENT_USER is written below the machine user's own key under HKEY_USERS, taken from
// Identity().userKey, and nothing is written below .DEFAULT.
TEST_F(RegFileTest, CurrentUserKeysLandBelowTheUsersOwnKey) {
    ASSERT_TRUE(Import("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\RegFileTest]\n\"u\"=\"1\"\n").ok);
    std::string own = m_->Identity().userKey + "\\Software\\RegFileTest";
    EXPECT_TRUE(Read(HKEY_USERS, own, "u").has_value());
    EXPECT_FALSE(KeyExists(HKEY_USERS, ".DEFAULT\\Software\\RegFileTest"));
}

// ---- import: deletions --------------------------------------------------------------------

class ImportDeletions : public RegFileTest, public ::testing::WithParamInterface<const char*> {
protected:
    // GetParam supplies the template name, so every test of this suite runs on each listed
    // template.
    ImportDeletions() : RegFileTest(GetParam()) {}
};

// The first import builds a subtree with a child, grandchild and sibling; the second deletes the
// whole subtree and one value. Deleting a value or key that was never there is not an error, so
// the result stays ok.
TEST_P(ImportDeletions, MinusKeyRemovesTheWholeSubtreeAndMinusValueTheValue) {
    ASSERT_TRUE(Import("REGEDIT4\n\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\Gone\\Child\\Grandchild]\n"
                       "\"g\"=\"1\"\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\Gone\\Sibling]\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\Kept]\n"
                       "\"keep\"=\"1\"\n"
                       "\"drop\"=\"1\"\n")
                    .ok);
    RegFileResult result = Import(
        "REGEDIT4\n\n"
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\Gone]\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\Kept]\n"
        "\"drop\"=-\n"
        "\"never there\"=-\n"
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\NeverThere]\n");
    EXPECT_TRUE(result.ok) << result.errors.front();
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\RegFileTest\\Gone"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\RegFileTest\\Kept"));
    EXPECT_TRUE(Read(HKEY_LOCAL_MACHINE, "SOFTWARE\\RegFileTest\\Kept", "keep").has_value());
    EXPECT_FALSE(Read(HKEY_LOCAL_MACHINE, "SOFTWARE\\RegFileTest\\Kept", "drop").has_value());
}

TEST_P(ImportDeletions, RootKeysCannotBeDeleted) {
    RegFileResult result = Import("REGEDIT4\n\n[-HKEY_LOCAL_MACHINE]\n");
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].rfind("line 3: ", 0), 0u) << result.errors[0];
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wendaro"));
}

// 95/98/ME delete whole subtrees themselves, the NT family refuses keys with subkeys.
INSTANTIATE_TEST_SUITE_P(Families, ImportDeletions, ::testing::Values("xp", "98"));

// ---- import: bad lines ---------------------------------------------------------------------

struct BadText {
    const char* label;
    std::string text;
    // The single error must begin with "line <line>: " and give a reason after it.
    std::size_t line;  // the line the single error names
};

class ImportBadLines : public RegFileTest, public ::testing::WithParamInterface<BadText> {};

TEST_P(ImportBadLines, AreReportedWithTheirLineNumber) {
    const BadText& bad = GetParam();
    RegFileResult result = Import(bad.text);
    EXPECT_FALSE(result.ok);
    // Exactly one error per bad text: the bad line is reported once.
    ASSERT_EQ(result.errors.size(), 1u) << (result.errors.empty() ? "" : result.errors[1]);
    std::string prefix = "line " + std::to_string(bad.line) + ": ";
    EXPECT_EQ(result.errors[0].rfind(prefix, 0), 0u) << result.errors[0];
    EXPECT_GT(result.errors[0].size(), prefix.size()) << "no reason given";
}

const std::string kKeyLine = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest]\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, ImportBadLines,
    ::testing::Values(
        BadText{"NoHeader", "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest]\n\"a\"=\"1\"\n", 2},
        BadText{"OtherHeader", "Windows Registry Editor Version 5.00\n\n", 1},
        BadText{"UnknownRoot", "REGEDIT4\n\n[HKEY_NOWHERE\\X]\n\"a\"=\"1\"\n", 3},
        BadText{"UnclosedKey", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\X\n", 3},
        BadText{"ValueBeforeKey", "REGEDIT4\n\n\"a\"=\"1\"\n", 3},
        BadText{"UnescapedBackslash", kKeyLine + "\"p\"=\"C:\\WINDOWS\"\n", 4},
        BadText{"MissingQuote", kKeyLine + "\"p\"=\"abc\n", 4},
        BadText{"NameWithoutQuote", kKeyLine + "\"p=\"abc\"\n", 4},
        BadText{"TextAfterQuote", kKeyLine + "\"p\"=\"abc\" x\n", 4},
        BadText{"NoEquals", kKeyLine + "\"p\" \"abc\"\n", 4},
        BadText{"DwordTooLong", kKeyLine + "\"d\"=dword:123456789\n", 4},
        BadText{"DwordNotHex", kKeyLine + "\"d\"=dword:12x4\n", 4},
        BadText{"DwordEmpty", kKeyLine + "\"d\"=dword:\n", 4},
        BadText{"HexBadDigit", kKeyLine + "\"b\"=hex:01,0g\n", 4},
        BadText{"HexThreeDigits", kKeyLine + "\"b\"=hex:123\n", 4},
        BadText{"HexEmptyByte", kKeyLine + "\"b\"=hex:01,,02\n", 4},
        BadText{"HexBadType", kKeyLine + "\"b\"=hex(zz):01\n", 4},
        BadText{"UnknownData", kKeyLine + "\"b\"=word:01\n", 4},
        BadText{"Junk", kKeyLine + "\n\nhello\n", 6},
        BadText{"ContinuedLineNamesItsFirstLine", kKeyLine + "\"b\"=hex:01,\\\n  zz\n", 4}),
    [](const ::testing::TestParamInfo<BadText>& info) { return info.param.label; });

// One import is one transaction: every bad line is reported, and nothing is imported.
TEST_F(RegFileTest, ABadLineIsReportedAndNothingIsImported) {
    RegFileResult result = Import(kKeyLine +
                                  "\"before\"=\"1\"\n"
                                  "\"bad\"=dword:zz\n"
                                  "\"after\"=\"2\"\n"
                                  "[HKEY_NOWHERE\\X]\n"
                                  "\"lost\"=\"3\"\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest]\n"
                                  "\"last\"=\"4\"\n");
    EXPECT_FALSE(result.ok);
    // Two errors: reading goes on after the first bad line and reports the second as well.
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_EQ(result.errors[0].rfind("line 5: ", 0), 0u) << result.errors[0];
    EXPECT_EQ(result.errors[1].rfind("line 7: ", 0), 0u) << result.errors[1];
    EXPECT_FALSE(ReadTest("before").has_value());
    EXPECT_FALSE(ReadTest("bad").has_value());
    EXPECT_FALSE(ReadTest("after").has_value());
    EXPECT_FALSE(ReadTest("last").has_value());
    EXPECT_FALSE(ReadTest("lost").has_value());
}

TEST_F(RegFileTest, WithoutHeaderNothingIsWritten) {
    // The key line comes first with no REGEDIT4 header, so not even the key is created.
    RegFileResult result = Import("[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest]\n\"a\"=\"1\"\n");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kTestKey));
}

TEST_F(RegFileTest, RefusedWritesAreReportedNotSwallowed) {
    // HKEY_DYN_DATA is no key on the NT family, so the registry refuses the key line.
    RegFileResult result = Import("REGEDIT4\n\n[HKEY_DYN_DATA\\PerfStats]\n\"a\"=\"1\"\n");
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].rfind("line 3: ", 0), 0u) << result.errors[0];
    // The registry's own error code is carried into the message as "(error 6)".
    EXPECT_NE(result.errors[0].find("(error 6)"), std::string::npos) << result.errors[0];
}

// Another program holding the registry for writing: the import cannot be one transaction,
// so it writes nothing at all (line by line, some keys would land once the holder let go)
// and says why.
TEST_F(RegFileTest, ImportWhileAnotherProgramHoldsTheRegistryWritesNothing) {
    const std::string text =
        "REGEDIT4\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\One]\n\"a\"=\"1\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\Two]\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\Three]\n";
    const char* const keys[] = {"SOFTWARE\\RegFileTest\\One", "SOFTWARE\\RegFileTest\\Two",
                                "SOFTWARE\\RegFileTest\\Three"};
    {
        // A second Machine on the same folder begins a transaction and holds the registry until
        // EndTransaction below.
        const auto other = Machine::Open(m_->Folder());
        ASSERT_TRUE(other->Reg().BeginTransaction());
        // Shortens how long this registry waits for the holder, so the import gives up quickly.
        Reg().SetBusyTimeout(1);  // waiting for the holder would change nothing here
        const RegFileResult result = Import(text);
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_NE(result.errors[0].find("busy"), std::string::npos) << result.errors[0];
        EXPECT_NE(result.errors[0].find("nothing was imported"), std::string::npos)
            << result.errors[0];
        // The failed import must not leave its own transaction open.
        EXPECT_FALSE(Reg().InTransaction());
        other->Reg().EndTransaction(false);
    }
    // None of the three keys may exist, including Two and Three, which have no values.
    for (const char* key : keys) {
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key)) << key;
    }

    // Once the registry is free, the same text is imported whole.
    const RegFileResult again = Import(text);
    EXPECT_TRUE(again.ok) << (again.errors.empty() ? "" : again.errors[0]);
    for (const char* key : keys) {
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, key)) << key;
    }
}

// ---- export ------------------------------------------------------------------------------

TEST_F(RegFileTest, ExportListsKeysDepthFirstSortedAndValuesInCreationOrder) {
    // Values are written in creation order (zeta, the default value as @, alpha); subkeys are
    // sorted with case ignored (A, b, C); A is listed although it only holds a subkey, and every
    // key block ends with a blank line.
    const std::string key = kTestKey;
    Set(key, "zeta", REG_SZ, B(std::string("z\0", 2)));
    Set(key, "", REG_SZ, B(std::string("top\0", 4)));
    Set(key, "alpha", REG_DWORD, Bytes{0x1a, 0, 0, 0});
    Set(key + "\\b", "bin", REG_BINARY, Bytes{0x00, 0xab});
    Set(key + "\\A\\deep", "none", REG_NONE, Bytes{});
    Set(key + "\\C", "multi", REG_MULTI_SZ, Bytes{'x', 0, 0});

    EXPECT_EQ(ExportRegText(Reg(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest"),
              "REGEDIT4\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest]\r\n"
              "\"zeta\"=\"z\"\r\n"
              "@=\"top\"\r\n"
              "\"alpha\"=dword:0000001a\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\A]\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\A\\deep]\r\n"
              "\"none\"=hex(0):\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\b]\r\n"
              "\"bin\"=hex:00,ab\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\RegFileTest\\C]\r\n"
              "\"multi\"=hex(7):78,00,00\r\n"
              "\r\n");
}

// 300 bytes at three characters each ("xx,") need about 900 characters, so the value must wrap
// over more than ten lines; the byte values i*7 wrap around modulo 256. The short root HKLM is
// accepted for export.
TEST_F(RegFileTest, LongHexDataWrapsBelowEightyColumnsWithContinuations) {
    Bytes data;
    for (int i = 0; i < 300; ++i) {
        data.push_back(static_cast<BYTE>(i * 7));
    }
    Set(kTestKey, "a fairly long value name", REG_BINARY, data);
    std::string text = ExportRegText(Reg(), std::string("HKLM\\") + kTestKey);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> valueLines;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r') << "lines end with CR LF";
        line.pop_back();
        EXPECT_LE(line.size(), 80u) << line;
        // Value lines are the first, starting with the value name, and the continuations, starting
        // with two blanks.
        if (line.rfind("\"a fairly", 0) == 0 || line.rfind("  ", 0) == 0) {
            valueLines.push_back(line);
        }
    }
    ASSERT_GT(valueLines.size(), 10u);
    for (std::size_t i = 0; i < valueLines.size(); ++i) {
        bool last = i + 1 == valueLines.size();
        // Every value line but the last ends in the continuation backslash, and every later line
        // starts with two blanks.
        EXPECT_EQ(valueLines[i].back() == '\\', !last) << valueLines[i];
        if (i > 0) {
            EXPECT_EQ(valueLines[i].rfind("  ", 0), 0u) << valueLines[i];
        }
    }
}

TEST_F(RegFileTest, ExportOfAMissingKeyOrUnknownRootIsEmpty) {
    // A missing key, an unknown root and a root this family lacks all give an empty string, not a
    // header alone.
    EXPECT_EQ(ExportRegText(Reg(), "HKEY_LOCAL_MACHINE\\SOFTWARE\\NoSuchKey"), "");
    EXPECT_EQ(ExportRegText(Reg(), "HKEY_NOWHERE\\SOFTWARE"), "");
    EXPECT_EQ(ExportRegText(Reg(), "HKEY_DYN_DATA"), "") << "no HKEY_DYN_DATA on the NT family";
}

TEST_F(RegFileTest, ExportKeepsTheGivenRootAndTheStoredCaseOfNames) {
    std::string own = m_->Identity().userKey + "\\Software\\MiXed Case";
    HKEY key = 0;
    ASSERT_EQ(Reg().CreateKeyEx(HKEY_USERS, own.c_str(), 0, "", 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    Reg().CloseKey(key);
    // The path has extra backslashes at both ends and differs in case; the export keeps the given
    // root HKEY_CURRENT_USER and spells the names as they were stored.
    std::string text = ExportRegText(Reg(), "\\hkcu\\SOFTWARE\\mixed case\\");
    EXPECT_EQ(text.rfind("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\MiXed Case]\r\n", 0), 0u)
        << text;
}

struct WholeRegistryCase {
    // Whether an HKEY_DYN_DATA block is expected in the whole-registry export for this template.
    const char* templateName;
    bool hasDynData;
};

class ExportWholeRegistry : public ::testing::TestWithParam<WholeRegistryCase> {};

// An empty path exports the whole registry, starting with HKEY_LOCAL_MACHINE; HKEY_DYN_DATA
// appears only for the "me" template, and HKEY_CURRENT_USER never appears.
TEST_P(ExportWholeRegistry, ListsEveryStoredRoot) {
    TestMachine m(GetParam().templateName);
    std::string text = ExportRegText(m->Reg(), "");
    EXPECT_EQ(text.rfind("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE]\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n[HKEY_USERS]\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro]\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\r\n[HKEY_DYN_DATA]\r\n") != std::string::npos, GetParam().hasDynData);
    EXPECT_EQ(text.find("HKEY_CURRENT_USER"), std::string::npos) << "mapped roots are not stored";
}

INSTANTIATE_TEST_SUITE_P(Families, ExportWholeRegistry,
                         ::testing::Values(WholeRegistryCase{"xp", false},
                                           WholeRegistryCase{"me", true}));

// ---- round trip ------------------------------------------------------------------------------

TEST_F(RegFileTest, ExportThenImportGivesBackEveryTypeAndByte) {
    const std::string key = kTestKey;
    Bytes big;
    for (int i = 0; i < 1000; ++i) {
        // 255 - i % 256 counts down from 255 to 0 and repeats; 1000 bytes are enough to force
        // wrapped hex lines in the round trip.
        big.push_back(static_cast<BYTE>(255 - i % 256));
    }
    struct Original {
        std::string path;
        std::string name;
        DWORD type;
        Bytes data;
    };
    // Covers REG_SZ without data, without a NUL, with an inner NUL and with a line break, a short
    // DWORD, an unknown type 0x12345, and a name with a quote and a backslash; "empty key" holds
    // only an empty REG_NONE default value.
    const std::vector<Original> originals = {
        {key, "", REG_SZ, B(std::string("default\0", 8))},
        {key, "text", REG_SZ, B(std::string("C:\\Program Files\\\"x\"\0", 21))},
        {key, "empty text", REG_SZ, Bytes{0}},
        {key, "no data", REG_SZ, Bytes{}},
        {key, "no nul", REG_SZ, B("abc")},
        {key, "inner nul", REG_SZ, B(std::string("a\0b\0", 4))},
        {key, "line break", REG_SZ, B(std::string("a\r\nb\0", 5))},
        {key, "cp1252 \xE9\xFC", REG_SZ, B(std::string("\x80\xE9\xFF\0", 4))},
        {key, "dword", REG_DWORD, Bytes{0x78, 0x56, 0x34, 0x12}},
        {key, "short dword", REG_DWORD, Bytes{1, 2}},
        {key, "none", REG_NONE, Bytes{}},
        {key, "none bytes", REG_NONE, Bytes{0, 1}},
        {key, "binary", REG_BINARY, big},
        {key, "empty binary", REG_BINARY, Bytes{}},
        {key, "expand", REG_EXPAND_SZ, B(std::string("%WINDIR%\0", 9))},
        {key, "multi", REG_MULTI_SZ, Bytes{'a', 0, 'b', 0, 0}},
        {key, "big-endian", REG_DWORD_BIG_ENDIAN, Bytes{0, 0, 0, 1}},
        {key, "odd type", 0x12345, Bytes{9}},
        {key, "quote\" and \\ in name", REG_SZ, Bytes{'v', 0}},
        {key + "\\Sub\\Deeper", "x", REG_DWORD, Bytes{0, 0, 0, 0}},
        {key + "\\empty key", "", REG_NONE, Bytes{}},
    };
    for (const Original& o : originals) {
        Set(o.path, o.name, o.type, o.data);
    }
    // Bare is a key with no values at all, so the round trip must keep empty keys too.
    HKEY bare = 0;
    ASSERT_EQ(Reg().CreateKeyEx(HKEY_LOCAL_MACHINE, (key + "\\Bare").c_str(), 0, "", 0,
                                KEY_ALL_ACCESS, nullptr, &bare, nullptr),
              ERROR_SUCCESS);
    Reg().CloseKey(bare);

    const std::string path = "HKEY_LOCAL_MACHINE\\" + key;
    std::string exported = ExportRegText(Reg(), path);
    ASSERT_FALSE(exported.empty());
    // The whole subtree is deleted by importing a "[-path]" line, so the reimport starts from
    // nothing.
    ASSERT_TRUE(Import("REGEDIT4\n\n[-" + path + "]\n").ok);
    ASSERT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key));

    RegFileResult result = Import(exported);
    ASSERT_TRUE(result.ok) << result.errors.front();
    for (const Original& o : originals) {
        EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, o.path, o.name), (Value{o.type, o.data}))
            << "value \"" << o.name << "\" of " << o.path;
    }
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, key + "\\Bare"));
    // 19 is the number of originals stored directly under the test key; the values under
    // Sub\Deeper and empty key are not counted.
    EXPECT_EQ(Values(key).size(), 19u) << "no value more or less";
    // Exporting again must give the same text byte for byte.
    EXPECT_EQ(ExportRegText(Reg(), path), exported);
}

}  // namespace
