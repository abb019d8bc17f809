#pragma once
// The program's own scrambler for the account texts that a profile file stores.
//
// PassOne turns a text into upper-case hexadecimal digits, two per character (each
// character's code combined with a value of its position), followed by two digits of a
// check character computed over the digits before them. PassTwo turns such digits back.
// It takes no key and is no encryption: it only keeps a text from being read at a glance.
//
// PassTwo verifies the check character: digits that were changed, cut short or are not
// the scrambler's form come back as nullopt, never as a different text. The class keeps
// no state and logs nothing; neither the clear nor the scrambled text may reach a log.

#include <optional>
#include <string>

namespace platform {

class clsRegKey {
public:
    // The scrambled form: 2n + 2 upper-case hexadecimal digits for a text of n characters.
    std::string PassOne(const std::string& text) const;

    // The text back from its scrambled form; with keepCheck the decoded check character
    // stays at the end. The empty text gives the empty text. nullopt: the value is damaged
    // (odd length, a character that is no upper-case hexadecimal digit, or a check
    // character that does not match the digits before it).
    std::optional<std::string> PassTwo(const std::string& scrambled, bool keepCheck) const;

    // The check character of a text (one character).
    std::string PassThree(const std::string& text) const;
};

}  // namespace platform
