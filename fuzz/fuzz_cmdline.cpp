// The main program's command line: any text cut the Windows way, and any argument vector
// (the input cut at NUL bytes), every switch looked up in the tokens; masking leaves no
// password in the text that reaches the log.

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzMachine.h"

namespace {

// Every pwd token of the masked line must hold the mask or nothing.
void CheckMasked(const std::string& masked) {
    const auto& pwd = app::SwitchOf(app::SwitchId::Pwd);
    for (const std::string& token :
         app::TokenizeCommandLine(masked, std::numeric_limits<std::size_t>::max())) {
        if (app::FindSwitchToken(pwd.name, {token}).empty()) {
            continue;
        }
        const std::string value = app::SwitchValue(pwd, token);
        if (!value.empty() && value != "********") {
            std::abort();
        }
    }
}

// A Windows-way text gives at most the limit of tokens; an argument vector at most that many
// for each argument.
void LookUpEverySwitch(const std::vector<std::string>& tokens, std::size_t texts) {
    if (tokens.size() > app::kMaxCommandLineArgs * texts) {
        std::abort();
    }
    for (const auto& row : app::CommandSwitches()) {
        (void)app::SwitchValue(row, app::FindSwitchToken(row.name, tokens));
    }
    if (!tokens.empty()) {
        (void)app::IsPlainProfileToken(tokens.front());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A lone relative profile is completed from the machine's current folder.
    fuzzing::UseMachine();
    const std::string text = fuzzing::Text(data, size);
    LookUpEverySwitch(app::TokenizeCommandLine(text), 1);
    CheckMasked(app::MaskedLine(text));

    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\0') {
            arguments.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    LookUpEverySwitch(app::TokensFromArguments(arguments), arguments.size());
    (void)app::MaskedArguments(arguments);
    return 0;
}
