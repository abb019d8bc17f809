#include "app/CommandLine.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/modAPI.h"
#include "platform/modUtilities.h"
#include "winsys/Text.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMask = "********";

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != Lower(prefix[i]))
            return false;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string WithoutQuotes(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '"')
            out += c;
    return out;
}

// The host's name of a path of the arguments, which are the programs' text (code page 1252).
fs::path HostPath(const std::string& argument) {
    return fs::path(winsys::AnsiToUtf8(argument));
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// An argument that begins with "/" and whose first folder exists on the host: a host path,
// whatever its first folder is called.
bool IsHostPath(const std::string& argument) {
    if (argument.size() < 2 || argument[0] != '/')
        return false;
    const auto rest = argument.find_first_not_of('/');
    if (rest == std::string::npos)
        return false;
    const auto end = argument.find('/', rest);
    return Exists(HostPath(argument.substr(0, end)));
}

// A host path, without quotes, whose file or folder exists.
bool NamesHostPlace(const std::string& path) {
    if (path.size() < 2 || path[0] != '/' || path.find('"') != std::string::npos)
        return false;
    std::error_code ec;
    const fs::path host = HostPath(path);
    return Exists(host) || fs::is_directory(host.parent_path(), ec);
}

bool NamesProfileFile(const std::string& argument) {
    std::error_code ec;
    return IsPlainProfileToken(argument) && fs::is_regular_file(HostPath(argument), ec);
}

// A profile of the machine that exists under this Windows name, relative ones taken from
// the machine's current folder: whatever its folders are called, it is that file.
bool NamesMachineProfile(const std::string& argument) {
    if (!IsPlainProfileToken(argument) || argument[0] == '/' ||
        argument.find('"') != std::string::npos)
        return false;
    try {
        return platform::modUtilities::FileNamedExists(argument);
    } catch (const std::exception&) {
        return false;  // no machine to look at, or a name no file can have
    }
}

// A drive at the start of a path ("C:\\x", "C:/x", "C:x").
bool HasDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A path argument as one token, absolute so that it begins with "/" (no switch begins so)
// and names the same file whatever folder the machine calls current.
std::string PathToken(const std::string& argument) {
    if (argument[0] == '/')
        return argument;
    std::error_code ec;
    const fs::path folder = fs::current_path(ec);
    if (ec)
        return argument;
    const fs::path absolute = fs::path(winsys::AnsiFromHostPath(folder.native())) / argument;
    return absolute.lexically_normal().string();
}

// A path written the host's way, whether or not its folders exist: "/" between names, and
// none of what a Windows-way text holds (a backslash, a colon, quotes, a blank before "/").
// Absolute, it has at least two names ("/apply-lab/p.wdo"; "/apply" alone is the switch);
// relative, at least one folder ("lab/p.wdo").
bool LooksLikeHostPath(const std::string& argument) {
    if (argument.find_first_of("\\:\"") != std::string::npos ||
        argument.find(" /") != std::string::npos)
        return false;
    if (argument.empty() || argument[0] != '/')
        return argument.find('/') != std::string::npos;
    return argument.size() > 1 && argument[1] != '/' && argument.find('/', 1) != std::string::npos;
}

// A path written the Windows way with "/" among its separators, which the machine takes as
// "\\" ("C:/Profiles/print-lab/a.wdo", "\\Profiles/help/a.wdo", "Profiles\\save me/a.wdo"):
// a drive, or a backslash, and none of what makes a Windows-way text (quotes, a blank
// before "/"). A profile written directly before a switch ("C:\\Profiles\\lab.wdo/force")
// keeps its grammar: the path then ends at that "/".
bool LooksLikeWindowsPath(const std::string& argument) {
    if (argument.empty() || argument[0] == '/' || argument.find('/') == std::string::npos ||
        argument.find('"') != std::string::npos || argument.find(" /") != std::string::npos)
        return false;
    if (!HasDrive(argument) && argument.find('\\') == std::string::npos)
        return false;
    return IsPlainProfileToken(argument) ||
           !IsPlainProfileToken(argument.substr(0, argument.find('/')));
}

// Whether the switch takes a path, which the shell's folder completes when it is relative.
bool TakesPath(const CommandSwitch& row) {
    return row.id == SwitchId::Load || row.id == SwitchId::Save || row.id == SwitchId::Export;
}

// A relative host path given on its own is the shell's: made absolute from the folder the
// program was started in. Windows paths (a drive, a backslash) and empty values stay. The
// report trims its file name, so the blanks around it go before the folder is put in front:
// inside the path they would stay part of the name, and blanks alone would name the folder.
std::string PathValue(const CommandSwitch& row, const std::string& argument) {
    const bool trim = row.trimValue || row.id == SwitchId::Export;
    const std::string value = trim ? TrimBlanks(argument) : argument;
    if (!TakesPath(row) || value.empty() || value[0] == '/' ||
        value.find('\\') != std::string::npos || (value.size() >= 2 && value[1] == ':'))
        return value;
    return PathToken(value);
}

// A Windows-way switch at the start of the argument ("/Apply", "/pwd:x"), not a host path.
bool BeginsWithSwitch(const std::string& argument) {
    if (argument.empty() || argument[0] != '/' || IsHostPath(argument))
        return false;
    const std::string word = WithoutQuotes(std::string_view(argument).substr(1));
    for (const auto& row : CommandSwitches())
        if (!row.name.empty() && StartsWithNoCase(word, row.name))
            return true;
    return false;
}

// The row of a value switch written alone as this token ("Load", "uid "), or null.
const CommandSwitch* LoneValueSwitch(const std::string& token) {
    const std::string word = TrimBlanks(token);
    for (const auto& row : CommandSwitches())
        if (row.valueStart > 0 && EqualsNoCase(word, row.name))
            return &row;
    return nullptr;
}

// The argument after a value switch written alone is its value unless it begins with a
// switch of its own; for a path switch, a host path is a value whatever its folders are
// called.
bool IsValueOf(const CommandSwitch& row, const std::string& argument) {
    return !BeginsWithSwitch(argument) || (TakesPath(row) && LooksLikeHostPath(argument));
}

// A profile path given alone in the host's way: one token, never cut into switches.
bool IsLonePath(const std::string& argument) {
    return IsHostPath(argument) || NamesProfileFile(argument) ||
           (LooksLikeHostPath(argument) && IsPlainProfileToken(argument));
}

// A relative profile path given alone the Windows way ("save.wdo", "help\x.wdo", quoted or
// with blanks around it): it holds no "/", so no switch was written in it, however its name
// begins. Read as the Windows way has it, "save.wdo" would save the configuration over the
// file "wdo". Its text without the quotes and the blanks around it (which Windows drops from
// a file name), or "" when the argument is no such path.
std::string LoneWindowsProfile(const std::string& argument) {
    if (argument.find('/') != std::string::npos)
        return {};
    std::string text = TrimBlanks(WithoutQuotes(argument));
    if (!IsPlainProfileToken(text) || text[0] == '\\' || text[1] == ':')
        return {};
    return text;
}

// That path as a token no switch reads: the shell's file when the shell's folder has it,
// else completed from the machine's current folder, as opening it would complete it.
std::string LoneWindowsProfileToken(const std::string& path) {
    return NamesProfileFile(path) ? PathToken(path) : platform::modAPI::InCurrentDir(path);
}

// An argument that is one path, never cut into switches, as the token that names it: a
// host path, an existing profile of the host or the machine, a profile path with folders,
// a Windows path, a lone profile name. The token begins with "/", a drive or "\\", so that
// no switch reads it. Nothing for an argument that is read the Windows way.
std::optional<std::string> WholePathToken(const std::string& argument) {
    if (IsLonePath(argument))
        return PathToken(argument);
    if (NamesMachineProfile(argument) || LooksLikeWindowsPath(argument))
        return HasDrive(argument) || argument[0] == '\\' ? argument
                                                         : LoneWindowsProfileToken(argument);
    if (const std::string lone = LoneWindowsProfile(argument); !lone.empty())
        return LoneWindowsProfileToken(lone);
    return std::nullopt;
}

// The colon spelling "/load:VALUE" of a value switch, split into the switch with its
// value and what follows the value. The value runs to the end of the argument, "/" and all,
// unless a blank and another switch follow it (as in "/pwd:x /hidden", a Windows-way text,
// whose grammar stays: the value keeps that blank).
struct ColonArgument {
    const CommandSwitch* row = nullptr;
    std::string token;  // "load:" and the value, quotes dropped
    std::string rest;   // the rest of the argument from the next switch's "/" on
};

ColonArgument SplitColonArgument(const std::string& argument) {
    ColonArgument colon;
    if (argument.size() < 2 || argument[0] != '/')
        return colon;
    for (const auto& row : CommandSwitches()) {
        const std::size_t length = row.name.size();
        if (row.valueStart > 0 && argument.size() > length + 1 && argument[length + 1] == ':' &&
            EqualsNoCase(std::string_view(argument).substr(1, length), row.name)) {
            colon.row = &row;
            break;
        }
    }
    if (colon.row == nullptr)
        return colon;
    const std::size_t start = colon.row->name.size() + 2;
    std::size_t end = argument.size();
    // A host path names an existing file or folder: where a blank and a switch-like name
    // follow, the value runs as far as the path still names one, so that a folder called
    // like a switch after a blank ("/save:/home/me/x /apply/new.wdo") stays in the value. A
    // value naming no such place ends at the first blank before a switch, as in a Windows-way
    // text.
    const bool path = TakesPath(*colon.row);
    if (!path || !NamesHostPlace(argument.substr(start))) {
        std::size_t first = 0;
        std::size_t place = 0;
        bool quoted = false;
        for (std::size_t i = start; i + 1 < argument.size(); ++i) {
            if (argument[i] == '"') {
                quoted = !quoted;
            } else if (!quoted && argument[i] == ' ' && argument[i + 1] == '/' &&
                       BeginsWithSwitch(argument.substr(i + 1))) {
                if (first == 0)
                    first = i + 1;
                if (!path)
                    break;
                if (NamesHostPlace(argument.substr(start, i - start)))
                    place = i + 1;
            }
        }
        if (place != 0 || first != 0)
            end = place != 0 ? place : first;
    }
    const std::string value = WithoutQuotes(std::string_view(argument).substr(start, end - start));
    colon.rest = argument.substr(end);
    colon.token =
        argument.substr(1, start - 1) + (colon.rest.empty() ? PathValue(*colon.row, value) : value);
    return colon;
}

}  // namespace

const std::array<CommandSwitch, 17>& CommandSwitches() {
    static const std::array<CommandSwitch, 17> table{{
        {SwitchId::Hidden, "hidden", 0, false, true, true, false, ""},
        {SwitchId::About, "about", 0, false, true, true, false, ""},
        {SwitchId::Help, "help", 0, false, true, true, false, ""},
        {SwitchId::Load, "load", 6, true, true, false, false, ""},
        {SwitchId::Uid, "uid", 5, false, true, false, false, ""},
        {SwitchId::Pwd, "pwd", 5, false, true, false, false, ""},
        {SwitchId::Save, "save", 6, false, true, false, false, ""},
        {SwitchId::Export, "export", 8, false, true, false, false, ""},
        {SwitchId::Apply, "apply", 0, false, true, false, false, ""},
        {SwitchId::Print, "print", 0, false, true, false, false, ""},
        {SwitchId::Force, "force", 0, false, false, false, false, ""},
        {SwitchId::Prompt, "prompt", 0, false, true, false, true, ""},
        {SwitchId::Manual, "manual", 0, false, true, false, true, "0"},
        {SwitchId::Reboot, "reboot", 0, false, true, false, true, "1"},
        {SwitchId::Shutdown, "shutdown", 0, false, true, false, true, "2"},
        {SwitchId::Suspend, "suspend", 0, false, true, false, true, "3"},
        {SwitchId::PlainFile, "", 0, false, false, false, false, ""},
    }};
    return table;
}

const CommandSwitch& SwitchOf(SwitchId id) {
    return CommandSwitches()[static_cast<std::size_t>(id)];
}

std::vector<std::string> TokenizeCommandLine(std::string_view line, std::size_t maxArgs) {
    std::vector<std::string> tokens;
    bool open = false;
    bool quoted = false;
    for (char c : line) {
        if (c == '/' && !quoted) {
            open = false;
            continue;
        }
        if (!open) {
            if (tokens.size() >= maxArgs)
                break;
            tokens.emplace_back();
            open = true;
        }
        if (c == '"')
            quoted = !quoted;
        else
            tokens.back() += c;
    }
    return tokens;
}

namespace {

// How one argument of the vector was read: the value of the value switch before it, one
// path, or a Windows-way text (a colon value and the switches after it included).
enum class Reading { Value, Path, Text };

struct ArgumentReading {
    Reading reading = Reading::Text;
    std::vector<std::string> tokens;  // none for a value, which joins the switch's token
};

// Each argument's own tokens; a Windows-way text gives at most maxArgs of them.
std::vector<ArgumentReading> ReadArguments(const std::vector<std::string>& arguments,
                                           std::size_t maxArgs) {
    std::vector<ArgumentReading> read;
    const CommandSwitch* waiting = nullptr;  // a value switch written alone, before its value
    for (const std::string& argument : arguments) {
        if (waiting != nullptr && IsValueOf(*waiting, argument)) {
            std::string& token = read.back().tokens.back();
            token = TrimBlanks(token) + " " + PathValue(*waiting, argument);
            read.emplace_back().reading = Reading::Value;
            waiting = nullptr;
            continue;
        }
        waiting = nullptr;
        ArgumentReading& current = read.emplace_back();
        std::string windowsWay = argument;
        if (const ColonArgument colon = SplitColonArgument(argument); colon.row != nullptr) {
            current.tokens.push_back(colon.token);
            windowsWay = colon.rest;
        } else if (std::optional<std::string> path = WholePathToken(argument)) {
            current.reading = Reading::Path;
            current.tokens.push_back(std::move(*path));
            continue;
        }
        if (current.tokens.size() < maxArgs)
            for (std::string& token :
                 TokenizeCommandLine(windowsWay, maxArgs - current.tokens.size()))
                current.tokens.push_back(std::move(token));
        if (!current.tokens.empty() && !argument.empty() && argument.back() != '/')
            waiting = LoneValueSwitch(current.tokens.back());
    }
    return read;
}

// A token that some switch reads.
bool IsSwitchToken(const std::string& token) {
    for (const auto& row : CommandSwitches())
        if (!row.name.empty() && StartsWithNoCase(token, row.name))
            return true;
    return false;
}

}  // namespace

std::vector<std::string> TokensFromArguments(const std::vector<std::string>& arguments,
                                             std::size_t maxArgs) {
    std::vector<std::string> tokens;
    for (ArgumentReading& argument : ReadArguments(arguments, maxArgs))
        for (std::string& token : argument.tokens)
            tokens.push_back(std::move(token));
    return tokens;
}

std::vector<std::string> StrayArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        return {};
    const std::vector<ArgumentReading> read = ReadArguments(arguments, kMaxCommandLineArgs);
    // A profile given alone opens only while no switch but force is written.
    bool switches = false;
    for (const ArgumentReading& argument : read)
        for (const std::string& token : argument.tokens)
            switches = switches || (IsSwitchToken(token) &&
                                    !StartsWithNoCase(token, SwitchOf(SwitchId::Force).name));
    std::vector<std::string> stray;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const ArgumentReading& argument = read[i];
        if (argument.reading == Reading::Value)
            continue;
        const bool dashed = !arguments[i].empty() && arguments[i][0] == '-';
        const bool path = argument.reading == Reading::Path ||
                          (argument.tokens.size() == 1 && IsPlainProfileToken(argument.tokens[0]) &&
                           !IsSwitchToken(argument.tokens[0]));
        const bool opens = path && i == 0 && !switches && IsPlainProfileToken(argument.tokens[0]);
        if (dashed || (path && !opens))
            stray.push_back(arguments[i]);
    }
    return stray;
}

std::string FindSwitchToken(std::string_view name, const std::vector<std::string>& tokens) {
    if (name.empty())
        return {};
    for (const std::string& token : tokens)
        if (StartsWithNoCase(token, name))
            return token;
    return {};
}

std::string SwitchValue(const CommandSwitch& row, const std::string& token) {
    if (row.valueStart == 0 || token.size() < row.valueStart)
        return {};
    const std::string value = token.substr(row.valueStart - 1);
    if (row.trimValue)
        return TrimBlanks(value);
    // The blank before the next switch, which Windows drops from a file name, is no part of
    // a host file's name either.
    if (TakesPath(row) && !value.empty() && value[0] == '/')
        return value.substr(0, value.find_last_not_of(' ') + 1);
    return value;
}

bool IsPlainProfileToken(const std::string& token) {
    return token.size() >= 4 &&
           EqualsNoCase(std::string_view(token).substr(token.size() - 4), ".wdo");
}

std::string MaskedToken(const std::string& token) {
    const std::string_view name = SwitchOf(SwitchId::Pwd).name;
    if (!StartsWithNoCase(token, name))
        return token;
    const std::size_t keep = SwitchOf(SwitchId::Pwd).valueStart - 1;
    if (token.size() <= keep)
        return token;
    return token.substr(0, keep) + std::string(kMask);
}

// Every pwd value replaced by asterisks, up to the next switch: a password that holds "/"
// is cut into tokens that no switch reads, and none of them is logged either.
std::string MaskedLine(std::string_view line) {
    std::string out;
    bool masking = false;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"')
            quoted = !quoted;
        if (i < line.size() && (line[i] != '/' || quoted))
            continue;
        const std::string_view segment = line.substr(start, i - start);
        const std::string plain = WithoutQuotes(segment);
        if (masking && !BeginsWithSwitch("/" + plain)) {
            start = i + 1;
            continue;
        }
        if (start > 0)
            out += '/';
        masking = MaskedToken(plain) != plain;
        out += masking ? MaskedToken(plain) : std::string(segment);
        start = i + 1;
    }
    return out;
}

std::string MaskedArguments(const std::vector<std::string>& arguments) {
    std::string out;
    const CommandSwitch* waiting = nullptr;
    for (const std::string& argument : arguments) {
        if (!out.empty())
            out += ' ';
        if (waiting != nullptr && IsValueOf(*waiting, argument)) {
            out += waiting->id == SwitchId::Pwd ? std::string(kMask) : argument;
            waiting = nullptr;
            continue;
        }
        waiting = nullptr;
        std::string windowsWay = argument;
        if (const ColonArgument colon = SplitColonArgument(argument); colon.row != nullptr) {
            out += "/" + MaskedToken(colon.token);
            windowsWay = colon.rest;
        } else if (WholePathToken(argument)) {
            out += argument;
            continue;
        }
        out += MaskedLine(windowsWay);
        const auto tokens = TokenizeCommandLine(windowsWay, static_cast<std::size_t>(-1));
        if (!tokens.empty() && !argument.empty() && argument.back() != '/')
            waiting = LoneValueSwitch(tokens.back());
    }
    return out;
}

}  // namespace app
