// The settings store: the program's own text values under
// \HKEY_LOCAL_MACHINE\Software\<application path>\<section>. Each call makes its own
// registry wrapper with errors suppressed, so no caller ever sees a registry error here.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/RaisedError.h"
#include "platform/clsEasyRegistry.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"

namespace platform::modUtilities {

namespace {

const char* const kSoftwareKey = "\\HKEY_LOCAL_MACHINE\\Software";

// Application name alone, or parent\application.
std::string ApplicationPath(const std::string& appName, const std::string& parent) {
    return parent.empty() ? appName : parent + "\\" + appName;
}

std::string SectionPath(const std::string& appName, const std::string& section,
                        const std::string& parent) {
    return std::string(kSoftwareKey) + "\\" + ApplicationPath(appName, parent) + "\\" + section;
}

// A write that did not happen is not shown to the user, but it must not vanish either:
// the log names the setting and the code, never the value (callers may store paths or
// anything else they consider private).
void LogFailedWrite(const std::string& section, const std::string& key, std::int32_t code) {
    modLogging::LogMessage("modUtilities:SaveRegSetting - Could not write the setting " + section +
                               "\\" + key + " (error " + std::to_string(code) + ")",
                           modLogging::LOG_WARNING);
}

}  // namespace

bool SaveRegSetting(const std::string& appName, const std::string& section, const std::string& key,
                    const std::string& setting, const std::string& parent) {
    std::int32_t code = 0;
    try {
        clsEasyRegistry reg;
        reg.SuppressErrors(true);
        reg.Cd(kSoftwareKey);
        code = reg.LastError();
        if (code == 0) {
            reg.MakeKey(ApplicationPath(appName, parent) + "\\" + section);
            code = reg.LastError();
        }
        if (code == 0) {
            reg.Cd(SectionPath(appName, section, parent));
            code = reg.LastError();
        }
        if (code == 0) {
            reg.ValueOf(key, kRegTypeString, RegWriteValue{setting});
            code = reg.LastError();
        }
    } catch (const RaisedError& e) {
        code = e.Number();
    }
    if (code != 0) {
        LogFailedWrite(section, key, code);
        return false;
    }
    return true;
}

std::string GetRegSetting(const std::string& appName, const std::string& section,
                          const std::string& key, const std::string& defaultValue,
                          const std::string& parent) {
    try {
        clsEasyRegistry reg;
        reg.SuppressErrors(true);
        reg.Cd(SectionPath(appName, section, parent));
        if (reg.LastError() != 0) {
            return defaultValue;
        }
        RegValue value = reg.ValueOf(key);
        if (reg.LastError() != 0) {
            return defaultValue;
        }
        return value.text;
    } catch (const RaisedError&) {
        return defaultValue;
    }
}

std::optional<std::vector<RegValueEntry>> GetAllRegSettings(const std::string& appName,
                                                            const std::string& section,
                                                            const std::string& parent) {
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(SectionPath(appName, section, parent));
    if (reg.LastError() != 0) {
        return std::nullopt;
    }
    return reg.DirValue();
}

void DeleteRegSetting(const std::string& appName, const std::string& section,
                      const std::string& key, const std::string& parent) {
    try {
        clsEasyRegistry reg;
        reg.SuppressErrors(true);
        if (!key.empty()) {
            reg.Cd(SectionPath(appName, section, parent));
            if (reg.LastError() == 0) {
                reg.DeleteValue(key);
            }
        } else {
            // The key above the section's last level, so that a nested section such as
            // Add-Ins\<name> goes as well as a plain one.
            const std::string path = SectionPath(appName, section, parent);
            const std::size_t cut = path.rfind('\\');
            reg.Cd(path.substr(0, cut));
            if (reg.LastError() == 0) {
                reg.DeleteKey(path.substr(cut + 1));
            }
        }
    } catch (const RaisedError&) {
        // A deletion that cannot happen leaves the setting as it was.
    }
}

}  // namespace platform::modUtilities
