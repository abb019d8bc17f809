/*
 * Checks two numeric helpers. LeadingNumber reads the decimal number at the start of a text.
 * RoundHalfEven rounds a double to a long long, sending halves to the even neighbour. The tables
 * pin down the edge cases: stray characters, blanks, missing digits, values beyond the range of a
 * double, NaN, and values outside long long.
 */
#include "platform/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct LeadingCase {
    const char* text;
    double expected;
};

TEST(LeadingNumber, TakesTheLeadingDecimalNumber) {
    const LeadingCase cases[] = {
        {"7.10", 7.1},     {"4.79", 4.79},   {"6.00.2800.1106", 6.0},
        {"  12abc", 12.0}, {"1 2 3", 123.0},  // blanks are skipped, also between digits
        {"\t5.5", 5.5},    {".5", 0.5},      {"7.", 7.0},
        {"", 0.0},         {"   ", 0.0},     {"v7.1", 0.0},
        {"-3", 0.0},  // no sign: the minus stops the reading
        {"1,5", 1.0},      {"00042", 42.0},
    };
    // Reading stops at the first character that is not a digit, a blank or the first dot. So
    // "6.00.2800.1106" gives 6.0 at its second dot, "1,5" gives 1 at the comma, and a leading
    // letter or sign gives 0.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(platform::LeadingNumber(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(LeadingNumber, BeyondTheRangeOfADouble) {
    const std::string zeros(400, '0');
    const struct {
        std::string text;
        double expected;
    } cases[] = {
        {"0." + zeros + "1", 0.0},
        {"  0." + zeros + "1x", 0.0},
        {"." + zeros + "7", 0.0},
        {"1" + zeros, std::numeric_limits<double>::infinity()},
        {"001" + zeros + ".5", std::numeric_limits<double>::infinity()},
    };
    // With 400 zeros, a fraction falls below the smallest double and reads as 0, while an integer
    // grows past the largest and reads as infinity. The message keeps only the first 12 characters
    // of the text.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::LeadingNumber(c.text), c.expected) << "text: " << c.text.substr(0, 12);
    }
}

struct RoundCase {
    double value;
    long long expected;
};

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const RoundCase cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {7.0, 7},
        {0.0, 0},
        {1e15 + 0.5, 1000000000000000LL},
    };
    // 1e15 + 0.5 is exact in a double, because doubles near 1e15 are spaced 0.125 apart. It is
    // therefore a true half and goes to the even 1e15.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::RoundHalfEven(c.value), c.expected) << "value: " << c.value;
    }
}

TEST(RoundHalfEven, OutOfRangeAndNaNDoNotOverflow) {
    // NaN gives 0. Values beyond long long, infinity included, clamp to its largest or smallest
    // value instead of overflowing.
    EXPECT_EQ(platform::RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(platform::RoundHalfEven(1e300), std::numeric_limits<long long>::max());
    EXPECT_EQ(platform::RoundHalfEven(-1e300), std::numeric_limits<long long>::min());
    EXPECT_EQ(platform::RoundHalfEven(std::numeric_limits<double>::infinity()),
              std::numeric_limits<long long>::max());
}

}  // namespace
