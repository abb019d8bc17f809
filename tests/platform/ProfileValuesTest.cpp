// Values of profile files: whatever a part holds is written so that it reads back byte for
// byte, every file earlier versions wrote reads as before, and a profile composed in memory
// is the file the private-profile writer would have made.

#include "platform/ProfileValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/modUtilities.h"
#include "tests/common/TestMachine.h"
#include "winsys/Ini.h"

namespace {

namespace fs = std::filesystem;
using platform::profile::MemoryProfile;
using platform::profile::ReadValue;
using platform::profile::WriteValue;

struct ValueCase {
    const char* name;
    std::string value;
    std::string line;  // what the file holds after "Key=", empty: not checked
};

// Values users really have, and every form the reader would change.
std::vector<ValueCase> Values() {
    std::string exceptions;
    for (int host = 0; host < 40; ++host)
        exceptions += "host" + std::to_string(100 + host) + ".branch.example.com;";
    exceptions.resize(1000, 'x');
    return {
        {"Plain", "proxy.example.com:8080", "proxy.example.com:8080"},
        {"Empty", "", ""},
        {"ThousandCharacterList", exceptions, exceptions},
        {"QuotesAndTrailingBlanks", "\"Front desk\"  ", "\"\"Front desk\"  \""},
        {"LeadingBlank", " indented", "\" indented\""},
        {"TrailingTab", "tab\t", "\"tab\t\""},
        {"QuotedHomePage", "\"http://intranet/\"", "\"\"http://intranet/\"\""},
        {"SingleQuoted", "'x'", "\"'x'\""},
        {"LoneQuote", "\"", "\""},
        {"InnerTab", "A\tB", "A\tB"},
        {"BackslashN", "C:\\new\\table", "C:\\new\\table"},
        {"LineFeed", "ACME\nWest", "{ESCAPED}ACME\\nWest"},
        {"CrLfAndBackslash", "a\\b\r\nc", "{ESCAPED}a\\\\b\\r\\nc"},
        {"UncPathAndBlankLine", "\\\\server\\share\r\n\r\nnext",
         "{ESCAPED}\\\\\\\\server\\\\share\\r\\n\\r\\nnext"},
        {"BreakAtTheEndWithBlank", "line \n", "{ESCAPED}line \\n"},
        {"LooksEscaped", "{ESCAPED}x", "{ESCAPED}{ESCAPED}x"},
        {"LooksEscapedWithBlank", " {ESCAPED}", "\" {ESCAPED}\""},
        {"Utf8Bytes",
         "http://example.com/\xC5\x81\xC3\xB3"
         "d\xC5\xBA/\xE3\x81\x82",
         "http://example.com/\xC5\x81\xC3\xB3"
         "d\xC5\xBA/\xE3\x81\x82"},
        {"UndefinedBytes", "\x81\x8D\x8F\x90\x9D", "\x81\x8D\x8F\x90\x9D"},
        // The file's last line: a Ctrl-Z that ends it would be read as the end-of-file mark.
        {"CtrlZAtTheEnd", "http://intranet/\x1A", "\"http://intranet/\x1A\""},
        {"CtrlZAlone", "\x1A", "\"\x1A\""},
        {"CtrlZInside",
         "a\x1A"
         "b",
         "a\x1A"
         "b"},
        {"CtrlZBeforeLineBreak", "a\x1A\n", "{ESCAPED}a\x1A\\n"},
    };
}

class ProfileValuesTest : public ::testing::Test {
protected:
    std::string File(const char* name) const { return (dir_.Path() / name).string(); }
    testing_support::TestMachine machine_{"xp"};
    testing_support::TempDir dir_;
};

TEST_F(ProfileValuesTest, EveryValueReadsBackAsItWasWritten) {
    for (const ValueCase& c : Values()) {
        SCOPED_TRACE(c.name);
        const std::string file = File("values.wdo");
        ASSERT_TRUE(WriteValue(file, "Section", "Key", c.value));
        EXPECT_EQ(ReadValue(file, "Section", "Key", "default"), c.value);
        // Read as another run reads it: from the file's text, not from what the write kept.
        winsys::ini::ForgetParsedFiles();
        EXPECT_EQ(ReadValue(file, "Section", "Key", "default"), c.value);
        const std::string content = testing_support::ReadFile(file);
        EXPECT_EQ(content, "[Section]\r\nKey=" + c.line + "\r\n");

        // The same through a profile in memory, which writes the same line.
        MemoryProfile memory;
        {
            const auto redirect = memory.RedirectFrom(file);
            ASSERT_TRUE(WriteValue(file, "Section", "Key", c.value));
            EXPECT_EQ(ReadValue(file, "Section", "Key", "default"), c.value);
        }
        EXPECT_EQ(memory.Text(), content);
    }
}

// Lines as earlier versions wrote them (or a person typed them) read as they always did:
// blanks around the value and one pair of quotation marks go, a long value arrives whole.
TEST_F(ProfileValuesTest, FilesOfEarlierVersionsReadAsBefore) {
    const struct {
        const char* line;
        std::string expected;
    } cases[] = {
        {"Key=plain", "plain"},
        {"Key =  padded value  ", "padded value"},
        {"Key=\"http://quoted/\"", "http://quoted/"},
        {"Key='single'", "single"},
        {"Key=\"unbalanced", "\"unbalanced"},
        {"Key=C:\\new\\n", "C:\\new\\n"},
        {"Key=\"C:\\new\"", "C:\\new"},
        {"Key={IGNORE}", "{IGNORE}"},
        {"Key=IsWindowsXP(\"a\",\"b\")", "IsWindowsXP(\"a\",\"b\")"},
        {"Key=", ""},
        // Escaped forms typed by hand: a backslash before anything but "\\", "r" or "n"
        // stays, as does one at the end, and escapes follow each other without a gap.
        {"Key={ESCAPED}C:\\x\\", "C:\\x\\"},
        {"Key={ESCAPED}\\\\\\n\\r\\\\", "\\\n\r\\"},
        {"Key={ESCAPED}a\\\\\\", "a\\\\"},
        {"Key={ESCAPED}\\q\\nz", "\\q\nz"},
        {"Key={ESCAPED}", ""},
        // A Ctrl-Z ends the file only after the last line.
        {"Key=a\x1A\r\nNext=1", "a\x1A"},
        {"Key=a\x1A", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string file = File("old.wdo");
        testing_support::WriteFile(file, std::string("[Section]\r\n") + c.line + "\r\n");
        EXPECT_EQ(ReadValue(file, "Section", "Key"), c.expected);
    }
    const std::string file = File("old.wdo");
    testing_support::WriteFile(file, "[Section]\r\nLong=" + std::string(5000, 'l') + "\r\n");
    EXPECT_EQ(ReadValue(file, "Section", "Long"), std::string(5000, 'l'));
    EXPECT_EQ(ReadValue(file, "Section", "Missing", "fallback"), "fallback");
    EXPECT_EQ(ReadValue(File("none.wdo"), "Section", "Key", "fallback"), "fallback");
}

// A name that is empty ("[]", "=value", as a hand edit leaves them) is not listed, and the
// names after it are: an empty name would end the NUL-separated list early, and a part would
// then take every key after it as one the profile does not hold and silently not apply it.
// A key line without "=" is listed but holds nothing: a part leaves its setting as it is,
// where it would empty it for a key present and empty.
TEST_F(ProfileValuesTest, NameListsLeaveOutEmptyNamesOnly) {
    const std::string file = File("names.wdo");
    testing_support::WriteFile(file,
                               "[Network]\r\nAdapter=1\r\n=stray\r\nIPAddress=10.0.0.1\r\n"
                               "NameServer\r\nEmpty=\r\n[Printer]\r\n[]\r\n[Opera]\r\n");
    namespace util = platform::modUtilities;
    EXPECT_EQ(util::GetProfileKeyNames(file, "Network"),
              (std::vector<std::string>{"Adapter", "IPAddress", "NameServer", "Empty"}));
    EXPECT_EQ(util::GetProfileKeyList(file, "Network"),
              std::string("Adapter\0IPAddress\0NameServer\0Empty\0", 35));
    EXPECT_EQ(util::GetProfileSectionNames(file),
              (std::vector<std::string>{"Network", "Printer", "Opera"}));
    const platform::profile::SectionKeys keys(file, "Network");
    EXPECT_TRUE(keys.Holds("ADAPTER"));
    EXPECT_TRUE(keys.Holds("IPAddress"));
    EXPECT_TRUE(keys.Holds("empty"));
    EXPECT_FALSE(keys.Holds("NameServer"));
    EXPECT_FALSE(keys.Holds(""));

    testing_support::WriteFile(file, "[]\r\n=first\r\n[Network]\r\n=first\r\nAdapter=1\r\n");
    EXPECT_EQ(util::GetProfileSectionNames(file), std::vector<std::string>{"Network"});
    EXPECT_EQ(util::GetProfileKeyNames(file, "Network"), std::vector<std::string>{"Adapter"});
    EXPECT_TRUE(platform::profile::SectionKeys(file, "Network").Holds("Adapter"));
}

// A profile composed in memory is byte for byte the file that the same writes make of an
// empty file, key and section deletions, replaced values and names in other cases included.
TEST_F(ProfileValuesTest, AMemoryProfileIsTheFileTheWriterWouldMake) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"Enabled Sections", "General", "1"},
        {"Network", "ComputerName", "OFFICE"},
        {" Network ", " Workgroup ", "  spaced  "},
        {"network", "COMPUTERNAME", "renamed"},
        {"Drives", "Z", "\\\\server\\share"},
        {"Drives", "Z", nullptr},
        {"Drives", "Y", "kept"},
        {"Gone", "Key", "value"},
        {"Gone", nullptr, nullptr},
        {"Last", "Line\r\nBreak", "v"},
    };
    const std::string file = File("written.wdo");
    MemoryProfile memory;
    for (const auto& w : writes) {
        ASSERT_TRUE(WriteValue(file, w.section, w.key, w.value));
        const auto redirect = memory.RedirectFrom(file);
        ASSERT_TRUE(WriteValue(file, w.section, w.key, w.value));
    }
    EXPECT_EQ(memory.Text(), testing_support::ReadFile(file));
    const auto redirect = memory.RedirectFrom(file);
    EXPECT_EQ(ReadValue(file, "NETWORK", "computername"), "renamed");
    EXPECT_EQ(ReadValue(file, "Network", "Workgroup"), "  spaced  ");
}

// Only the name redirected reaches the memory, only while the redirect lives, and the last
// redirect of a name wins.
TEST_F(ProfileValuesTest, ARedirectReachesOnlyItsNameAndOnlyWhileItLives) {
    const std::string file = File("real.wdo");
    ASSERT_TRUE(WriteValue(file, "S", "K", "on disk"));
    MemoryProfile outer;
    MemoryProfile inner;
    {
        const auto first = outer.RedirectFrom(file);
        EXPECT_EQ(ReadValue(file, "S", "K", "none"), "none");
        ASSERT_TRUE(WriteValue(file, "S", "K", "outer"));
        {
            const auto second = inner.RedirectFrom(file);
            ASSERT_TRUE(WriteValue(file, "S", "K", "inner"));
            EXPECT_EQ(ReadValue(File("other.wdo"), "S", "K", "none"), "none");
        }
        EXPECT_EQ(ReadValue(file, "S", "K"), "outer");
    }
    EXPECT_EQ(ReadValue(file, "S", "K"), "on disk");
    EXPECT_EQ(inner.Text(), "[S]\r\nK=inner\r\n");
    EXPECT_FALSE(fs::exists(File("other.wdo")));
}

// A value that depends on the running system is resolved; any other keeps every byte.
TEST_F(ProfileValuesTest, OnlyConditionalValuesAreResolved) {
    EXPECT_EQ(platform::modUtilities::ResolveOSFunction("IsWindowsXP(\"xp \",\"other\")"), "xp ");
    EXPECT_EQ(platform::modUtilities::ResolveOSFunction("\"Front desk\"  "), "\"Front desk\"  ");
    EXPECT_EQ(platform::modUtilities::ResolveOSFunction("trailing  "), "trailing  ");
}

}  // namespace
