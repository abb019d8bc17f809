/*
 * Shared helpers for the network families. StepRecorder collects the failed steps of one apply:
 * Run or Fail adds a StepFailure, Failed asks about one setting, and Take hands the list over as
 * an ApplyResult and empties it. GuardProfileOperation turns an error thrown by a profile
 * operation into a ProfileResult. The list helpers convert between blank-or-comma separated text
 * and REG_MULTI_SZ byte images. The printer and NetBIOS helpers wrap single Windows calls.
 */
#include "netconfig/FamilySupport.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/RaisedError.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/ComputerName.h"
#include "winsys/Printers.h"
#include "winsys/WinUser.h"

namespace netconfig {

StepRecorder::StepRecorder(std::string logName) : mstrLogName(std::move(logName)) {}

// Logs first, then records, so every recorded failure has its ERROR line; the record stays until
// Clear or Take.
void StepRecorder::Fail(Setting setting, const std::string& step, std::int64_t code) {
    platform::modLogging::LogMessage(mstrLogName + " - " + step +
                                         " failed: RC = " + std::to_string(code) + "; " +
                                         std::string(SettingName(setting)) + " not applied",
                                     platform::modLogging::LOG_ERROR);
    mFailures.push_back({setting, step, code});
}

void StepRecorder::Run(Setting setting, const std::string& step,
                       const std::function<void()>& operation) {
    const std::string source = mstrLogName + ":" + step;
    // Only RaisedError and std::exception are caught; anything else thrown leaves Run and reaches
    // the caller. A RaisedError records its own number as the code, any other exception records 0.
    try {
        operation();
    } catch (const platform::RaisedError& error) {
        platform::modLogging::LogError(source, error);
        mFailures.push_back({setting, step, error.Number()});
    } catch (const std::exception& error) {
        platform::modLogging::LogError(source, 0, error.what());
        mFailures.push_back({setting, step, 0});
    }
}

bool StepRecorder::Failed(Setting setting) const {
    return std::any_of(mFailures.begin(), mFailures.end(), [setting](const StepFailure& failure) {
        return failure.setting == setting;
    });
}

ApplyResult StepRecorder::Take() {
    ApplyResult result;
    // std::exchange moves the failures out and leaves the recorder empty, so a second Take gives
    // no failures; unsupported and restartDue stay at their defaults.
    result.failures = std::exchange(mFailures, {});
    return result;
}

ProfileResult GuardProfileOperation(const std::string& source,
                                    const std::function<void()>& operation) {
    try {
        operation();
    } catch (const platform::RaisedError& error) {
        platform::modLogging::LogError(source, error);
        // A RaisedError keeps its own description and source; a std::exception gets the source
        // passed in.
        return ProfileResult{false, error.Number(), error.Description(), error.Source()};
    } catch (const std::exception& error) {
        platform::modLogging::LogError(source, 0, error.what());
        return ProfileResult{false, 0, error.what(), source};
    }
    // A default ProfileResult has ok true.
    return {};
}

std::string ReplaceChar(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

std::string TrimSpaces(const std::string& text) {
    // Example: "  ab c " gives first 2 and last 5, so substr(2, 4) is "ab c"; a text of blanks
    // only gives "".
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string DecimalAddresses(const std::string& text) {
    // The length 5 is given so that the NUL is one of the separators; built from the literal
    // alone, the view would stop before it.
    constexpr std::string_view kSeparators(",; \t\0", 5);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (kSeparators.find(text[pos]) != std::string_view::npos) {
            // Separators are copied one by one, so the list keeps its spacing exactly.
            out += text[pos++];
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && kSeparators.find(text[end]) == std::string_view::npos)
            ++end;
        const std::string entry = text.substr(pos, end - pos);
        if (platform::modUtilities::IsValidIPAddress(entry)) {
            std::size_t start = 0;
            for (int part = 0; part < 4; ++part) {
                const std::size_t dot = part < 3 ? entry.find('.', start) : entry.size();
                if (part > 0)
                    out += '.';
                out += std::to_string(std::stoi(entry.substr(start, dot - start)));
                start = dot + 1;
            }
        } else {
            out += entry;
        }
        pos = end;
    }
    return out;
}

std::vector<std::string> ListEntries(const std::string& list, std::string_view separators) {
    std::vector<std::string> entries;
    std::string entry;
    for (char c : list) {
        if (separators.find(c) == std::string_view::npos) {
            entry += c;
            continue;
        }
        if (!entry.empty()) {
            // After the move the string's contents are unspecified, so the clear below is needed
            // before the next entry. Example: "a,, b" with " ," gives "a" and "b".
            entries.push_back(std::move(entry));
        }
        entry.clear();
    }
    if (!entry.empty()) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string JoinedEntries(const std::string& list, std::string_view separators, char joiner) {
    std::string joined;
    for (const auto& entry : ListEntries(list, separators)) {
        if (!joined.empty()) {
            joined += joiner;
        }
        joined += entry;
    }
    return joined;
}

std::string CommaList(const std::string& text) {
    return JoinedEntries(text, " ,", ',');
}

std::string BlankList(const std::string& text) {
    return JoinedEntries(text, " ,", ' ');
}

std::vector<std::uint8_t> MultiStringImage(const std::vector<std::string>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        text += entry;
        text += '\0';
    }
    // The closing NUL is added only when there is an entry: {"a","b"} gives "a\0b\0\0".
    if (!text.empty()) {
        text += '\0';
    }
    return platform::modUtilities::StringToByteArray(text);
}

std::vector<std::uint8_t> ListImage(const std::string& list, std::string_view separators,
                                    const char* whenEmpty) {
    auto entries = ListEntries(list, separators);
    if (entries.empty() && whenEmpty != nullptr) {
        entries.emplace_back(whenEmpty);
    }
    return MultiStringImage(entries);
}

std::string ListFromMultiString(std::string text) {
    // Example: "a\0b\0" loses its last NUL and becomes "a,b".
    if (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return ReplaceChar(std::move(text), '\0', ',');
}

bool IsUsableNetBiosName(const std::string& name) {
    return !name.empty() && name.size() <= winsys::MAX_COMPUTERNAME_LENGTH &&
           !winsys::HasForbiddenNetBiosCharacter(name);
}

std::optional<std::string> NetBiosNameInUse() {
    // The buffer is zero-filled and then handed over whole, not cut at the returned size, so the
    // bytes after the name are NULs.
    char buffer[winsys::MAX_COMPUTERNAME_LENGTH + 1] = {};
    winsys::DWORD size = sizeof buffer;
    if (!winsys::GetComputerNameA(buffer, &size)) {
        return std::nullopt;
    }
    return platform::modUtilities::TrimNull(std::string(buffer, sizeof buffer));
}

PrinterPortsEntry ParsePrinterPorts(const std::string& entry) {
    PrinterPortsEntry parsed;
    // Example: "Generic,LPT1:,15,45" gives driver "Generic" and port "LPT1:"; "Generic,LPT1:" has
    // no second comma and gives an empty port.
    const auto first = entry.find(',');
    if (first == std::string::npos) {
        return parsed;
    }
    parsed.driver = entry.substr(0, first);
    const auto second = entry.find(',', first + 1);
    if (second != std::string::npos) {
        parsed.port = entry.substr(first + 1, second - first - 1);
    }
    return parsed;
}

bool OpenPrinterToChange(const std::string& name, winsys::HANDLE& printer) {
    winsys::PRINTER_DEFAULTSA defaults;
    defaults.pDatatype = nullptr;
    defaults.pDevMode = nullptr;
    defaults.DesiredAccess = winsys::PRINTER_ALL_ACCESS;
    // Zeroed first, so the handle is 0 whenever the open fails.
    printer = 0;
    return winsys::OpenPrinterA(name.c_str(), &printer, &defaults) != 0;
}

void BroadcastWinIniChange() {
    // Static storage keeps the text alive for as long as the windows might read it.
    static const char kSection[] = "windows";
    winsys::SendMessageA(winsys::HWND_BROADCAST, winsys::WM_WININICHANGE, 0,
                         reinterpret_cast<winsys::LPARAM>(kSection));
}

}  // namespace netconfig
