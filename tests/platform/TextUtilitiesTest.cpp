// Text, address and file procedures.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/RaisedError.h"
#include "platform/modUtilities.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"

namespace {

using namespace platform::modUtilities;

// Builds a string of an explicit size so that embedded NULs are kept; a literal passed alone as
// const char* would end at its first NUL.
std::string Nul(const char* text, std::size_t size) {
    return std::string(text, size);
}

// TrimNull cuts the text at its first NUL and then removes trailing blanks: "abc  \0xyz" becomes
// "abc  ", then "abc". Leading blanks stay, and text that begins with a NUL becomes "".
TEST(TextUtilitiesTest, TrimNull) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {Nul("abc  \0xyz", 9), "abc"},
        {"   ", ""},
        {"", ""},
        {"  lead", "  lead"},
        {"tail \t ", "tail \t"},  // only blanks go, not tabs
        {Nul("\0abc", 4), ""},
        {Nul("a b\0\0", 5), "a b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimNull(c.text), c.expected) << "[" << c.text << "]";
    }
}

// Each character gives one byte and each comma a zero byte, with no terminator appended. Bytes
// above 0x7F and embedded NULs are kept as they are, and empty text gives two zero bytes.
TEST(TextUtilitiesTest, StringToByteArray) {
    const struct {
        std::string text;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"", {0, 0}},
        {"a,b", {'a', 0, 'b'}},
        {Nul("x\0\0", 3), {'x', 0, 0}},
        {"\xE9,", {0xE9, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToByteArray(c.text), c.expected) << c.text;
    }
    // Two addresses: 8 + 1 + 8 bytes, the comma a zero, nothing appended.
    const auto bytes = StringToByteArray("10.0.0.1,10.0.0.2");
    ASSERT_EQ(bytes.size(), 17u);
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "10.0.0.1");
    EXPECT_EQ(std::string(bytes.begin() + 9, bytes.end()), "10.0.0.2");
}

struct AddressCase {
    const char* text;
    bool valid;
};

class IPAddressTest : public ::testing::TestWithParam<AddressCase> {};

// Valid means empty text, or exactly four dot-separated decimal parts of one to three digits with
// values from 0 to 255. Leading zeros are accepted ("010", "001") but not a fourth digit ("0001");
// blanks, signs, commas and letters are rejected.
TEST_P(IPAddressTest, Validates) {
    EXPECT_EQ(IsValidIPAddress(GetParam().text), GetParam().valid) << "[" << GetParam().text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IPAddressTest,
    ::testing::Values(AddressCase{"", true}, AddressCase{"0.0.0.0", true},
                      AddressCase{"255.255.255.255", true}, AddressCase{"010.1.1.001", true},
                      AddressCase{"192.168.101.5", true}, AddressCase{"256.1.1.1", false},
                      AddressCase{"1.1.1.256", false}, AddressCase{"1.2.3", false},
                      AddressCase{"1.2.3.4.5", false}, AddressCase{"1..2.3", false},
                      AddressCase{" 1.2.3.4", false}, AddressCase{"1.2.3.4 ", false},
                      AddressCase{"1.2.3.4a", false}, AddressCase{"1.2.3.", false},
                      AddressCase{".1.2.3", false}, AddressCase{"1.2.3.0001", false},
                      AddressCase{"...", false}, AddressCase{"-1.2.3.4", false},
                      AddressCase{"1,2.3.4", false}));

// An empty list is valid, but an empty item inside a list is not, even though an empty address
// alone passes. Items are split only at the given separator, so a blank after a comma makes the
// next item invalid.
TEST(TextUtilitiesTest, IsValidIPList) {
    const struct {
        const char* list;
        const char* separator;
        bool valid;
    } cases[] = {
        {"", ",", true},
        {"1.2.3.4", ",", true},
        {"1.2.3.4,5.6.7.8", ",", true},
        {"1.2.3.4,5.6.7.8,9.9.9.9", ",", true},
        {"1.2.3.4,", ",", false},
        {",1.2.3.4", ",", false},
        {"1.2.3.4,,5.6.7.8", ",", false},
        {"1.2.3.4,5.6.7", ",", false},
        {"1.2.3.4;5.6.7.8", ";", true},
        {"1.2.3.4;5.6.7.8", ",", false},
        {"1.2.3.4, 5.6.7.8", ",", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidIPList(c.list, c.separator), c.valid)
            << "[" << c.list << "] sep [" << c.separator << "]";
    }
}

// The text is cut before the first run of count consecutive NULs, and kept whole if there is no
// such run. For "a\0b\0\0c", count 1 cuts at index 1 ("a"), count 2 at the double NUL at index 3
// ("a\0b"), and count 3 finds no triple NUL.
TEST(TextUtilitiesTest, TruncateAtNulls) {
    const struct {
        std::string text;
        std::uint16_t count;
        std::string expected;
    } cases[] = {
        {Nul("a\0b\0\0c", 6), 2, Nul("a\0b", 3)},
        {Nul("a\0b\0\0c", 6), 1, "a"},
        {Nul("a\0b\0\0c", 6), 3, Nul("a\0b\0\0c", 6)},
        {"abc", 2, "abc"},
        {Nul("\0\0", 2), 2, ""},
        {Nul("ab\0\0\0", 5), 2, "ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateAtNulls(c.text, c.count), c.expected) << "count " << c.count;
    }
}

// Only NULs at the very end are removed; inner NULs and trailing blanks stay.
TEST(TextUtilitiesTest, StripTrailingNulls) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {Nul("abc\0\0\0", 6), "abc"},
        {Nul("a\0b\0", 4), Nul("a\0b", 3)},
        {Nul("\0\0", 2), ""},
        {"", ""},
        {"abc ", "abc "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripTrailingNulls(c.text), c.expected);
    }
}

// Padding is added only on the left: (width − length) / 2 blanks, with halves rounded to the even
// neighbour, and nothing on the right. A width no greater than the length, including a negative
// one, returns the text unchanged.
TEST(TextUtilitiesTest, CenterText) {
    const struct {
        const char* text;
        std::int16_t width;
        const char* expected;
    } cases[] = {
        {"abc", 8, "  abc"},     // difference 5: 2.5 goes to 2
        {"abc", 10, "    abc"},  // difference 7: 3.5 goes to 4
        {"abc", 9, "   abc"},    // difference 6: 3
        {"abc", 4, "abc"},       // difference 1: 0.5 goes to 0
        {"abc", 6, "  abc"},     // difference 3: 1.5 goes to 2
        {"abc", 3, "abc"},      {"abc", 2, "abc"}, {"abc", -5, "abc"}, {"", 4, "  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CenterText(c.text, c.width), c.expected) << c.text << " in " << c.width;
    }
}

TEST(TextUtilitiesTest, StringFromPointerReadsUpTo512Characters) {
    EXPECT_EQ(StringFromPointer("hello"), "hello");
    EXPECT_EQ(StringFromPointer(""), "");
    EXPECT_EQ(StringFromPointer(nullptr), "");
    const std::string fits(511, 'x');  // its NUL is the 512th character
    EXPECT_EQ(StringFromPointer(fits.c_str()), fits);
    // 512 characters plus the NUL make 513, so no NUL falls within the 512 characters read, and
    // the result is "" rather than a cut-off text.
    const std::string tooLong(512, 'y');
    EXPECT_EQ(StringFromPointer(tooLong.c_str()), "");
}

// UTF-16 text is converted to code page 1252. A character outside the code page becomes "?", and a
// surrogate pair gives a single "?".
TEST(TextUtilitiesTest, StringFromWidePointerGivesCodePage1252) {
    const struct {
        std::u16string text;
        std::string expected;
    } cases[] = {
        {u"Intel(R) PRO/100", "Intel(R) PRO/100"},
        {u"caf\u00E9 \u20AC", "caf\xE9 \x80"},  // e acute and the euro sign
        {u"\u4E2D", "?"},                       // not in the code page
        {u"a\U0001F600b", "a?b"},               // a surrogate pair is one character
        {u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringFromWidePointer(c.text.c_str()), c.expected);
    }
    // The array holds a NUL at index 2, so the conversion stops after "ab".
    const char16_t withNul[] = u"ab\0cd";
    EXPECT_EQ(StringFromWidePointer(withNul), "ab");
    EXPECT_EQ(StringFromWidePointer(nullptr), "");
}

class FileExistsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path data = m.HostPath("C:\\");
        std::filesystem::create_directories(data / "Data" / "Sub.dir");
        for (const char* name : {"Plain.txt", "Hidden.txt", "System.sys", "Only.ini"}) {
            testing_support::WriteFile(data / "Data" / name, "x");
        }
        ASSERT_TRUE(
            winsys::SetFileAttributesA("C:\\Data\\Hidden.txt", winsys::FILE_ATTRIBUTE_HIDDEN));
        ASSERT_TRUE(
            winsys::SetFileAttributesA("C:\\Data\\System.sys", winsys::FILE_ATTRIBUTE_SYSTEM));
        ASSERT_TRUE(
            winsys::SetFileAttributesA("C:\\Data\\Only.ini", winsys::FILE_ATTRIBUTE_READONLY));
    }

    // Being a member, the machine is built before SetUp runs, so HostPath and SetFileAttributesA
    // work on it there.
    testing_support::TestMachine m{"98"};
};

// Only files that are neither hidden nor system count; read-only files count and folders never do.
// Names match in any case and "/" works as a separator. A wildcard name counts if any ordinary
// file matches, so "h*.txt" fails because it matches only Hidden.txt. "?" stands for exactly one
// character, so "Pl?n" (four letters) misses "Plain". A wildcard in the folder part never matches.
TEST_F(FileExistsTest, CountsOnlyOrdinaryFiles) {
    const struct {
        const char* path;
        bool exists;
    } cases[] = {
        {"C:\\Data\\Plain.txt", true},
        {"c:\\data\\PLAIN.TXT", true},
        {"C:/Data/Plain.txt", true},
        {"C:\\Data\\Only.ini", true},
        {"C:\\Data\\Hidden.txt", false},
        {"C:\\Data\\System.sys", false},
        {"C:\\Data\\Sub.dir", false},
        {"C:\\Data", false},
        {"C:\\Data\\Missing.txt", false},
        {"C:\\Nowhere\\Plain.txt", false},
        {"C:\\Data\\*.txt", true},
        {"C:\\Data\\h*.txt", false},  // only the hidden one matches
        {"C:\\Data\\*.sys", false},
        {"C:\\Data\\*.dir", false},
        {"C:\\Data\\Pl?in.*", true},
        {"C:\\Data\\Pl?n.txt", false},
        {"C:\\Data\\*", true},
        {"C:\\Data\\*.*", true},
        {"C:\\Data\\*.wdo", false},
        {"C:\\Dat?\\Plain.txt", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
    }
}

TEST_F(FileExistsTest, RelativePathsStartAtTheCurrentDirectory) {
    // A relative name and a wildcard are resolved against this directory.
    ASSERT_TRUE(winsys::SetCurrentDirectoryA("C:\\Data"));
    EXPECT_TRUE(FileExists("Plain.txt"));
    EXPECT_TRUE(FileExists("*.TXT"));
    EXPECT_FALSE(FileExists("Hidden.txt"));
    ASSERT_TRUE(winsys::SetCurrentDirectoryA("C:\\"));
}

// A missing drive or a share path raises kErrDeviceUnavailable; "|", "<" or ">" in the name raises
// kErrBadFileName.
TEST_F(FileExistsTest, BadNamesAndMissingDrivesRaise) {
    const struct {
        const char* path;
        std::int32_t number;
    } cases[] = {
        {"Q:\\Data\\Plain.txt", platform::modUtilities::kErrDeviceUnavailable},
        {"Q:Plain.txt", platform::modUtilities::kErrDeviceUnavailable},
        {"Q:\\Data\\*.txt", platform::modUtilities::kErrDeviceUnavailable},
        {"\\\\server\\share\\Plain.txt", platform::modUtilities::kErrDeviceUnavailable},
        {"C:\\Data\\Pl|in.txt", platform::modUtilities::kErrBadFileName},
        {"C:\\Data\\<x>", platform::modUtilities::kErrBadFileName},
    };
    for (const auto& c : cases) {
        try {
            FileExists(c.path);
            // Reached only when FileExists returns without raising; an exception of any type other
            // than RaisedError escapes the loop and fails the test.
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const platform::RaisedError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.path;
        }
    }
}

}  // namespace
