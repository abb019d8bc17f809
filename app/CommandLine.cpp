#include "app/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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
    return Exists(fs::path(argument.substr(0, end)));
}

bool NamesProfileFile(const std::string& argument) {
    std::error_code ec;
    return IsPlainProfileToken(argument) && fs::is_regular_file(fs::path(argument), ec);
}

// A path argument as one token, absolute so that it begins with "/" (no switch begins so)
// and names the same file whatever folder the machine calls current.
std::string PathToken(const std::string& argument) {
    if (argument[0] == '/')
        return argument;
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(argument), ec);
    return ec ? argument : absolute.lexically_normal().string();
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
    for (char c : line) {
        if (c == '/') {
            open = false;
            continue;
        }
        if (!open) {
            if (tokens.size() >= maxArgs)
                break;
            tokens.emplace_back();
            open = true;
        }
        if (c != '"')
            tokens.back() += c;
    }
    return tokens;
}

std::vector<std::string> TokensFromArguments(const std::vector<std::string>& arguments,
                                             std::size_t maxArgs) {
    std::vector<std::string> tokens;
    const CommandSwitch* waiting = nullptr;  // a value switch written alone, before its value
    for (const std::string& argument : arguments) {
        if (tokens.size() >= maxArgs)
            break;
        if (waiting != nullptr && !BeginsWithSwitch(argument)) {
            tokens.back() = TrimBlanks(tokens.back()) + " " + argument;
            waiting = nullptr;
            continue;
        }
        waiting = nullptr;
        if (IsHostPath(argument) || NamesProfileFile(argument)) {
            tokens.push_back(PathToken(argument));
            continue;
        }
        for (std::string& token : TokenizeCommandLine(argument, maxArgs - tokens.size()))
            tokens.push_back(std::move(token));
        if (!tokens.empty() && argument.size() > 0 && argument.back() != '/')
            waiting = LoneValueSwitch(tokens.back());
    }
    return tokens;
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
    return row.trimValue ? TrimBlanks(value) : value;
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

std::string MaskedLine(std::string_view line) {
    std::string out;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find('/', start), line.size());
        const std::string_view segment = line.substr(start, end - start);
        const std::string plain = WithoutQuotes(segment);
        if (MaskedToken(plain) != plain)
            out += MaskedToken(plain);
        else
            out += segment;
        if (end == line.size())
            break;
        out += '/';
        start = end + 1;
    }
    return out;
}

std::string MaskedArguments(const std::vector<std::string>& arguments) {
    std::string out;
    bool passwordNext = false;
    for (const std::string& argument : arguments) {
        if (!out.empty())
            out += ' ';
        if (passwordNext && !BeginsWithSwitch(argument)) {
            out += kMask;
            passwordNext = false;
            continue;
        }
        passwordNext = false;
        if (IsHostPath(argument) || NamesProfileFile(argument)) {
            out += argument;
            continue;
        }
        out += MaskedLine(argument);
        const auto tokens = TokenizeCommandLine(argument, static_cast<std::size_t>(-1));
        if (!tokens.empty() && argument.back() != '/') {
            const CommandSwitch* lone = LoneValueSwitch(tokens.back());
            passwordNext = lone != nullptr && lone->id == SwitchId::Pwd;
        }
    }
    return out;
}

}  // namespace app
