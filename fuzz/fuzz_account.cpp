// The scrambled account of a profile: any text given to the unscrambler, and the round
// trip of the scrambler.

#include <cstdlib>
#include <string>

#include "fuzz/FuzzMachine.h"
#include "platform/clsRegKey.h"
#include "winsys/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::InputScope input;
    const std::string text = fuzzing::Text(data, size);
    const platform::clsRegKey scrambler;
    // Digits that unscramble must be exactly what scrambling the text gives, but for the case
    // of the hexadecimal digits, which may be written in either.
    if (const auto clear = scrambler.PassTwo(text, false); clear && !text.empty()) {
        if (scrambler.PassOne(*clear) != winsys::UpperAnsi(text)) {
            std::abort();
        }
    }
    (void)scrambler.PassTwo(text, true);
    const auto back = scrambler.PassTwo(scrambler.PassOne(text), false);
    if (!back || *back != text) {
        std::abort();
    }
    return 0;
}
