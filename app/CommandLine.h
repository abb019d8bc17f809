#pragma once
// The grammar of the main program's command line, without the window that carries it out.
//
// Written the Windows way (the tray program, the file association and scripts pass lines so)
// the text is cut into tokens at every "/" outside double quotes: a quoted part is never
// cut (a host path passes so), the quotes are dropped, blanks stay inside tokens, at most
// 10 tokens. A switch is the first token that begins with its name in any case; its value
// is the rest of the token after the name and one more character.
//
// Here the line comes as an argument vector, and a host path holds "/" itself. So the
// tokens are built per argument: an argument is cut the Windows way, except that
//  - an argument that follows a switch which takes a value (load, uid, pwd, save, export),
//    written alone, and that does not begin with a switch of its own is that switch's whole
//    value ("load" + " " + the argument), never cut; after load, save and export a host
//    path is the value even when a folder of it is called like a switch and does not exist
//    ("/apply-lab/p.wdo"), and a relative one is completed from the shell's folder;
//  - the colon spelling "/load:VALUE" (uid, pwd, save, export alike) takes the rest of the
//    argument whole as the value, up to a blank followed by another switch;
//  - a host path (an argument that begins with "/" and whose first folder exists), an
//    argument that names an existing file ending in ".wdo", and a profile path written the
//    host's way ("reboot-lab/Lab.wdo") stay one token, made absolute, so that the token
//    begins with "/" and no switch matches it (a lone profile named help.wdo that exists
//    opens);
//  - a relative profile path written the Windows way and given alone without any "/"
//    ("save.wdo") is completed from the current folder: a profile whose name begins like a
//    switch is that profile, not the switch, also when it does not exist (it is then told
//    as missing; read as a switch, "save.wdo" would save over the file "wdo");
//  - a Windows path with "/" among its separators and a drive or a backslash
//    ("C:/Profiles/save me/x.wdo", "\Profiles/print-lab/a.wdo"), and an argument that names
//    an existing profile of the machine, are one token as well (a relative one completed
//    from the current folder); a profile written directly before a switch
//    ("C:\Profiles\lab.wdo/force") keeps the Windows way.
// The limit of 10 tokens is that of one Windows-way text: each argument is one, and the
// separate arguments of a shell are all taken.
//
// The pwd value never reaches a log line: MaskedLine and MaskedToken put asterisks in its
// place, in a Windows-way text up to the next switch.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::size_t kMaxCommandLineArgs = 10;

enum class SwitchId {
    Hidden,
    About,
    Help,
    Load,
    Uid,
    Pwd,
    Save,
    Export,
    Apply,
    Print,
    Force,
    Prompt,
    Manual,
    Reboot,
    Shutdown,
    Suspend,
    PlainFile,
};

// One row of the switch table, in the order the switches are looked up and run.
struct CommandSwitch {
    SwitchId id;
    std::string_view name;         // empty for the plain profile path (row 17)
    std::size_t valueStart;        // 1-based character where the value starts; 0: no value
    bool trimValue;                // blanks removed at both ends of the value
    bool countsAsFound;            // acting counts as "some switch has acted"
    bool endsProgram;              // the run ends without showing the window
    bool onlyWhenRestartPending;   // acts only with the reset indicator on or force
    std::string_view restartMode;  // the ResetPC mode of a restart switch
};

// The 17 rows in order.
const std::array<CommandSwitch, 17>& CommandSwitches();
const CommandSwitch& SwitchOf(SwitchId id);

// The Windows way: tokens of a command-line text.
std::vector<std::string> TokenizeCommandLine(std::string_view line,
                                             std::size_t maxArgs = kMaxCommandLineArgs);

// The tokens of an argument vector (without the program's own path), as described above;
// maxArgs limits the tokens of each argument.
std::vector<std::string> TokensFromArguments(const std::vector<std::string>& arguments,
                                             std::size_t maxArgs = kMaxCommandLineArgs);

// The arguments of a vector of several that no switch takes and that would otherwise be
// dropped unseen or leave the run doing what nobody asked: a path beside switches (it
// opens only alone, or before force alone; "p.wdo /apply" would apply the running
// configuration) and a word beginning with "-" (a switch of other programs' spelling).
// None for a single argument, a Windows-way text whose grammar stays.
std::vector<std::string> StrayArguments(const std::vector<std::string>& arguments);

// The first token that begins with `name` (any case); empty when none does.
std::string FindSwitchToken(std::string_view name, const std::vector<std::string>& tokens);

// The value of a switch's token: from the row's value character on, trimmed for load.
std::string SwitchValue(const CommandSwitch& row, const std::string& token);

// Whether token 0 is a profile path for row 17: ends in ".wdo" in any case.
bool IsPlainProfileToken(const std::string& token);

// The token with a pwd value replaced by asterisks (other tokens unchanged).
std::string MaskedToken(const std::string& token);
// A Windows-way command-line text with every pwd value replaced by asterisks.
std::string MaskedLine(std::string_view line);
// The argument vector as one line for the log, pwd values replaced by asterisks.
std::string MaskedArguments(const std::vector<std::string>& arguments);

}  // namespace app
