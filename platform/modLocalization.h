#pragma once
// What every window and every other part calls for captions and messages. Each procedure
// makes a fresh clsLocalization (so the language setting is read at every lookup), does its
// work and swallows any error without a message or log line. Inside a LanguageScope the
// lookups share one.
//
// Extra arguments may be texts, numbers or Booleans; each is turned into text and replaces
// its placeholder ("{%0}" for the first).

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clsLocalization.h"
#include "winsys/Ini.h"

namespace platform::modLocalization {

// How an argument of any kind reads in a message.
inline std::string MessageArgument(const std::string& text) {
    return text;
}
inline std::string MessageArgument(std::string_view text) {
    return std::string(text);
}
inline std::string MessageArgument(const char* text) {
    return text != nullptr ? text : "";
}
inline std::string MessageArgument(bool value) {
    return value ? "True" : "False";
}
template <std::integral T>
requires(!std::same_as<T, bool>) std::string MessageArgument(T value) {
    return std::to_string(value);
}
// Up to 15 significant digits, no trailing zeros (1.5, 0.1, 1E+20).
std::string MessageArgument(double value);

// The procedures over an argument list already turned into text.
std::string GetMessageTextList(int id, const std::vector<std::string>& arguments);
void SetControlCaptionList(ILocalizableControl& control, int id, const std::string& section,
                           const std::string& prefix, const std::vector<std::string>& arguments);

// Message `id` in the user's language with its placeholders replaced; the empty text when
// there is no such message or the lookup failed.
template <typename... Args>
std::string GetMessageText(int id, const Args&... arguments) {
    return GetMessageTextList(id, {MessageArgument(arguments)...});
}

// Sets one control's (or a window's) caption from key prefix[:]id of the section.
template <typename... Args>
void SetControlCaption(ILocalizableControl& control, int id, const std::string& section,
                       const std::string& prefix, const Args&... arguments) {
    SetControlCaptionList(control, id, section, prefix, {MessageArgument(arguments)...});
}

void SetControlArrayCaption(const std::vector<ILocalizableControl*>& controls,
                            const std::string& section, const std::string& prefix,
                            bool appendColon);

void SetToolbarTooltips(const std::vector<ILocalizableToolbarButton*>& buttons,
                        const std::string& section, const std::string& prefix);

// The value of key prefix[:]id of the section, else `defaultValue`.
std::string GetLocalizedValue(int id, const std::string& section, const std::string& prefix,
                              const std::string& defaultValue);

// One pass over a window's captions: while a scope is open on this thread, the procedures
// above read the language setting and find the language file once, at the scope's first
// lookup, and read the file as it was then. A language chosen meanwhile acts at the next
// lookup after the scope. Scopes nest; the outermost one ends the pass.
class LanguageScope {
public:
    LanguageScope();
    ~LanguageScope();
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    winsys::IniReadScope files_;
};

}  // namespace platform::modLocalization
