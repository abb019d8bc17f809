/*
 * Finds the user's language file once, when the object is made, and answers every caption, tool
 * tip and message lookup from it. The constructor builds <program folder>/<language>.wlf from the
 * Language setting and, when that name is not found, takes a file in the folder whose name differs
 * only in case; it then records whether the file may be read at all. Every lookup goes through
 * ReadLanguageValue, which gives the empty text for an unreadable file or a missing key, and
 * callers treat empty as "keep what is there". Only GetMessageText falls back to the built-in
 * table, and placeholders are filled after the lookup.
 */
#include "platform/clsLocalization.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/MessageTable.h"
#include "platform/modUtilities.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"
#include "winsys/WinTypes.h"

namespace platform {

namespace {

constexpr const char* kDefaultLanguage = "en-US";
constexpr const char* kLanguageExtension = ".wlf";
// The INI read's buffer: at most 254 characters of a value arrive.
constexpr winsys::DWORD kValueBufferSize = 255;

// An empty prefix gives the bare number ("7"); prefix "Menu" gives "Menu:7".
std::string KeyFor(const std::string& prefix, int number) {
    return prefix.empty() ? std::to_string(number) : prefix + ":" + std::to_string(number);
}

// Only A-Z are lowered; every other byte, such as one from an ANSI code page, passes unchanged.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Replaces every "{%i}" by argument i, one pass per argument in ascending order, each over
// the text the previous pass left (so an argument may carry a later placeholder).
std::string ReplacePlaceholders(std::string text, const std::vector<std::string>& arguments) {
    // Example: text "{%0} and {%1}" with arguments "a{%1}" and "b": pass 0 gives "a{%1} and {%1}",
    // pass 1 gives "ab and b".
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string placeholder = "{%" + std::to_string(i) + "}";
        std::string out;
        std::size_t start = 0;
        // Each search runs over the old text, past the last match, so an argument holding its own
        // placeholder is not replaced again in the same pass and the loop ends.
        for (std::size_t found = text.find(placeholder); found != std::string::npos;
             found = text.find(placeholder, start)) {
            out.append(text, start, found - start);
            out += arguments[i];
            start = found + placeholder.size();
        }
        out.append(text, start, std::string::npos);
        text = std::move(out);
    }
    return text;
}

}  // namespace

clsLocalization::clsLocalization() {
    const std::string language =
        modUtilities::GetRegSetting("Wendaro", "UserInfo", "Language", kDefaultLanguage);
    const std::string folder = winsys::AppPath();
    const std::string fileName = language + kLanguageExtension;
    mstrLanguageFile = folder + "/" + fileName;
    // Windows finds de-de.wlf as De-DE.wlf; the program folder lies on the host, whose
    // names keep their case, so look for a name that differs only in case.
    std::error_code ec;
    // With the error code set, a failing check reads as "not there", and a folder that cannot be
    // listed yields no entries.
    if (!std::filesystem::exists(winsys::ResolvePath(mstrLanguageFile), ec)) {
        for (const auto& entry :
             std::filesystem::directory_iterator(winsys::ResolvePath(folder), ec)) {
            // A host name with no ANSI form is skipped.
            const std::optional<std::string> candidate =
                winsys::AnsiFromHostName(entry.path().filename().native());
            if (candidate && winsys::EqualsNoCase(*candidate, fileName)) {
                mstrLanguageFile = folder + "/" + *candidate;
                break;
            }
        }
    }
    // Checked once; every later read trusts this flag.
    mblnReadable = IsReadableLanguageFile(mstrLanguageFile);
}

bool clsLocalization::IsReadableLanguageFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path host = winsys::ResolvePath(path);
    // An empty host path leaves no file to check.
    if (host.empty())
        return false;
    const std::filesystem::file_status status = std::filesystem::status(host, ec);
    // status follows links, so a link to a regular file passes, while a folder or FIFO fails.
    if (ec || !std::filesystem::is_regular_file(status))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(host, ec);
    // The limit is inclusive: a file of exactly kMaxLanguageFileSize bytes is read.
    return !ec && size <= kMaxLanguageFileSize;
}

std::string clsLocalization::GetMessageText(int id,
                                            const std::vector<std::string>& arguments) const {
    std::string text;
    // The US English file is skipped, because the built-in texts are already that language.
    if (!IsUSEnglish()) {
        text = ReadLanguageValue("Messages", std::to_string(id));
    }
    // A value that is present but empty also falls back to the built-in text.
    if (text.empty()) {
        text = GetDefaultText(id);
    }
    return ReplacePlaceholders(std::move(text), arguments);
}

void clsLocalization::SetControlCaption(ILocalizableControl& control, int id,
                                        const std::string& section, const std::string& prefix,
                                        const std::vector<std::string>& arguments) const {
    const std::string value =
        ReplacePlaceholders(ReadLanguageValue(section, KeyFor(prefix, id)), arguments);
    // Placeholders are replaced before this test, so a value made only of placeholders, filled
    // with empty arguments, also leaves the caption as it is.
    if (!value.empty()) {
        control.SetCaption(value);
    }
}

void clsLocalization::SetControlArrayCaption(const std::vector<ILocalizableControl*>& controls,
                                             const std::string& section, const std::string& prefix,
                                             bool appendColon) const {
    // Null entries are dropped before the index range is taken.
    std::vector<ILocalizableControl*> members;
    for (ILocalizableControl* control : controls) {
        if (control != nullptr) {
            members.push_back(control);
        }
    }
    if (members.empty()) {
        return;
    }
    const auto [lowest, highest] =
        std::minmax_element(members.begin(), members.end(),
                            [](const ILocalizableControl* a, const ILocalizableControl* b) {
                                return a->Index() < b->Index();
                            });
    // Counted wider than an index, so that a member numbered INT_MAX ends the loop.
    const long long first = (*lowest)->Index();
    const long long last = (*highest)->Index();
    // Example: members with indexes 2 and 5 read keys prefix:2 to prefix:5; keys 3 and 4 are read
    // but match no member, and members sharing an index all get the same value.
    for (long long i = first; i <= last; ++i) {
        const std::string value = ReadLanguageValue(section, KeyFor(prefix, static_cast<int>(i)));
        if (value.empty()) {
            continue;
        }
        for (ILocalizableControl* member : members) {
            if (member->Index() != i) {
                continue;
            }
            try {
                member->SetCaption(appendColon ? value + ":" : value);
            } catch (...) {
                // A member that takes no caption is skipped; the others still get theirs.
            }
        }
    }
}

void clsLocalization::SetToolbarTooltips(const std::vector<ILocalizableToolbarButton*>& buttons,
                                         const std::string& section,
                                         const std::string& prefix) const {
    // Counting from 1 makes buttons[0] read key prefix:1; a null button is skipped only after its
    // key was read.
    for (std::size_t n = 1; n <= buttons.size(); ++n) {
        const std::string value = ReadLanguageValue(section, KeyFor(prefix, static_cast<int>(n)));
        if (value.empty() || buttons[n - 1] == nullptr) {
            continue;
        }
        try {
            buttons[n - 1]->SetToolTip(value);
        } catch (...) {
            // As with captions: skip the button, go on with the next.
        }
    }
}

std::string clsLocalization::GetLocalizedValue(int id, const std::string& section,
                                               const std::string& prefix,
                                               const std::string& defaultValue) const {
    const std::string value = ReadLanguageValue(section, KeyFor(prefix, id));
    // An empty value counts as missing.
    return value.empty() ? defaultValue : value;
}

bool clsLocalization::IsUSEnglish() const {
    // The file name alone, so that a language such as "xen-US" is not taken for it.
    const std::size_t slash = mstrLanguageFile.find_last_of("/\\");
    std::string name =
        slash == std::string::npos ? mstrLanguageFile : mstrLanguageFile.substr(slash + 1);
    std::transform(name.begin(), name.end(), name.begin(), LowerAscii);
    return name == "en-us.wlf";
}

std::string clsLocalization::GetDefaultText(int id) const {
    return std::string(BuiltInMessageText(id));
}

std::string clsLocalization::ReadLanguageValue(const std::string& section,
                                               const std::string& key) const {
    if (!mblnReadable)
        return {};
    char buffer[kValueBufferSize] = {};
    const winsys::DWORD length = winsys::GetPrivateProfileStringA(
        section.c_str(), key.c_str(), "", buffer, kValueBufferSize, mstrLanguageFile.c_str());
    // The returned count is clamped to the buffer's 254 usable characters before the string is
    // built, so the copy never reaches past the buffer.
    return modUtilities::TrimNull(std::string(buffer, std::min(length, kValueBufferSize - 1)));
}

}  // namespace platform
