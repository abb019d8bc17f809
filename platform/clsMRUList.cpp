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
#include "winsys/FileSystem.h"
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

// Host paths ("/...") name files of a host whose names differ by case; Windows paths do
// not, and name one file however they are spelt: an item stored as "C:/x.wdo" or with a
// blank at its end is the file "C:\\x.wdo" that is opened again.
bool SamePath(const std::string& a, const std::string& b) {
    const bool host = (!a.empty() && a[0] == '/') || (!b.empty() && b[0] == '/');
    if (host) {
        return a == b;
    }
    return winsys::EqualsNoCase(a, b) ||
           (!a.empty() && !b.empty() &&
            winsys::EqualsNoCase(winsys::FullPathName(a), winsys::FullPathName(b)));
}

void RemovePath(std::vector<std::string>& list, const std::string& path) {
    const auto found = std::find_if(
        list.begin(), list.end(), [&](const std::string& entry) { return SamePath(entry, path); });
    if (found != list.end()) {
        list.erase(found);
    }
}

std::vector<std::string> ReadStored(int count) {
    std::vector<std::string> stored;
    for (int n = 1; n <= count; ++n) {
        std::string path = modUtilities::GetRegSetting(kApp, kSection, FileKey(n), "");
        if (path.empty()) {
            break;
        }
        stored.push_back(std::move(path));
    }
    return stored;
}

void WriteStored(const std::vector<std::string>& paths, int previousCount) {
    // One transaction: the tray program never reads the list half rewritten. The entries are
    // written over the stored ones and only those past the end deleted, which leaves the same
    // settings as deleting them all first; an entry that is stored already is not written
    // again, so a list that did not change writes nothing.
    winsys::RegistryTransaction transaction;
    for (std::size_t n = 1; n <= paths.size(); ++n) {
        modUtilities::SaveRegSetting(kApp, kSection, FileKey(static_cast<int>(n)), paths[n - 1]);
    }
    for (int n = static_cast<int>(paths.size()) + 1; n <= previousCount; ++n) {
        modUtilities::DeleteRegSetting(kApp, kSection, FileKey(n));
    }
}

}  // namespace

std::int16_t clsMRUList::StoredMaxFile() {
    return ParseMaxFile(
        modUtilities::GetRegSetting(kApp, kSection, "MaxFile", std::to_string(kDefaultMaxFile)));
}

void clsMRUList::GetRecentList() {
    mintMaxFile = StoredMaxFile();
    mcolFileList = ReadStored(mintMaxFile);
    mcolOwnFiles.clear();
}

// Other programs may have stored paths since this list was read (hidden runs end while a
// window stays open): the stored list is read again and this list's own paths go on top
// of it, so nothing another program stored is lost and nothing it removed comes back.
void clsMRUList::SetRecentList() {
    // Held for the read-merge-write: other programs' writes to the list wait until it is whole.
    const winsys::RegistryTransaction transaction;
    const std::int16_t maxFile = StoredMaxFile();
    std::vector<std::string> merged = mcolOwnFiles;
    for (const std::string& path : ReadStored(std::max(maxFile, mintMaxFile))) {
        if (std::none_of(merged.begin(), merged.end(),
                         [&](const std::string& own) { return SamePath(own, path); })) {
            merged.push_back(path);
        }
    }
    if (merged.size() > static_cast<std::size_t>(maxFile)) {
        merged.resize(static_cast<std::size_t>(maxFile));
    }
    WriteStored(merged, std::max(maxFile, mintMaxFile));
    mintMaxFile = maxFile;
    mcolFileList = std::move(merged);
    mcolOwnFiles.clear();
}

void clsMRUList::RemoveRecentFile(const std::string& path) {
    RemovePath(mcolFileList, path);
    RemovePath(mcolOwnFiles, path);

    // Rewrite the stored entries without the path, closing up behind it: the readers stop
    // at the first missing number and would lose everything after a gap.
    const winsys::RegistryTransaction transaction;
    std::vector<std::string> stored;
    bool removed = false;
    for (int n = 1; n <= mintMaxFile; ++n) {
        std::string entry = modUtilities::GetRegSetting(kApp, kSection, FileKey(n), "");
        if (SamePath(entry, path)) {
            removed = true;
        } else if (!entry.empty()) {
            stored.push_back(std::move(entry));
        }
    }
    if (removed) {
        WriteStored(stored, mintMaxFile);
    }
}

void clsMRUList::SetRecentFile(const std::string& path) {
    RemovePath(mcolFileList, path);
    mcolFileList.insert(mcolFileList.begin(), path);
    if (static_cast<long long>(mcolFileList.size()) > mintMaxFile) {
        mcolFileList.pop_back();
    }
    RemovePath(mcolOwnFiles, path);
    if (!mcolFileList.empty() && mcolFileList.front() == path) {
        mcolOwnFiles.insert(mcolOwnFiles.begin(), path);
    }
}

std::string clsMRUList::GetFileName(const std::string& path) const {
    // A host path ("/...") separates its folders with "/" and may hold a backslash in a name.
    const std::size_t slash = path.rfind(!path.empty() && path[0] == '/' ? '/' : '\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
