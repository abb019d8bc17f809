#include "platform/clsMRUList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Conversions.h"
#include "platform/modUtilities.h"
#include "winsys/Registry.h"
#include "winsys/Text.h"

namespace platform {

namespace {

constexpr const char* kApp = "Wendaro";
constexpr const char* kSection = "Recent";
constexpr std::int16_t kDefaultMaxFile = 5;
constexpr std::int16_t kHighestMaxFile = 20;

std::string FileKey(int n) {
    return "File" + std::to_string(n);
}

// MaxFile as the options dialog writes it: a decimal number. A value edited by hand into
// something else counts as the default; a negative one keeps no entries.
std::int16_t ParseMaxFile(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) {
        return kDefaultMaxFile;
    }
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return kDefaultMaxFile;
    }
    const long long whole = RoundHalfEven(value);
    return static_cast<std::int16_t>(std::clamp<long long>(whole, 0, kHighestMaxFile));
}

}  // namespace

void clsMRUList::GetRecentList() {
    mintMaxFile = ParseMaxFile(
        modUtilities::GetRegSetting(kApp, kSection, "MaxFile", std::to_string(kDefaultMaxFile)));
    mcolFileList.clear();
    for (int n = 1; n <= mintMaxFile; ++n) {
        std::string path = modUtilities::GetRegSetting(kApp, kSection, FileKey(n), "");
        if (path.empty()) {
            break;
        }
        mcolFileList.push_back(std::move(path));
    }
}

void clsMRUList::SetRecentList() {
    // One transaction: the tray program never reads the list half rewritten.
    winsys::RegistryTransaction transaction;
    for (int n = 1; n <= mintMaxFile; ++n) {
        modUtilities::DeleteRegSetting(kApp, kSection, FileKey(n));
    }
    for (std::size_t n = 1; n <= mcolFileList.size(); ++n) {
        modUtilities::SaveRegSetting(kApp, kSection, FileKey(static_cast<int>(n)),
                                     mcolFileList[n - 1]);
    }
}

void clsMRUList::RemoveRecentFile(const std::string& path) {
    const auto found =
        std::find_if(mcolFileList.begin(), mcolFileList.end(),
                     [&](const std::string& entry) { return winsys::EqualsNoCase(entry, path); });
    if (found != mcolFileList.end()) {
        mcolFileList.erase(found);
    }

    // Rewrite the stored entries without the path, closing up behind it: the readers stop
    // at the first missing number and would lose everything after a gap.
    std::vector<std::string> stored;
    bool removed = false;
    for (int n = 1; n <= mintMaxFile; ++n) {
        std::string entry = modUtilities::GetRegSetting(kApp, kSection, FileKey(n), "");
        if (winsys::EqualsNoCase(entry, path)) {
            removed = true;
        } else if (!entry.empty()) {
            stored.push_back(std::move(entry));
        }
    }
    if (!removed) {
        return;
    }
    winsys::RegistryTransaction transaction;
    for (int n = 1; n <= mintMaxFile; ++n) {
        modUtilities::DeleteRegSetting(kApp, kSection, FileKey(n));
    }
    for (std::size_t n = 1; n <= stored.size(); ++n) {
        modUtilities::SaveRegSetting(kApp, kSection, FileKey(static_cast<int>(n)), stored[n - 1]);
    }
}

void clsMRUList::SetRecentFile(const std::string& path) {
    const auto found =
        std::find_if(mcolFileList.begin(), mcolFileList.end(),
                     [&](const std::string& entry) { return winsys::EqualsNoCase(entry, path); });
    if (found != mcolFileList.end()) {
        mcolFileList.erase(found);
    }
    mcolFileList.insert(mcolFileList.begin(), path);
    if (static_cast<long long>(mcolFileList.size()) > mintMaxFile) {
        mcolFileList.pop_back();
    }
}

std::string clsMRUList::GetFileName(const std::string& path) const {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
