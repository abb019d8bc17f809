// Operating-system-dependent profile values over machines of each family.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/RaisedError.h"
#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"

namespace {

using platform::modUtilities::EvaluateOSFunction;
using platform::modUtilities::GetOSFunctionResult;

// The prefixes are written in mixed case, so the expected results hold only if prefix matching
// ignores case. firstOn holds the templates on which the condition is true.
struct PrefixCase {
    const char* prefix;
    std::set<std::string> firstOn;  // templates on which the first alternative is chosen
};

// "unsupported" counts as an NT platform but matches none of the single-version prefixes.
const PrefixCase kPrefixes[] = {
    {"iswindows9x(", {"95", "98", "me"}},
    {"IsWindowsNT(", {"nt4"}},
    {"ISWINDOWS2000(", {"2000"}},
    {"IsWindowsXP(", {"xp", "xphome"}},
    {"iswindowsXPhome(", {"xphome"}},
    {"IsWindows2003(", {"2003"}},
    {"IsNTPlatform(", {"nt4", "2000", "xp", "xphome", "2003", "unsupported"}},
};

class OsFunctionByTemplate : public ::testing::TestWithParam<const char*> {};

// Trace: on template "xphome" the value IsWindowsXP("first one", "second") gives "first one",
// because "xphome" is in that prefix's firstOn. On "2000" the same value gives "second".
TEST_P(OsFunctionByTemplate, EachPrefixChoosesItsAlternative) {
    const std::string templateName = GetParam();
    testing_support::TestMachine m(templateName);
    for (const PrefixCase& c : kPrefixes) {
        const std::string value = std::string(c.prefix) + "\"first one\", \"second\")";
        const std::string expected = c.firstOn.count(templateName) ? "first one" : "second";
        EXPECT_EQ(EvaluateOSFunction(value), expected) << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, OsFunctionByTemplate,
                         ::testing::Values("95", "98", "me", "nt4", "2000", "xp", "xphome", "2003",
                                           "unsupported"));

struct PlainCase {
    const char* name;
    std::string value;
    std::string expected;
};

class OsFunctionPlainValue : public ::testing::TestWithParam<PlainCase> {};

// A value is cut at its first NUL, and its trailing blanks are dropped. A prefix counts only at
// the very start and only with its opening parenthesis; otherwise the value comes back unresolved.
TEST_P(OsFunctionPlainValue, ComesBackCut) {
    testing_support::TestMachine m("xp");
    EXPECT_EQ(EvaluateOSFunction(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OsFunctionPlainValue,
    ::testing::Values(
        PlainCase{"TrailingNulPart", std::string("abc\0def", 7), "abc"},
        PlainCase{"TrailingBlanks", "abc   ", "abc"},
        PlainCase{"LeadingBlanksHideThePrefix", "  iswindowsxp(\"a\", \"b\")  ",
                  "  iswindowsxp(\"a\", \"b\")"},
        PlainCase{"PrefixWithoutParenthesis", "iswindowsxp \"a\", \"b\"",
                  "iswindowsxp \"a\", \"b\""},
        PlainCase{"AlternativeKeepsItsBlanks", "iswindowsxp(\" a b \", \"c\")", " a b "},
        PlainCase{"EmptyAlternative", "iswindowsxp(\"\", \"c\")", ""},
        PlainCase{"PrefixAfterNulIsIgnored", std::string("x\0iswindowsxp(\"a\",\"b\")", 22), "x"},
        PlainCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

// A missing alternative is looked up only when that alternative is chosen. On "xp" the first piece
// exists, so nothing is raised. On "2000" the condition is false and the second piece is absent,
// which raises subscript-out-of-range.
TEST(OsFunctionTest, MissingAlternativeRaisesIndexErrorOnlyWhenChosen) {
    const std::string oneAlternative = "iswindowsxp(\"only\")";
    {
        testing_support::TestMachine m("xp");
        EXPECT_EQ(EvaluateOSFunction(oneAlternative), "only");
    }
    {
        testing_support::TestMachine m("2000");
        try {
            EvaluateOSFunction(oneAlternative);
            ADD_FAILURE() << "no error raised";
        } catch (const platform::RaisedError& e) {
            EXPECT_EQ(e.Number(), platform::kErrSubscriptOutOfRange);
        }
        // Here the condition is true on "2000", but without quotation marks there is no first
        // piece, so the call still raises.
        EXPECT_THROW(EvaluateOSFunction("isntplatform(no quotes)"), platform::RaisedError);
        EXPECT_EQ(EvaluateOSFunction("iswindows2000(\"a\")"), "a");
    }
}

// The value is cut at its quotation marks. A true condition takes piece 1 and a false one takes
// piece 3. For f("a","b") the pieces are f(, a, the comma, b, ), so piece 1 is "a" and piece 3 is
// "b".
TEST(OsFunctionTest, GetOSFunctionResultPicksPieceOneOrThree) {
    const struct {
        const char* value;
        bool condition;
        const char* expected;
    } cases[] = {
        {"f(\"a\",\"b\")", true, "a"},
        {"f(\"a\",\"b\")", false, "b"},
        {"f(\"a\" , \"b\" , \"c\")", false, "b"},
        {"\"\"\"\"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetOSFunctionResult(c.value, c.condition), c.expected) << c.value;
    }
    // f("a") yields only three pieces, numbered 0 to 2, so piece 3 does not exist.
    EXPECT_THROW(GetOSFunctionResult("f(\"a\")", false), platform::RaisedError);
    // f(a) has no quotation mark, so piece 1 does not exist.
    EXPECT_THROW(GetOSFunctionResult("f(a)", true), platform::RaisedError);
}

TEST(OsFunctionTest, EveryEvaluationAsksForTheTagOnce) {
    testing_support::TestMachine m("2003");
    auto tagLines = [&] {
        return testing_support::LogTexts(m, "Debug",
                                         "modAPI - GetCurrentOSTag: Major = 5  Minor = 2")
            .size();
    };
    // The test counts tag lines as a difference, so lines logged before the loop, such as by
    // setting up the machine, do not matter.
    const auto before = tagLines();
    const std::vector<std::string> values = {"plain", "iswindows2003(\"a\",\"b\")", "x\0y", ""};
    for (const std::string& value : values) {
        EvaluateOSFunction(value);
    }
    // Four values are evaluated, plain and empty ones included, so four new tag lines are
    // expected.
    EXPECT_EQ(tagLines() - before, values.size());
}

}  // namespace
