/*
 * Wraps clsLocalization lookups so that a failure falls back to empty text, a default value, or
 * the captions as designed. While a LanguageScope is open on a thread, one clsLocalization serves
 * every lookup; it is made at the first lookup and dropped when the outermost scope closes.
 * Without a scope, each call builds and discards its own. Every wrapper catches any exception.
 */
#include "platform/modLocalization.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace platform::modLocalization {

namespace {

struct HeldLanguage {
    int depth = 0;
    std::optional<clsLocalization> language;
};

// Held per thread, so scopes and languages on different threads stay separate.
thread_local HeldLanguage tHeld;

// The scope's language when one is open (made at its first lookup), else a fresh one.
template <typename Work>
auto WithLanguage(Work&& work) {
    if (tHeld.depth == 0) {
        return work(clsLocalization());
    }
    // If construction throws, the optional stays empty and the next lookup in the scope tries
    // again.
    if (!tHeld.language) {
        tHeld.language.emplace();
    }
    return work(*tHeld.language);
}

}  // namespace

LanguageScope::LanguageScope() {
    ++tHeld.depth;
}

LanguageScope::~LanguageScope() {
    // Only the outermost scope drops the language; nested scopes share it.
    if (--tHeld.depth == 0) {
        tHeld.language.reset();
    }
}

std::string MessageArgument(double value) {
    char buffer[32];
    // Up to 15 significant digits, with trailing zeros dropped and an upper-case exponent when
    // needed: 2.5 gives "2.5", 1e20 gives "1E+20".
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

std::string GetMessageTextList(int id, const std::vector<std::string>& arguments) {
    try {
        return WithLanguage([&](const clsLocalization& language) {
            return language.GetMessageText(id, arguments);
        });
    } catch (...) {
        // A failed lookup gives the empty text.
        return {};
    }
}

void SetControlCaptionList(ILocalizableControl& control, int id, const std::string& section,
                           const std::string& prefix, const std::vector<std::string>& arguments) {
    try {
        WithLanguage([&](const clsLocalization& language) {
            language.SetControlCaption(control, id, section, prefix, arguments);
        });
    } catch (...) {
        // The caption stays as designed.
    }
}

void SetControlArrayCaption(const std::vector<ILocalizableControl*>& controls,
                            const std::string& section, const std::string& prefix,
                            bool appendColon) {
    try {
        WithLanguage([&](const clsLocalization& language) {
            language.SetControlArrayCaption(controls, section, prefix, appendColon);
        });
    } catch (...) {
        // Captions stay as designed.
    }
}

void SetToolbarTooltips(const std::vector<ILocalizableToolbarButton*>& buttons,
                        const std::string& section, const std::string& prefix) {
    try {
        WithLanguage([&](const clsLocalization& language) {
            language.SetToolbarTooltips(buttons, section, prefix);
        });
    } catch (...) {
        // Tool tips stay as designed.
    }
}

std::string GetLocalizedValue(int id, const std::string& section, const std::string& prefix,
                              const std::string& defaultValue) {
    try {
        return WithLanguage([&](const clsLocalization& language) {
            return language.GetLocalizedValue(id, section, prefix, defaultValue);
        });
    } catch (...) {
        return defaultValue;
    }
}

}  // namespace platform::modLocalization
