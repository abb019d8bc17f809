#include "platform/modLocalization.h"

#include <cstdio>
#include <string>
#include <vector>

namespace platform::modLocalization {

std::string MessageArgument(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

std::string GetMessageTextList(int id, const std::vector<std::string>& arguments) {
    try {
        return clsLocalization().GetMessageText(id, arguments);
    } catch (...) {
        return {};
    }
}

void SetControlCaptionList(ILocalizableControl& control, int id, const std::string& section,
                           const std::string& prefix, const std::vector<std::string>& arguments) {
    try {
        clsLocalization().SetControlCaption(control, id, section, prefix, arguments);
    } catch (...) {
        // The caption stays as designed.
    }
}

void SetControlArrayCaption(const std::vector<ILocalizableControl*>& controls,
                            const std::string& section, const std::string& prefix,
                            bool appendColon) {
    try {
        clsLocalization().SetControlArrayCaption(controls, section, prefix, appendColon);
    } catch (...) {
        // Captions stay as designed.
    }
}

void SetToolbarTooltips(const std::vector<ILocalizableToolbarButton*>& buttons,
                        const std::string& section, const std::string& prefix) {
    try {
        clsLocalization().SetToolbarTooltips(buttons, section, prefix);
    } catch (...) {
        // Tool tips stay as designed.
    }
}

std::string GetLocalizedValue(int id, const std::string& section, const std::string& prefix,
                              const std::string& defaultValue) {
    try {
        return clsLocalization().GetLocalizedValue(id, section, prefix, defaultValue);
    } catch (...) {
        return defaultValue;
    }
}

}  // namespace platform::modLocalization
