/*
 * Opens, creates and tracks an emulated machine kept in a host folder: machine.ini holds its
 * identity, registry.db its registry, and drive_<letter> folders its drives. Open checks the
 * folder and registry file, LoadIdentity reads machine.ini inside one read scope, and then the
 * Registry is built on the machine. Create writes a template's files, imports its .reg files in
 * owner mode, makes the mapped registry keys, and creates the Windows, system and listed program
 * paths on drive C. SetIdentityValue writes machine.ini under the folder's lock file and reloads
 * the identity. The process's current machine is one mutex-guarded global, opened or created on
 * first use and swapped by SetCurrentMachine and ScopedMachine.
 */
#include "winsys/Machine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/RegFile.h"
#include "winsys/Registry.h"
#include "winsys/Templates.h"
#include "winsys/Text.h"

namespace winsys {

namespace fs = std::filesystem;

namespace {

// Guards both the lazy first open in CurrentMachine and every swap, so two threads never open the
// machine twice.
std::mutex gCurrentMutex;
std::unique_ptr<Machine> gCurrent;

// Passed as `max` where the field is a full DWORD, so any 32-bit value is accepted.
constexpr DWORD kAnyDword = 0xFFFFFFFF;

// A number of machine.ini as C writes one (decimal, hexadecimal after "0x", octal after a
// leading "0"); nullopt when the key is missing or empty. A value that is not wholly such a
// number, or is above `max` (the field holds no more), makes the machine damaged: read in
// part it would describe another machine.
std::optional<DWORD> Number(const fs::path& ini, const char* section, const char* key, DWORD max,
                            const fs::path& folder) {
    auto text = ini::Read(ini, section, key);
    // An empty value counts as missing, so "Major=" falls back to the caller's default rather than
    // failing.
    if (!text || text->empty()) {
        return std::nullopt;
    }
    // With max 0xFF, a ProductType of 256 fails here and throws below, instead of being cut down
    // by the BYTE cast in LoadIdentity.
    if (const auto value = WholeNumber(*text, 0, max)) {
        return static_cast<DWORD>(*value);
    }
    throw MachineError("The machine in " + folder.string() + " is damaged: machine.ini [" +
                       section + "] " + key + " is not a number from 0 to " + std::to_string(max) +
                       " (\"" + *text + "\")");
}

// Creates `windowsPath` (a file, or a folder when `folder` is set) below the drive folder,
// following existing folders without regard to case.
void MakeOnDrive(const fs::path& driveRoot, const std::string& windowsPath, bool folder) {
    std::string rest = windowsPath;
    // Drops a drive prefix, so "C:\WINDOWS\system32" becomes components placed under driveRoot.
    if (rest.size() >= 2 && rest[1] == ':') {
        rest = rest.substr(2);
    }
    std::vector<std::string> parts = SplitPathComponents(rest);
    fs::path host = driveRoot;
    std::error_code ec;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        fs::path next = host / AnsiToUtf8(parts[i]);
        // When the exact name is missing, a case-insensitive match in the parent is reused. A
        // drive holding "windows" then takes "WINDOWS" into that folder instead of getting a
        // second one; with no match the exact name is created.
        if (!fs::exists(next, ec)) {
            for (const auto& entry : fs::directory_iterator(host, ec)) {
                if (HostNameEqualsNoCase(entry.path().filename().native(), parts[i])) {
                    next = entry.path();
                    break;
                }
            }
        }
        bool last = i + 1 == parts.size();
        // Every component but the last is a folder. The last is a folder only when asked;
        // otherwise it becomes an empty file made only when absent, so existing contents stay.
        // Errors gather in ec and are not reported.
        if (!last || folder) {
            fs::create_directories(next, ec);
        } else if (!fs::exists(next, ec)) {
            std::ofstream touch(next, std::ios::binary);
        }
        host = next;
    }
}

// Creates the parent folders (a failure there throws filesystem_error), truncates any existing
// file, and throws MachineError when the write fails.
void WriteWhole(const fs::path& file, const std::string& contents) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) {
        throw MachineError("Cannot write " + file.string());
    }
}

// Case-insensitive suffix test, so "USER.REG" counts as a registry file.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           EqualsNoCase(std::string_view(text).substr(text.size() - tail.size()), tail);
}

}  // namespace

// Takes an exclusive flock held until destruction, serializing processes. If open fails, fd_ stays
// negative and no lock is taken, without an error.
Machine::StateLock::StateLock(const fs::path& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_EX);
    }
}

Machine::StateLock::~StateLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

Machine::StateLock Machine::LockState() const {
    return StateLock(folder_ / ".lock");
}

Machine::Machine(fs::path folder) : folder_(std::move(folder)) {}

Machine::~Machine() = default;

// Throws MachineError when machine.ini is missing or a number in it is damaged. identity_ is
// assigned only after every value is read, so a failure keeps the previous identity.
void Machine::LoadIdentity() {
    fs::path ini = folder_ / "machine.ini";
    std::error_code ec;
    if (!fs::is_regular_file(ini, ec)) {
        throw MachineError("No emulated machine in " + folder_.string() +
                           ": machine.ini is missing");
    }
    // One reading of the file for all of its values.
    const IniReadScope scope;
    MachineIdentity id;
    id.templateName = ini::Read(ini, "Template", "Name", "");
    OsVersion& v = id.version;
    // The platform decides everything else the machine reports: no default stands in for it.
    const std::optional<DWORD> platform = Number(ini, "Version", "PlatformId", kAnyDword, folder_);
    // A missing PlatformId, or one outside the three platform constants, throws rather than
    // defaulting.
    if (!platform ||
        (*platform != VER_PLATFORM_WIN32_NT && *platform != VER_PLATFORM_WIN32_WINDOWS &&
         *platform != VER_PLATFORM_WIN32s)) {
        throw MachineError("The machine in " + folder_.string() +
                           " is damaged: machine.ini has no valid [Version] PlatformId");
    }
    v.platformId = *platform;
    v.major = Number(ini, "Version", "Major", kAnyDword, folder_).value_or(0);
    v.minor = Number(ini, "Version", "Minor", kAnyDword, folder_).value_or(0);
    v.build = Number(ini, "Version", "Build", kAnyDword, folder_).value_or(0);
    v.csdVersion = ini::Read(ini, "Version", "CSDVersion", "");
    v.servicePackMajor =
        static_cast<WORD>(Number(ini, "Version", "ServicePackMajor", 0xFFFF, folder_).value_or(0));
    v.servicePackMinor =
        static_cast<WORD>(Number(ini, "Version", "ServicePackMinor", 0xFFFF, folder_).value_or(0));
    v.suiteMask =
        static_cast<WORD>(Number(ini, "Version", "SuiteMask", 0xFFFF, folder_).value_or(0));
    // ProductType defaults to 1, CodePage to 1252, and the other numbers to 0.
    v.productType =
        static_cast<BYTE>(Number(ini, "Version", "ProductType", 0xFF, folder_).value_or(1));
    v.refusesExtendedRecord =
        Number(ini, "Version", "RefusesExtendedRecord", kAnyDword, folder_).value_or(0) != 0;
    id.userName = ini::Read(ini, "Identity", "UserName", "User");
    id.computerName = ini::Read(ini, "Identity", "ComputerName", "COMPUTER");
    id.userKey = ini::Read(ini, "Identity", "UserKey", ".DEFAULT");
    id.windowsDir = ini::Read(ini, "Folders", "Windows", "C:\\WINDOWS");
    // The default derives from the Windows folder read just before: Windows "D:\WIN" gives
    // "D:\WIN\system32".
    id.systemDir = ini::Read(ini, "Folders", "System", id.windowsDir + "\\system32");
    id.locale.dateSeparator = ini::Read(ini, "Locale", "DateSeparator", "/");
    id.locale.timeSeparator = ini::Read(ini, "Locale", "TimeSeparator", ":");
    id.locale.thousandSeparator = ini::Read(ini, "Locale", "ThousandSeparator", ",");
    id.locale.decimalSeparator = ini::Read(ini, "Locale", "DecimalSeparator", ".");
    id.locale.codePage = Number(ini, "Locale", "CodePage", kAnyDword, folder_).value_or(1252);
    id.standardUser = Number(ini, "Security", "StandardUser", kAnyDword, folder_).value_or(0) != 0;
    identity_ = std::move(id);
}

std::unique_ptr<Machine> Machine::Open(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        throw MachineError("No emulated machine in " + folder.string() +
                           ": the folder does not exist");
    }
    if (!fs::is_regular_file(folder / "registry.db", ec)) {
        throw MachineError("No emulated machine in " + folder.string() +
                           ": registry.db is missing");
    }
    // The identity is loaded before the Registry is made, and the Registry is given the machine
    // itself.
    std::unique_ptr<Machine> machine(new Machine(folder));
    machine->LoadIdentity();
    machine->registry_ = std::make_unique<Registry>(*machine, folder / "registry.db");
    return machine;
}

std::unique_ptr<Machine> Machine::Create(const fs::path& folder, const std::string& templateName) {
    // The template is fetched before the folder is checked or touched, so a failure there leaves
    // the disk as it was.
    std::vector<TemplateFile> files = TemplateFiles(templateName);
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) {
        throw MachineError("Cannot make a machine in " + folder.string() +
                           ": the folder is not empty");
    }
    fs::create_directories(folder / "drive_c", ec);
    if (ec) {
        throw MachineError("Cannot make a machine in " + folder.string() + ": " + ec.message());
    }
    std::vector<const TemplateFile*> regFiles;
    for (const auto& file : files) {
        // template.ini is skipped, and .reg files are held until the registry exists. Every other
        // file, inside drive_c or not, is written whole at its relative path.
        if (file.path == "template.ini") {
            continue;
        }
        if (EndsWith(file.path, ".reg")) {
            regFiles.push_back(&file);
        } else if (file.path.rfind("drive_c/", 0) == 0) {
            WriteWhole(folder / file.path, file.contents);
        } else {
            WriteWhole(folder / file.path, file.contents);
        }
    }
    // Adds [Template] Name and keeps every other line of a machine.ini the template wrote.
    // LoadIdentity below still throws unless the template supplied a valid [Version] PlatformId.
    if (!ini::Write(folder / "machine.ini", "Template", "Name", templateName.c_str())) {
        throw MachineError("Cannot write " + (folder / "machine.ini").string());
    }
    std::unique_ptr<Machine> machine(new Machine(folder));
    machine->LoadIdentity();
    machine->registry_ = std::make_unique<Registry>(*machine, folder / "registry.db", true);
    Registry& reg = *machine->registry_;
    reg.SetOwnerMode(true);  // the owner fills the registry
    // The first bad .reg file stops creation with its first error; files already written stay in
    // the folder.
    for (const TemplateFile* file : regFiles) {
        RegFileResult result = ImportRegText(reg, file->contents);
        if (!result.ok) {
            std::string first = result.errors.empty() ? "" : ": " + result.errors.front();
            throw MachineError("Template " + templateName + " has a bad registry file " +
                               file->path + first);
        }
    }
    // The keys that other roots map onto must exist whatever the template holds.
    const std::pair<HKEY, std::string> mapped[] = {
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes"},
        {HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current"},
        {HKEY_USERS, machine->identity_.userKey},
        {HKEY_USERS, ".DEFAULT"},
    };
    // A failed CreateKeyEx is ignored, and an opened key is closed at once: only the key's
    // existence matters.
    for (const auto& [root, path] : mapped) {
        HKEY key = 0;
        if (reg.CreateKeyEx(root, path.c_str(), 0, "", 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            reg.CloseKey(key);
        }
    }
    reg.SetOwnerMode(false);
    fs::path driveC = machine->DriveRoot('C');
    MakeOnDrive(driveC, machine->identity_.windowsDir, true);
    MakeOnDrive(driveC, machine->identity_.systemDir, true);
    // Program files named in files.ini exist as (empty) files.
    for (const auto& section : ini::Sections(folder / "files.ini")) {
        // Only sections naming a path on drive C longer than "C:\" are made as empty files, e.g.
        // "C:\PROGRA~1\APP.EXE".
        if (section.size() > 3 && section[1] == ':' && (section[0] == 'C' || section[0] == 'c')) {
            MakeOnDrive(driveC, section, false);
        }
    }
    return machine;
}

std::vector<std::string> Machine::TemplateNames() {
    return {"95", "98", "me", "nt4", "2000", "xp", "xphome", "2003", "unsupported"};
}

void Machine::SetStandardUser(bool standardUser) {
    // LoadIdentity reads any nonzero number back as a standard user.
    SetIdentityValue("Security", "StandardUser", standardUser ? "1" : "0");
}

void Machine::SetIdentityValue(const std::string& section, const std::string& key,
                               const std::string& value) {
    // mutex_ serializes this process's threads, and StateLock serializes processes. The inner
    // block releases the file lock before the reload. A failed write throws and leaves the
    // identity unreloaded.
    std::lock_guard guard(mutex_);
    {
        auto lock = LockState();
        if (!ini::Write(folder_ / "machine.ini", section.c_str(), key.c_str(), value.c_str())) {
            throw MachineError("Cannot write " + (folder_ / "machine.ini").string());
        }
    }
    LoadIdentity();
}

fs::path Machine::DriveRoot(char letter) const {
    std::string name = "drive_";
    // 'C' gives the folder "drive_c".
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return folder_ / name;
}

fs::path DefaultMachineFolder() {
    // XDG_DATA_HOME comes first, then $HOME/.local/share, then /tmp/.local/share: HOME=/home/u
    // gives /home/u/.local/share/wendaro/machine.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : "/tmp") / ".local" / "share";
    }
    return base / "wendaro" / "machine";
}

Machine& CurrentMachine() {
    std::lock_guard lock(gCurrentMutex);
    if (!gCurrent) {
        // A folder named by WENDARO_MACHINE is only opened, never created. The default folder is
        // created from the "xp" template when it lacks machine.ini and is missing or empty;
        // otherwise it is opened. An exception leaves gCurrent empty, so the next call tries
        // again.
        const char* env = std::getenv("WENDARO_MACHINE");
        if (env && *env) {
            gCurrent = Machine::Open(env);
        } else {
            fs::path folder = DefaultMachineFolder();
            std::error_code ec;
            if (!fs::exists(folder / "machine.ini", ec) &&
                (!fs::exists(folder, ec) || fs::is_empty(folder, ec))) {
                gCurrent = Machine::Create(folder, "xp");
            } else {
                gCurrent = Machine::Open(folder);
            }
        }
    }
    // The reference stays valid until SetCurrentMachine replaces this machine.
    return *gCurrent;
}

// Returns the replaced machine, which may be null, so the caller owns it.
std::unique_ptr<Machine> SetCurrentMachine(std::unique_ptr<Machine> machine) {
    std::lock_guard lock(gCurrentMutex);
    std::swap(gCurrent, machine);
    return machine;
}

ScopedMachine::ScopedMachine(std::unique_ptr<Machine> machine)
    : current_(machine.get()), previous_(SetCurrentMachine(std::move(machine))) {}

ScopedMachine::~ScopedMachine() {
    // Restores the replaced machine. The one this scope installed comes back from
    // SetCurrentMachine and is destroyed with that returned pointer.
    SetCurrentMachine(std::move(previous_));
}

}  // namespace winsys
