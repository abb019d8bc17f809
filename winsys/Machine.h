#pragma once
// An emulated Windows machine kept in a folder.
//
// Layout of the folder:
//   machine.ini   identity: Windows version record, user, computer name, folders, locale
//   registry.db   the whole registry (SQLite, WAL), see Registry
//   drive_c/      drive C:, resolved without regard to case (FileSystem)
//   files.ini     what Linux files lack: attributes and version resources, by Windows path
//   journal.log   one line per effect on the machine that is no registry or file write
//   apply.lock    held by the program applying a profile (ApplyLock)
//   *.ini         further state that later services keep (windows, connections, ...)
//
// Several processes may use one machine at once: the registry is transactional, state
// files are rewritten whole under LockState(), the journal is appended line by line.

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "winsys/WinTypes.h"

namespace winsys {

class Registry;

// A machine that is missing or damaged. The message names the folder.
class MachineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The version record (OSVERSIONINFOEX) the machine reports, and whether it refuses the
// extended record as 95/98/ME and NT 4.0 before Service Pack 4 do.
struct OsVersion {
    DWORD platformId = VER_PLATFORM_WIN32_NT;
    DWORD major = 5;
    DWORD minor = 1;
    DWORD build = 2600;
    std::string csdVersion;  // service-pack text, e.g. "Service Pack 2"
    WORD servicePackMajor = 0;
    WORD servicePackMinor = 0;
    WORD suiteMask = 0;
    BYTE productType = 1;  // 1 workstation, 2 domain controller, 3 server
    bool refusesExtendedRecord = false;
};

struct MachineLocale {
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string thousandSeparator = ",";
    std::string decimalSeparator = ".";
    unsigned codePage = 1252;
};

struct MachineIdentity {
    std::string templateName;  // the template the machine was made from ("xp", "98", ...)
    OsVersion version;
    std::string userName;
    std::string computerName;
    std::string userKey;     // the current user's key below HKEY_USERS
    std::string windowsDir;  // e.g. C:\WINDOWS or C:\WINNT
    std::string systemDir;   // e.g. C:\WINDOWS\SYSTEM or C:\WINNT\system32
    MachineLocale locale;
    bool standardUser = false;  // writes below HKEY_LOCAL_MACHINE are denied
};

class Machine {
public:
    // Opens an existing machine. Throws MachineError (naming the folder) when the folder,
    // its machine.ini or its registry.db is missing or damaged.
    static std::unique_ptr<Machine> Open(const std::filesystem::path& folder);

    // Makes a new machine from a template ("95", "98", "me", "nt4", "2000", "xp", "xphome",
    // "2003", "unsupported") in `folder`, which must not exist or be empty, and opens it.
    // Throws MachineError on an unknown template or when the folder cannot be filled.
    static std::unique_ptr<Machine> Create(const std::filesystem::path& folder,
                                           const std::string& templateName);

    // The names Create accepts, in a stable order.
    static std::vector<std::string> TemplateNames();

    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    const MachineIdentity& Identity() const { return identity_; }
    bool IsNtFamily() const { return identity_.version.platformId == VER_PLATFORM_WIN32_NT; }
    bool Is9xFamily() const { return identity_.version.platformId == VER_PLATFORM_WIN32_WINDOWS; }

    // Marks the machine as run by a standard user (or not) and keeps that in machine.ini.
    void SetStandardUser(bool standardUser);
    // Rewrites one key of machine.ini and reloads the identity (for tools and tests).
    void SetIdentityValue(const std::string& section, const std::string& key,
                          const std::string& value);

    Registry& Reg() { return *registry_; }

    // Host folder behind a drive letter (C: is drive_c/).
    std::filesystem::path DriveRoot(char letter) const;
    // Host path of a state file in the machine folder.
    std::filesystem::path StatePath(const std::string& name) const { return folder_ / name; }

    // Cross-process lock over the machine's state files; hold it for a read-modify-write.
    class StateLock {
    public:
        explicit StateLock(const std::filesystem::path& lockFile);
        ~StateLock();
        StateLock(const StateLock&) = delete;
        StateLock& operator=(const StateLock&) = delete;

    private:
        int fd_ = -1;
    };
    [[nodiscard]] StateLock LockState() const;

    // Serialises this process's own threads around state that the machine object caches.
    std::recursive_mutex& Mutex() { return mutex_; }

private:
    explicit Machine(std::filesystem::path folder);
    void LoadIdentity();

    std::filesystem::path folder_;
    MachineIdentity identity_;
    std::unique_ptr<Registry> registry_;
    std::recursive_mutex mutex_;
};

// The machine this process runs on: the folder named by WENDARO_MACHINE, else
// DefaultMachineFolder(), which is made from the XP Professional template on first use.
// Throws MachineError when the machine is missing or damaged.
Machine& CurrentMachine();

// $XDG_DATA_HOME/wendaro/machine, or ~/.local/share/wendaro/machine.
std::filesystem::path DefaultMachineFolder();

// Puts `machine` in place of the current one and returns the previous one (may be null).
std::unique_ptr<Machine> SetCurrentMachine(std::unique_ptr<Machine> machine);

// Makes a machine current for the lifetime of this object (tests, tools).
class ScopedMachine {
public:
    explicit ScopedMachine(std::unique_ptr<Machine> machine);
    ~ScopedMachine();
    ScopedMachine(const ScopedMachine&) = delete;
    ScopedMachine& operator=(const ScopedMachine&) = delete;
    Machine& Get() { return *current_; }

private:
    Machine* current_;
    std::unique_ptr<Machine> previous_;
};

}  // namespace winsys
