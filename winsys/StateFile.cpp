#include "winsys/StateFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "winsys/Text.h"

namespace winsys {

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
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
    std::ifstream in(file, std::ios::binary);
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
            current->entries.emplace_back(key, Trim(text.substr(equals + 1)));
        }
    }
    return state;
}

bool StateFile::Save(const fs::path& file) const {
    std::ostringstream out;
    for (const auto& section : sections_) {
        out << '[' << section.name << "]\n";
        for (const auto& [key, value] : section.entries) {
            out << key << '=' << value << '\n';
        }
        out << '\n';
    }
    // Unique per process, so that a crash of one writer never leaves another's file half
    // written; the rename makes the new contents appear at once.
    fs::path temporary = file;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream) {
            return false;
        }
        stream << out.str();
        stream.flush();
        if (!stream) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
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
