// Profile values that depend on the running Windows version: a value written as
// prefix("first", "second") loads as the first alternative when the running system
// matches the prefix and as the second otherwise.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modUtilities.h"

namespace platform::modUtilities {

namespace {

// Five conditions compare the operating-system tag; XPHome and NTPlatform ask modAPI directly and
// ignore the tag.
enum class OsCondition { Tag9x, TagNT, Tag2K, TagXP, XPHome, Tag2003, NTPlatform };

struct OsPrefix {
    const char* prefix;
    OsCondition condition;
};

// Tried in this order; the first match decides. "iswindowsxp(" cannot match
// "iswindowsxphome(" because the twelfth characters differ.
const OsPrefix kPrefixes[] = {
    {"iswindows9x(", OsCondition::Tag9x},       {"iswindowsnt(", OsCondition::TagNT},
    {"iswindows2000(", OsCondition::Tag2K},     {"iswindowsxp(", OsCondition::TagXP},
    {"iswindowsxphome(", OsCondition::XPHome},  {"iswindows2003(", OsCondition::Tag2003},
    {"isntplatform(", OsCondition::NTPlatform},
};

// Only A to Z fold, independent of the locale; kPrefixes is written in lower case, so only the
// text side needs folding.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Views: every value a part reads is tried against every prefix.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // Checking the length first keeps text[i] inside the view for every i below the prefix's size.
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// A tag other than the five compared makes every tag condition false, so such a value loads its
// second alternative.
bool Holds(OsCondition condition, const std::string& tag) {
    switch (condition) {
        case OsCondition::Tag9x:
            return tag == "9x";
        case OsCondition::TagNT:
            return tag == "NT";
        case OsCondition::Tag2K:
            return tag == "2K";
        case OsCondition::TagXP:
            return tag == "XP";
        case OsCondition::XPHome:
            return modAPI::IsXPHomeEdition();
        case OsCondition::Tag2003:
            return tag == "2003";
        case OsCondition::NTPlatform:
            return modAPI::IsNTPlatform();
    }
    return false;
}

// The text is tested as it is, before TrimNull, so a leading blank hides a prefix: "
// IsWindowsXP(...)" counts as a value without one.
bool HasOSPrefix(const std::string& text) {
    for (const OsPrefix& entry : kPrefixes) {
        if (StartsWithNoCase(text, entry.prefix)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Split at every double quote: IsWindowsXP("a","b") gives the pieces IsWindowsXP(, a, the comma, b
// and ), so true picks piece 1 "a" and false piece 3 "b"; the text between and around the
// alternatives is never checked.
std::string GetOSFunctionResult(const std::string& value, bool condition) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t quote = value.find('"', start);
        if (quote == std::string::npos) {
            pieces.push_back(value.substr(start));
            break;
        }
        pieces.push_back(value.substr(start, quote - start));
        start = quote + 1;
    }
    const std::size_t wanted = condition ? 1 : 3;
    // There is one piece more than there are quotes, so piece 3 needs at least three quotes:
    // IsWindowsXP("a") has two quotes and three pieces, and raises error 9 when the condition is
    // false.
    if (wanted >= pieces.size()) {
        throw RaisedError(kErrSubscriptOutOfRange, "Subscript out of range",
                          "modUtilities:GetOSFunctionResult");
    }
    return pieces[wanted];
}

std::string ResolveOSFunction(const std::string& value) {
    return HasOSPrefix(value) ? EvaluateOSFunction(value) : value;
}

std::string ResolveOSFunction(std::string&& value) {
    if (HasOSPrefix(value)) {
        return EvaluateOSFunction(value);
    }
    // Only a value without a prefix is moved from; with a prefix the argument is left as it was.
    return std::move(value);
}

bool ResolvesOnEverySystem(const std::string& value) {
    if (!HasOSPrefix(value)) {
        return true;
    }
    // The second alternative, which most systems take, ends at the fourth double quote.
    const std::string text = TrimNull(value);
    // Three quotes already give four pieces, so a value passing this check has both piece 1 and
    // piece 3 that GetOSFunctionResult may ask for.
    return std::count(text.begin(), text.end(), '"') >= 3;
}

std::string UnresolvableValueText(const std::string& section, const std::string& key) {
    return "The value of [" + section + "] " + key +
           " begins like a value chosen by Windows version, as IsWindowsXP(\"first\",\"second\"), "
           "without both values in quotes: a profile holding it could not be opened on every "
           "system, so it was not saved.";
}

std::string EvaluateOSFunction(const std::string& value) {
    const std::string text = TrimNull(value);
    // The tag is fetched before any prefix test, so a value without a prefix also costs the
    // lookup.
    const std::string tag = modAPI::GetCurrentOSTag();
    for (const OsPrefix& entry : kPrefixes) {
        if (StartsWithNoCase(text, entry.prefix)) {
            return GetOSFunctionResult(text, Holds(entry.condition, tag));
        }
    }
    return text;
}

}  // namespace platform::modUtilities
