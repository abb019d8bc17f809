// The account scrambler: round trips, the scrambled form, and damaged values.

#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clsRegKey.h"

namespace {

using platform::clsRegKey;

// True only when every character is one of the sixteen upper-case digits; an empty text also
// passes.
bool IsUpperHex(const std::string& text) {
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// Texts of every length up to 126 characters; across the seeds every position carries
// every one of the 256 character codes, NUL and the codes above 127 included.
std::vector<std::string> SpreadTexts(std::size_t length) {
    std::vector<std::string> texts;
    // At position 2, seed 250 gives (250 + 14) & 0xFF = 8; the step of 7 keeps neighbouring
    // characters of one text apart.
    for (unsigned seed = 0; seed < 256; ++seed) {
        std::string text(length, '\0');
        for (std::size_t i = 0; i < length; ++i) {
            text[i] = static_cast<char>((seed + i * 7) & 0xFF);
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(clsRegKeyTest, RoundTripHoldsForEveryTextUpTo126Characters) {
    const clsRegKey key;
    for (std::size_t length = 0; length <= 126; ++length) {
        for (const std::string& text : SpreadTexts(length)) {
            const std::string scrambled = key.PassOne(text);
            // Two digits per character plus two for the check: "Join2Corp!" has 10 characters and
            // scrambles to 22 digits.
            ASSERT_EQ(scrambled.size(), 2 * length + 2);
            ASSERT_TRUE(IsUpperHex(scrambled)) << scrambled;

            // Without the check flag the check character is stripped, and the clear text comes
            // back exactly, NULs and codes above 127 included.
            const auto back = key.PassTwo(scrambled, false);
            ASSERT_TRUE(back.has_value()) << "length " << length;
            ASSERT_EQ(*back, text) << "length " << length;

            // With the flag set, the check character stays appended, so the result is one
            // character longer than the text and begins with it.
            const auto withCheck = key.PassTwo(scrambled, true);
            ASSERT_TRUE(withCheck.has_value());
            ASSERT_EQ(withCheck->size(), length + 1);
            ASSERT_EQ(withCheck->substr(0, length), text);
        }
    }
}

TEST(clsRegKeyTest, ReadableAccountTextsRoundTrip) {
    const clsRegKey key;
    for (const std::string text :
         {"Administrator", "CORP\\jsmith", "p@ss w\xF6rd!", " leading and trailing ", "a"}) {
        // The optional returned by PassTwo compares equal to the text only when it holds a value,
        // so a refused value fails here too.
        EXPECT_EQ(key.PassTwo(key.PassOne(text), false), text);
    }
}

// Accounts as existing profile files hold them: a scrambler that changes in any way would
// read every one of them as damaged, so the scrambled texts stand here as written.
TEST(clsRegKeyTest, StoredAccountsKeepTheirScrambledForm) {
    const struct {
        const char* name;
        std::string clear;
        const char* scrambled;
    } cases[] = {
        {"Empty", "", "49"},
        {"OneCharacter", "a", "6059"},
        {"OneCharacterAtTheTop", "~", "7F8E"},
        {"Password", "Join2Corp!", "4B811D291331278BE490E7"},
        {"CharactersAbove127", "Gr\xFC\xDF Gott \xA7\x80\xFF", "4671F8DA274F667F782DA890EE1F"},
        {"Long",
         "svc-domain-join@corp.example.com/Workstations/Reception Desk/Building 7/Floor 3/Room 301",
         "727567286367646A6563227A7E7A7A5574776B6B327867414C534840094B4646037A40425A404054435156"
         "554F126D25222634312E27276B08283C3B7E11213C3B3C30353B7D684F270F0B0A15485A443E02001D51"
         "4044444D"},
    };
    const clsRegKey key;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both directions are pinned: a change to PassOne alone or to PassTwo alone fails one of
        // these two lines.
        EXPECT_EQ(key.PassOne(c.clear), c.scrambled);
        EXPECT_EQ(key.PassTwo(c.scrambled, false), c.clear);
    }
}

// A scrambled text edited by hand or written by another tool may spell its digits in lower
// case, or in both: it stands for the same text.
TEST(clsRegKeyTest, LowerCaseDigitsReadAsTheSameText) {
    const clsRegKey key;
    for (const std::string& text :
         {std::string(), std::string("Join2Corp!"), std::string("Gr\xFC\xDF Gott \xA7\x80\xFF")}) {
        const std::string scrambled = key.PassOne(text);
        std::string lower = scrambled;
        std::string mixed = scrambled;
        for (std::size_t i = 0; i < scrambled.size(); ++i) {
            // The cast to unsigned char keeps std::tolower within its defined argument range;
            // decimal digits stay as they are and only A to F change.
            lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(scrambled[i])));
            // Even positions are lowered and odd ones stay upper, so every pair mixes the two
            // cases.
            if (i % 2 == 0)
                mixed[i] = lower[i];
        }
        EXPECT_EQ(key.PassTwo(lower, false), text) << lower;
        EXPECT_EQ(key.PassTwo(mixed, false), text) << mixed;
    }
    // Still not a hexadecimal digit.
    EXPECT_EQ(key.PassTwo("4g", false), std::nullopt);
}

TEST(clsRegKeyTest, EmptyTextScramblesToItsCheckAlone) {
    const clsRegKey key;
    const std::string scrambled = key.PassOne("");
    ASSERT_EQ(scrambled.size(), 2u);
    // The two digits, read as hexadecimal, equal the code of PassThree's single character for the
    // empty text, so the empty text's value is its check alone.
    EXPECT_EQ(std::stoi(scrambled, nullptr, 16), static_cast<unsigned char>(key.PassThree("")[0]));
    // An empty value, with no check digits at all, still reads as the empty text rather than as
    // damage.
    EXPECT_EQ(key.PassTwo("", false), std::string());
    EXPECT_EQ(key.PassTwo(scrambled, false), std::string());
}

TEST(clsRegKeyTest, TheSameCharacterScramblesDifferentlyAtEachPosition) {
    const clsRegKey key;
    const std::string scrambled = key.PassOne(std::string(126, 'a'));
    std::set<std::string> pairs;
    // Stops before the last pair, which is the check: 126 characters give 254 digits and 126 text
    // pairs.
    for (std::size_t i = 0; i + 2 < scrambled.size(); i += 2) {
        pairs.insert(scrambled.substr(i, 2));
    }
    // 126 distinct pairs means no two positions scramble a to the same byte; 61 is a's own code in
    // hexadecimal.
    EXPECT_EQ(pairs.size(), 126u);
    EXPECT_EQ(pairs.count("61"), 0u) << "a shows as itself somewhere";
}

TEST(clsRegKeyTest, CheckCharacterIsOneCharacterAndDependsOnOrder) {
    const clsRegKey key;
    EXPECT_EQ(key.PassThree("").size(), 1u);
    EXPECT_EQ(key.PassThree("0A1B").size(), 1u);
    // Two texts with the same characters in a different order must get different checks, so the
    // check weighs position and not just content.
    EXPECT_NE(key.PassThree("0A1B"), key.PassThree("A01B"));
    EXPECT_NE(key.PassThree("0A1B"), key.PassThree("0A1C"));
}

TEST(clsRegKeyTest, EverySingleChangedDigitIsReportedAsDamage) {
    const clsRegKey key;
    const char* const kDigits = "0123456789ABCDEF";
    for (const std::string text : {"", "x", "jsmith", "S3cret-Passw0rd", "CORP\\Administrator"}) {
        const std::string scrambled = key.PassOne(text);
        // Every position, check digits included, is set in turn to each of the 15 other digits,
        // and each change must make PassTwo return no value.
        for (std::size_t i = 0; i < scrambled.size(); ++i) {
            for (const char* d = kDigits; *d != '\0'; ++d) {
                if (*d == scrambled[i]) {
                    continue;
                }
                std::string damaged = scrambled;
                damaged[i] = *d;
                EXPECT_FALSE(key.PassTwo(damaged, false).has_value())
                    << "digit " << i << " of the value for [" << text << "] set to " << *d;
            }
        }
    }
}

TEST(clsRegKeyTest, SwappedNeighbouringDigitsAreReportedAsDamage) {
    const clsRegKey key;
    const std::string scrambled = key.PassOne("Administrator");
    // The bound stops before the last pair, so every swap stays among the text digits and never
    // touches the check.
    for (std::size_t i = 0; i + 1 < scrambled.size() - 2; ++i) {
        // Equal neighbours would swap to the same value, which is no damage.
        if (scrambled[i] == scrambled[i + 1]) {
            continue;
        }
        std::string damaged = scrambled;
        std::swap(damaged[i], damaged[i + 1]);
        EXPECT_FALSE(key.PassTwo(damaged, false).has_value()) << "swap at " << i;
    }
}

TEST(clsRegKeyTest, MalformedValuesAreReportedAsDamage) {
    const clsRegKey key;
    const std::string good = key.PassOne("jsmith");
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"odd length", good.substr(0, good.size() - 1)},
        {"last pair cut off", good.substr(0, good.size() - 2)},
        {"one character", "A"},
        {"not hexadecimal", "ZZ" + good.substr(2)},
        {"blank inside", good.substr(0, 2) + " " + good.substr(3)},
        {"clear text", "jsmith"},
        {"extra pair", good + "00"},
    };
    // Each malformed value is refused both with and without the check flag; an extra 00 pair or
    // bare clear text is refused like a cut-off value.
    for (const auto& c : cases) {
        EXPECT_FALSE(key.PassTwo(c.value, false).has_value()) << c.name;
        EXPECT_FALSE(key.PassTwo(c.value, true).has_value()) << c.name;
    }
}

}  // namespace
