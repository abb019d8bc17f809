#pragma once
// Network connections of the current machine: local devices (printer ports, serial ports,
// drive letters) redirected to shares that the machine can reach.
//
// connections.ini keeps two tables by device: the live connections and the remembered ones
// (those restored at the next start). network-shares.ini lists the shares the machine can
// reach, one section per share ("[\\SERVER\share]" with Type=Printer or Type=Disk); a
// template brings some, tests add more. A live connection may have open files or print
// jobs, which make a disconnection without force fail.

#include <string>
#include <vector>

#include "winsys/WinTypes.h"

namespace winsys {

class Machine;

constexpr LONG ERROR_BAD_DEV_TYPE = 66;
constexpr LONG ERROR_BAD_DEVICE = 1200;
constexpr LONG ERROR_DEVICE_ALREADY_REMEMBERED = 1202;

constexpr DWORD RESOURCE_CONNECTED = 1;
constexpr DWORD RESOURCE_GLOBALNET = 2;
constexpr DWORD RESOURCE_REMEMBERED = 3;
constexpr DWORD RESOURCETYPE_ANY = 0;
constexpr DWORD RESOURCETYPE_DISK = 1;
constexpr DWORD RESOURCETYPE_PRINT = 2;
constexpr DWORD CONNECT_UPDATE_PROFILE = 1;

struct NETRESOURCEA {
    DWORD dwScope = 0;
    DWORD dwType = 0;
    DWORD dwDisplayType = 0;
    DWORD dwUsage = 0;
    const char* lpLocalName = nullptr;
    const char* lpRemoteName = nullptr;
    const char* lpComment = nullptr;
    const char* lpProvider = nullptr;
};

// Connects lpLocalName (LPT1-9, COM1-9 or a drive letter, with or without ":"; empty for a
// connection without a device) to lpRemoteName. Results: 0; 85 the device is connected
// already; 1202 CONNECT_UPDATE_PROFILE for a device that is remembered already; 53 unknown
// server; 67 unknown share on a known server; 66 a port to a disk share or a drive to a
// printer share (or dwType against the share's kind); 1200 no such device; 87 no remote name.
// With CONNECT_UPDATE_PROFILE the connection is also remembered. The password is never
// recorded anywhere.
DWORD WNetAddConnection2A(const NETRESOURCEA* resource, const char* password, const char* userName,
                          DWORD flags);

// Disconnects a device (or a connection without a device, by its remote name). Results: 0;
// 2250 neither live nor (with CONNECT_UPDATE_PROFILE) remembered; 2401 open files or print
// jobs and force false, which changes nothing. With CONNECT_UPDATE_PROFILE the remembered
// connection of the device is forgotten too.
DWORD WNetCancelConnection2A(const char* name, DWORD flags, BOOL force);

// --- The machine's side (templates, tests, tools) ---

enum class ShareType { Printer, Disk };

struct NetConnection {
    std::string device;  // upper case: "LPT1", "X:"; empty for a connection without device
    std::string remote;
    int openFiles = 0;  // live connections only
};

void AddNetworkShare(const std::string& remote, ShareType type);
std::vector<NetConnection> LiveConnections();
std::vector<NetConnection> RememberedConnections();
// Open files or print jobs on a live connection; false when the device is not connected.
bool SetOpenFiles(const std::string& device, int count);

// At a restart: the remembered connections become the live ones, without open files.
void RestoreRememberedConnections(Machine& machine);

}  // namespace winsys
