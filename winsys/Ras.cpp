/*
 * Serves the dial-up phone book from rasphone.pbk in the current machine's state folder; whether
 * that default file exists is what counts as dial-up networking being installed. Each function
 * that loads, saves or removes the file first takes the machine mutex and then the state lock, in
 * that order. It loads the file afresh each time, so nothing is kept between calls.
 */
#include "winsys/Ras.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "winsys/FileSystem.h"
#include "winsys/Machine.h"
#include "winsys/StateFile.h"

namespace winsys {

namespace {

constexpr const char* kPhoneBookFile = "rasphone.pbk";

std::filesystem::path DefaultPhoneBook() {
    return CurrentMachine().StatePath(kPhoneBookFile);
}

std::vector<std::string> EntriesOf(const StateFile& file) {
    std::vector<std::string> names;
    for (const auto& section : file.Sections()) {
        names.push_back(section.name);
    }
    return names;
}

}  // namespace

DWORD RasEnumEntriesA(const char* /*reserved*/, const char* phoneBook, RASENTRYNAMEA* entries,
                      DWORD* size, DWORD* count) {
    if (!DialUpNetworkingInstalled()) {
        return ERROR_MOD_NOT_FOUND;
    }
    if (size == nullptr || count == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // Only the first record's dwSize is checked, and only when a buffer is given, so a size query
    // with entries null passes.
    if (entries != nullptr && entries[0].dwSize != sizeof(RASENTRYNAMEA)) {
        return ERROR_INVALID_SIZE;
    }
    std::filesystem::path file = DefaultPhoneBook();
    // An empty string counts as null. A named phone book must already exist as a regular file; the
    // default one has just been found by the installation check.
    if (phoneBook != nullptr && *phoneBook != '\0') {
        file = ResolvePath(phoneBook);
        std::error_code error;
        if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
            return ERROR_CANNOT_OPEN_PHONEBOOK;
        }
    }
    std::vector<std::string> names;
    {
        Machine& machine = CurrentMachine();
        std::lock_guard guard(machine.Mutex());
        auto lock = machine.LockState();
        names = EntriesOf(StateFile::Load(file));
    }
    // Each entry takes 264 bytes, so 3 entries need 792; *count is set even when the buffer is too
    // small.
    const DWORD needed = static_cast<DWORD>(names.size() * sizeof(RASENTRYNAMEA));
    *count = static_cast<DWORD>(names.size());
    if (entries == nullptr || *size < needed) {
        *size = needed;
        return ERROR_BUFFER_TOO_SMALL;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        RASENTRYNAMEA& record = entries[i];
        record.dwSize = sizeof(RASENTRYNAMEA);
        std::memset(record.szEntryName, 0, sizeof record.szEntryName);
        // Names longer than 256 bytes are cut. The 257th byte stays 0 from the memset, so every
        // name ends with a NUL.
        const std::size_t length = std::min(names[i].size(), RAS_MaxEntryName);
        std::memcpy(record.szEntryName, names[i].data(), length);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

bool DialUpNetworkingInstalled() {
    std::error_code error;
    return std::filesystem::is_regular_file(DefaultPhoneBook(), error);
}

void SetDialUpNetworkingInstalled(bool installed) {
    Machine& machine = CurrentMachine();
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    const auto file = DefaultPhoneBook();
    std::error_code error;
    // Removal errors are ignored; installing keeps an existing file so that its entries survive.
    if (!installed) {
        std::filesystem::remove(file, error);
    } else if (!std::filesystem::exists(file, error)) {
        (void)StateFile().Save(file);
    }
}

void AddPhoneBookEntry(const std::string& name, const std::string& phoneNumber) {
    Machine& machine = CurrentMachine();
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    const auto file = DefaultPhoneBook();
    StateFile book = StateFile::Load(file);
    book.Get(name).Set("PhoneNumber", phoneNumber);
    (void)book.Save(file);
}

std::vector<std::string> PhoneBookEntries() {
    Machine& machine = CurrentMachine();
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    return EntriesOf(StateFile::Load(DefaultPhoneBook()));
}

}  // namespace winsys
