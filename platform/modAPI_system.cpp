// Thin wrappers over single Windows services: printer-port capture, folders, dial-up
// entries. None shows a message or writes to the log.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modUtilities.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"
#include "winsys/Folders.h"
#include "winsys/Ras.h"
#include "winsys/WNet.h"

namespace platform::modAPI {

namespace {

// The first buffer holds 256 records and is enlarged only when the call reports it too small.
constexpr std::size_t kFirstEntryCount = 256;
// The phone book may grow between the call that sizes the buffer and the next one.
constexpr int kEnumAttempts = 4;

std::vector<std::string> EnumDialUpEntries() {
    std::vector<winsys::RASENTRYNAMEA> records(kFirstEntryCount);
    for (int attempt = 0; attempt < kEnumAttempts; ++attempt) {
        // The call takes the record size from the first record; it is set again on each attempt
        // because assign zeroes every record.
        records[0].dwSize = sizeof(winsys::RASENTRYNAMEA);
        // In bytes; on a too-small result the call writes back the size it needs.
        winsys::DWORD size = static_cast<winsys::DWORD>(records.size() * sizeof records[0]);
        winsys::DWORD count = 0;
        const winsys::DWORD result =
            winsys::RasEnumEntriesA(nullptr, nullptr, records.data(), &size, &count);
        // A missing dial-up library shows up as this result and is raised rather than reported as
        // an empty list.
        if (result == static_cast<winsys::DWORD>(winsys::ERROR_MOD_NOT_FOUND)) {
            throw RaisedError(kErrLoadingDll, kErrLoadingDllText, winsys::AppTitle());
        }
        if (result == static_cast<winsys::DWORD>(winsys::ERROR_BUFFER_TOO_SMALL)) {
            // More entries than records: make room for all of them and ask again.
            const std::size_t needed = size / sizeof records[0];
            // The new size is the largest of the needed bytes in records, the reported count and
            // one more than now, so every retry grows; for example 256 records with 300 needed
            // becomes 300.
            records.assign(std::max({needed, static_cast<std::size_t>(count), records.size() + 1}),
                           winsys::RASENTRYNAMEA{});
            continue;
        }
        // Any other failure reads as an empty phone book.
        if (result != 0) {
            return {};
        }
        std::vector<std::string> names;
        // The count is also bounded by the buffer, so a count larger than the records read cannot
        // run past them.
        for (winsys::DWORD i = 0; i < count && i < records.size(); ++i) {
            // The whole fixed-size name field is copied, then TrimNull trims it.
            names.push_back(modUtilities::TrimNull(
                std::string(records[i].szEntryName, sizeof records[i].szEntryName)));
        }
        return names;
    }
    // After four too-small results in a row, the answer is empty.
    return {};
}

// The unique_ptr deleter hands the shell's item list to ILFree, so the list is freed on every
// return path.
struct ItemListFree {
    void operator()(winsys::ITEMIDLIST* list) const { winsys::ILFree(list); }
};

}  // namespace

std::int32_t ConnectNetworkDevice(const std::string& device, const std::string& remotePath,
                                  bool persistent) {
    winsys::NETRESOURCEA resource;
    resource.dwScope = winsys::RESOURCE_GLOBALNET;
    resource.dwType = 0;
    resource.dwDisplayType = 0;
    resource.dwUsage = 0;
    resource.lpLocalName = device.c_str();
    resource.lpRemoteName = remotePath.c_str();
    resource.lpComment = nullptr;
    resource.lpProvider = "";
    // With persistent, the connection is also written to the user's profile.
    const winsys::DWORD flags = persistent ? winsys::CONNECT_UPDATE_PROFILE : 0;
    return static_cast<std::int32_t>(winsys::WNetAddConnection2A(&resource, "", nullptr, flags));
}

void DisconnectNetworkDevice(const std::string& device, bool force) {
    (void)winsys::WNetCancelConnection2A(device.c_str(), winsys::CONNECT_UPDATE_PROFILE,
                                         force ? winsys::TRUE : winsys::FALSE);
}

std::string GetSystemDir() {
    std::string buffer(255, '\0');
    const winsys::UINT length =
        winsys::GetSystemDirectoryA(buffer.data(), static_cast<winsys::UINT>(buffer.size()));
    // A result of 0 is a failure; a result as large as the buffer is the size it would need, so an
    // empty answer is returned instead of a cut path.
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    std::string folder = modUtilities::TrimNull(buffer);
    // A root such as "C:\" already ends in the separator and gets no second one.
    if (folder.empty() || folder.back() != '\\') {
        folder += '\\';
    }
    return folder;
}

std::string GetSpecialFolderPath(std::int32_t csidl) {
    winsys::LPITEMIDLIST raw = nullptr;
    if (winsys::SHGetSpecialFolderLocation(0, csidl, &raw) != winsys::S_OK || raw == nullptr) {
        return {};
    }
    const std::unique_ptr<winsys::ITEMIDLIST, ItemListFree> list(raw);
    std::string buffer(512, '\0');
    if (!winsys::SHGetPathFromIDListA(list.get(), buffer.data())) {
        return {};
    }
    // The buffer is cut at the first NUL.
    return buffer.substr(0, buffer.find('\0'));
}

std::string GetCurrentDir() {
    std::string buffer(260, '\0');
    winsys::DWORD length =
        winsys::GetCurrentDirectoryA(static_cast<winsys::DWORD>(buffer.size()), buffer.data());
    // When the buffer is too small, the call returns the size needed including the terminator; on
    // success it returns the length without it.
    if (length > buffer.size()) {
        // A longer folder reports the size it needs; read it whole instead of a cut one.
        buffer.assign(length, '\0');
        length =
            winsys::GetCurrentDirectoryA(static_cast<winsys::DWORD>(buffer.size()), buffer.data());
        // If the folder changed between the two calls and still does not fit, the answer is empty.
        if (length >= buffer.size()) {
            return {};
        }
    }
    if (length < 1) {
        return {};
    }
    return buffer.substr(0, length);
}

std::string InCurrentDir(const std::string& name) {
    std::string folder = GetCurrentDir();
    if (folder.empty()) {
        return name;
    }
    const char separator = folder[0] == '/' ? '/' : '\\';
    // For example "C:\Work" becomes "C:\Work\name", and "C:\" becomes "C:\name".
    if (folder.back() != separator) {
        folder += separator;
    }
    return folder + name;
}

// Each call enumerates afresh, so a count and a name list read separately may differ if the phone
// book changes in between.
std::int32_t GetDialUpEntryCount() {
    return static_cast<std::int32_t>(EnumDialUpEntries().size());
}

std::vector<std::string> GetDialUpEntryNames() {
    return EnumDialUpEntries();
}

}  // namespace platform::modAPI
