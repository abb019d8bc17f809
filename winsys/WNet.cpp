/*
 * Emulates network connections of drive letters and ports in two state files of the machine
 * folder. network-shares.ini lists the shares that exist, one section per share with its Type.
 * connections.ini holds Live, Remembered and OpenFiles sections, keyed by device, or by remote
 * name when there is no device. Every connection change goes through WithConnections, which takes
 * the machine mutex and then the state lock, loads the file, runs the change and saves only when
 * the change marked it modified. Adding checks the device and the share before recording,
 * cancelling removes a live or remembered entry, and RestoreRememberedConnections rebuilds Live
 * from Remembered.
 */
#include "winsys/WNet.h"

#include <cctype>
#include <mutex>
#include <optional>

#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/StateFile.h"
#include "winsys/Text.h"

namespace winsys {

namespace {

constexpr const char* kConnectionsFile = "connections.ini";
constexpr const char* kSharesFile = "network-shares.ini";
constexpr const char* kLive = "Live";
constexpr const char* kRemembered = "Remembered";
constexpr const char* kOpenFiles = "OpenFiles";

std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

bool IsPort(const std::string& device) {
    // Accepts LPT1..LPT9 and COM1..COM9 only, so "COM10" and "LPT0" fail.
    return device.size() == 4 && (device.rfind("LPT", 0) == 0 || device.rfind("COM", 0) == 0) &&
           device[3] >= '1' && device[3] <= '9';
}

// "lpt1:" -> "LPT1", "x" stays invalid, "x:" -> "X:"; nullopt for anything else.
std::optional<std::string> NormalizeDevice(const std::string& name) {
    std::string device = UpperAnsi(name);
    if (device.size() == 2 && device[1] == ':' && device[0] >= 'A' && device[0] <= 'Z') {
        return device;
    }
    // A port name may come with or without its colon: both "lpt1:" and "lpt1" give "LPT1".
    if (device.size() == 5 && device.back() == ':') {
        device.pop_back();
    }
    if (IsPort(device)) {
        return device;
    }
    return std::nullopt;
}

std::string NormalizeRemote(std::string remote) {
    while (remote.size() > 2 && remote.back() == '\\') {
        remote.pop_back();
    }
    return remote;
}

// "\\SERVER\share" -> "SERVER"; empty when the text is no share name.
std::string ServerOf(const std::string& remote) {
    if (remote.rfind("\\\\", 0) != 0) {
        return {};
    }
    const auto slash = remote.find('\\', 2);
    if (slash == std::string::npos || slash == 2 || slash + 1 >= remote.size()) {
        return {};
    }
    return remote.substr(2, slash - 2);
}

struct Share {
    // serverKnown means some share of that server is listed; found means the exact share is.
    bool serverKnown = false;
    bool found = false;
    ShareType type = ShareType::Disk;
};

Share LookUpShare(Machine& machine, const std::string& remote) {
    Share share;
    const std::string server = ServerOf(remote);
    if (server.empty()) {
        return share;
    }
    const StateFile shares = StateFile::Load(machine.StatePath(kSharesFile));
    // Every section is visited, and section names are normalized, so a share saved with a trailing
    // backslash still matches. Any Type other than Printer counts as a disk.
    for (const auto& section : shares.Sections()) {
        if (!EqualsNoCase(ServerOf(NormalizeRemote(section.name)), server)) {
            continue;
        }
        share.serverKnown = true;
        if (EqualsNoCase(NormalizeRemote(section.name), remote)) {
            share.found = true;
            share.type =
                EqualsNoCase(section.Get("Type"), "Printer") ? ShareType::Printer : ShareType::Disk;
        }
    }
    return share;
}

// The connection's key in the tables: the device, or the remote name without one.
std::string KeyOf(const std::string& device, const std::string& remote) {
    return device.empty() ? remote : device;
}

template <typename Change>
auto WithConnections(Machine& machine, Change change) {
    // The machine mutex is taken before the state lock, the same order as in AddNetworkShare.
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    const auto path = machine.StatePath(kConnectionsFile);
    StateFile file = StateFile::Load(path);
    bool modified = false;
    // The change sets modified only when it altered the file. A read, or a refused change, leaves
    // it false, so sections that Get appended along the way are not written. A failed Save leaves
    // the previous file.
    auto result = change(file, modified);
    if (modified) {
        (void)file.Save(path);
    }
    return result;
}

std::vector<NetConnection> ListTable(const char* table) {
    return WithConnections(CurrentMachine(), [&](StateFile& file, bool&) {
        std::vector<NetConnection> list;
        const auto* section = file.Find(table);
        const auto* open = file.Find(kOpenFiles);
        if (section == nullptr) {
            return list;
        }
        for (const auto& [key, remote] : section->entries) {
            NetConnection connection;
            connection.device = key.rfind("\\\\", 0) == 0 ? std::string() : key;
            connection.remote = remote;
            // Open-file counts are reported for live connections only.
            if (open != nullptr && EqualsNoCase(table, kLive)) {
                connection.openFiles = static_cast<int>(open->GetNumber(key, 0));
            }
            list.push_back(connection);
        }
        return list;
    });
}

}  // namespace

DWORD WNetAddConnection2A(const NETRESOURCEA* resource, const char* /*password*/,
                          const char* /*userName*/, DWORD flags) {
    Machine& machine = CurrentMachine();
    if (resource == nullptr || Text(resource->lpRemoteName).empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    const std::string remote = NormalizeRemote(resource->lpRemoteName);
    std::string device;
    LONG result = ERROR_SUCCESS;
    if (!Text(resource->lpLocalName).empty()) {
        if (auto normalized = NormalizeDevice(resource->lpLocalName)) {
            device = *normalized;
        } else {
            result = ERROR_BAD_DEVICE;
        }
    }
    // Only a connection with a device is remembered; a deviceless one is never written to
    // Remembered.
    const bool remember = (flags & CONNECT_UPDATE_PROFILE) != 0 && !device.empty();
    if (result == ERROR_SUCCESS) {
        // A bad device stops before the share lookup. An unknown server gives ERROR_BAD_NETPATH,
        // and a known server without that share gives ERROR_BAD_NET_NAME.
        const Share share = LookUpShare(machine, remote);
        if (!share.serverKnown) {
            result = ERROR_BAD_NETPATH;
        } else if (!share.found) {
            result = ERROR_BAD_NET_NAME;
        } else {
            const bool printer = share.type == ShareType::Printer;
            const bool portDevice = IsPort(device);
            // A port device must go to a printer share and a drive letter to a disk share. A
            // dwType of print or disk must also match the share, and any other dwType is not
            // checked. Example: X: to a printer share, or LPT1 to a disk share, fails.
            if ((!device.empty() && portDevice != printer) ||
                (resource->dwType == RESOURCETYPE_PRINT && !printer) ||
                (resource->dwType == RESOURCETYPE_DISK && printer)) {
                result = ERROR_BAD_DEV_TYPE;
            }
        }
    }
    if (result == ERROR_SUCCESS) {
        result = WithConnections(machine, [&](StateFile& file, bool& modified) -> LONG {
            const std::string key = KeyOf(device, remote);
            // A key already live refuses the call whether or not it is to be remembered. A
            // remembered key refuses only when the call remembers again; otherwise the connection
            // is made live.
            if (file.Get(kLive).Has(key)) {
                return ERROR_ALREADY_ASSIGNED;
            }
            if (remember && file.Get(kRemembered).Has(key)) {
                return ERROR_DEVICE_ALREADY_REMEMBERED;
            }
            file.Get(kLive).Set(key, remote);
            if (remember) {
                file.Get(kRemembered).Set(key, remote);
            }
            modified = true;
            return ERROR_SUCCESS;
        });
    }
    // The device is logged as given when it failed to normalize or was absent.
    Journal("WNetAddConnection2",
            {{"device", device.empty() ? Text(resource->lpLocalName) : device},
             {"remote", remote},
             {"flags", std::to_string(flags)},
             {"result", std::to_string(result)}});
    return static_cast<DWORD>(result);
}

DWORD WNetCancelConnection2A(const char* name, DWORD flags, BOOL force) {
    Machine& machine = CurrentMachine();
    const std::string given = Text(name);
    std::string key;
    if (auto device = NormalizeDevice(given)) {
        key = *device;
    } else if (given.rfind("\\\\", 0) == 0) {
        key = NormalizeRemote(given);
    }
    const bool forget = (flags & CONNECT_UPDATE_PROFILE) != 0;
    LONG result = ERROR_NOT_CONNECTED;
    if (!key.empty()) {
        result = WithConnections(machine, [&](StateFile& file, bool& modified) -> LONG {
            // Made first, so that the references below stay valid.
            file.Get(kLive);
            file.Get(kRemembered);
            file.Get(kOpenFiles);
            auto& live = *file.Find(kLive);
            auto& remembered = *file.Find(kRemembered);
            auto& open = *file.Find(kOpenFiles);
            if (live.Has(key)) {
                // Open files block the cancel unless force is set. A count that is not a number
                // reads as 0.
                if (open.GetNumber(key, 0) > 0 && !force) {
                    return ERROR_OPEN_FILES;
                }
                live.Remove(key);
                // The open-file count goes with the live entry, so a later connection on the same
                // key starts at 0.
                open.Remove(key);
                if (forget) {
                    remembered.Remove(key);
                }
                modified = true;
                return ERROR_SUCCESS;
            }
            // Without a live entry, forgetting still removes a remembered one and succeeds.
            if (forget && remembered.Has(key)) {
                remembered.Remove(key);
                modified = true;
                return ERROR_SUCCESS;
            }
            return ERROR_NOT_CONNECTED;
        });
    }
    Journal("WNetCancelConnection2", {{"name", key.empty() ? given : key},
                                      {"flags", std::to_string(flags)},
                                      {"force", force ? "1" : "0"},
                                      {"result", std::to_string(result)}});
    return static_cast<DWORD>(result);
}

void AddNetworkShare(const std::string& remote, ShareType type) {
    Machine& machine = CurrentMachine();
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    const auto path = machine.StatePath(kSharesFile);
    StateFile file = StateFile::Load(path);
    // The section name is normalized the way lookups normalize it, and Set replaces an earlier
    // Type.
    file.Get(NormalizeRemote(remote)).Set("Type", type == ShareType::Printer ? "Printer" : "Disk");
    (void)file.Save(path);
}

std::vector<NetConnection> LiveConnections() {
    return ListTable(kLive);
}

std::vector<NetConnection> RememberedConnections() {
    return ListTable(kRemembered);
}

bool SetOpenFiles(const std::string& device, int count) {
    // Only device keys take a count; a deviceless connection's remote name fails NormalizeDevice.
    // The count is stored as decimal text, which GetNumber reads back.
    const auto key = NormalizeDevice(device);
    if (!key) {
        return false;
    }
    return WithConnections(CurrentMachine(), [&](StateFile& file, bool& modified) {
        if (!file.Get(kLive).Has(*key)) {
            return false;
        }
        file.Get(kOpenFiles).Set(*key, std::to_string(count));
        modified = true;
        return true;
    });
}

void RestoreRememberedConnections(Machine& machine) {
    WithConnections(machine, [](StateFile& file, bool& modified) {
        // A copy, not a reference: the Remove calls below erase sections from the vector and would
        // leave a reference pointing at another section or past the end.
        const StateFile::Section remembered = file.Get(kRemembered);
        // Live and OpenFiles start empty, so only the remembered connections survive, and none of
        // them has open files.
        file.Remove(kLive);
        file.Remove(kOpenFiles);
        auto& live = file.Get(kLive);
        for (const auto& [key, remote] : remembered.entries) {
            live.Set(key, remote);
        }
        // Always saved, even when nothing is remembered.
        modified = true;
        // The change must return a value, since WithConnections stores its result in an auto
        // variable.
        return 0;
    });
}

}  // namespace winsys
