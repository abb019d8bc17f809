#pragma once
// Dial-up networking of the current machine: the entries of its default phone book.
//
// The phone book is rasphone.pbk in the machine folder, one section per entry in the order
// of the file (its keys, such as PhoneNumber, are the entry's properties). A machine
// without that file has no dial-up networking installed: its RAS library is missing, and
// RasEnumEntriesA returns ERROR_MOD_NOT_FOUND, which callers treat as a library that cannot
// be loaded.

#include <string>
#include <vector>

#include "winsys/WinTypes.h"

namespace winsys {

constexpr LONG ERROR_BUFFER_TOO_SMALL = 603;
constexpr LONG ERROR_CANNOT_OPEN_PHONEBOOK = 621;
constexpr LONG ERROR_INVALID_SIZE = 632;

constexpr std::size_t RAS_MaxEntryName = 256;

struct RASENTRYNAMEA {
    DWORD dwSize = 0;
    char szEntryName[RAS_MaxEntryName + 1] = {};
};
static_assert(sizeof(RASENTRYNAMEA) == 264, "the record size callers pass as dwSize");

// Fills `entries` (whose first record's dwSize must be 264) with the phone book's entries.
// *size is the buffer size in bytes on entry and the bytes needed on return; *count the
// number of entries. A buffer that is too small (or none) gives ERROR_BUFFER_TOO_SMALL with
// *size and *count set to what the whole phone book needs. `phoneBook` null: the default
// phone book; else a phone-book file of the machine (ERROR_CANNOT_OPEN_PHONEBOOK when it
// is missing). The first argument is reserved and ignored.
DWORD RasEnumEntriesA(const char* reserved, const char* phoneBook, RASENTRYNAMEA* entries,
                      DWORD* size, DWORD* count);

// --- The machine's side (templates, tests, tools) ---

bool DialUpNetworkingInstalled();
// Installs dial-up networking (an empty phone book) when missing, or removes it.
void SetDialUpNetworkingInstalled(bool installed);
// Appends an entry to the default phone book, installing dial-up networking when missing.
void AddPhoneBookEntry(const std::string& name, const std::string& phoneNumber = {});
std::vector<std::string> PhoneBookEntries();

}  // namespace winsys
