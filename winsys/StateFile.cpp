#include "winsys/StateFile.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "winsys/FileReplace.h"
#include "winsys/RegularFile.h"
#include "winsys/Text.h"

namespace winsys {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// A value that a plain `key=value` line would not give back as it is (blanks at either end,
// a line break, enclosing quotes of its own) is written between quotes, with "%", CR and LF
// as %25, %0D and %0A. Without this a window title with a line break would add lines, even
// sections, of its own to the file, and a password with a blank at its end would lose it.
bool NeedsQuotes(const std::string& value) {
    if (value.empty()) {
        return false;
    }
    if (value.find_first_of("\r\n") != std::string::npos ||
        kBlanks.find(value.front()) != std::string_view::npos ||
        kBlanks.find(value.back()) != std::string_view::npos) {
        return true;
    }
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

std::string Quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '\r':
                out += "%0D";
                break;
            case '\n':
                out += "%0A";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

// The value of a line: one pair of enclosing quotes removed (as in the machine's INI files),
// and inside them the three escapes of Quoted undone; any other "%" stays as it is.
std::string Unquoted(const std::string& text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        return text;
    }
    const std::string inner = text.substr(1, text.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '%' && i + 2 < inner.size()) {
            const std::string code = UpperAnsi(inner.substr(i + 1, 2));
            if (code == "25" || code == "0D" || code == "0A") {
                out += code == "25" ? '%' : (code == "0D" ? '\r' : '\n');
                i += 2;
                continue;
            }
        }
        out += inner[i];
    }
    return out;
}

}  // namespace

bool StateFile::Section::Has(const std::string& key) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& entry) { return EqualsNoCase(entry.first, key); });
}

std::string StateFile::Section::Get(const std::string& key, const std::string& defaultValue) const {
    for (const auto& [name, value] : entries) {
        if (EqualsNoCase(name, key)) {
            return value;
        }
    }
    return defaultValue;
}

long long StateFile::Section::GetNumber(const std::string& key, long long defaultValue) const {
    const std::string text = Get(key);
    if (text.empty()) {
        return defaultValue;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (end == text.c_str() || *end != '\0') {
        return defaultValue;
    }
    return value;
}

void StateFile::Section::Set(const std::string& key, const std::string& value) {
    for (auto& entry : entries) {
        if (EqualsNoCase(entry.first, key)) {
            entry.second = value;
            return;
        }
    }
    entries.emplace_back(key, value);
}

void StateFile::Section::Remove(const std::string& key) {
    std::erase_if(entries, [&](const auto& entry) { return EqualsNoCase(entry.first, key); });
}

StateFile StateFile::Load(const fs::path& file) {
    StateFile state;
    // A file that cannot be read, or is no regular file (a FIFO would hold the program, a
    // device would be read without end), holds nothing; saving over it then fails.
    std::istringstream in(ReadRegularFile(file.string()).value_or(""));
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        const std::string text = Trim(line);
        if (text.empty() || text.front() == ';') {
            continue;
        }
        if (text.front() == '[' && text.back() == ']') {
            current = &state.Get(Trim(text.substr(1, text.size() - 2)));
            continue;
        }
        const auto equals = text.find('=');
        if (current == nullptr || equals == std::string::npos) {
            continue;
        }
        const std::string key = Trim(text.substr(0, equals));
        // The first of two equal keys wins, as in every INI file of the machine.
        if (!key.empty() && !current->Has(key)) {
            current->entries.emplace_back(key, Unquoted(Trim(text.substr(equals + 1))));
        }
    }
    return state;
}

bool StateFile::Save(const fs::path& file, Lifetime lifetime) const {
    std::ostringstream out;
    for (const auto& section : sections_) {
        out << '[' << section.name << "]\n";
        for (const auto& [key, value] : section.entries) {
            out << key << '=' << (NeedsQuotes(value) ? Quoted(value) : value) << '\n';
        }
        out << '\n';
    }
    if (lifetime == Lifetime::Persistent) {
        return ReplaceFileContent(file, out.str());
    }
    // State of running programs is rewritten in place, under the machine's lock that every
    // reader holds too; the padding of a shorter text is line ends, which reading skips.
    return WriteFileInPlace(file.string(), out.str());
}

StateFile::Section* StateFile::Find(const std::string& name) {
    for (auto& section : sections_) {
        if (EqualsNoCase(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

const StateFile::Section* StateFile::Find(const std::string& name) const {
    return const_cast<StateFile*>(this)->Find(name);
}

StateFile::Section& StateFile::Get(const std::string& name) {
    if (Section* section = Find(name)) {
        return *section;
    }
    sections_.push_back(Section{name, {}});
    return sections_.back();
}

void StateFile::Remove(const std::string& name) {
    std::erase_if(sections_,
                  [&](const Section& section) { return EqualsNoCase(section.name, name); });
}

}  // namespace winsys
