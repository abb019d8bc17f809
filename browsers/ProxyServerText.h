#pragma once
// Internet Explorer keeps all its proxy servers in one text (the registry value ProxyServer
// and the profile key of that name); InternetExplorerLib holds them as an address and a
// port per protocol. These procedures convert between the two forms.
//
// The text is either one server for every protocol ("address:port") or entries
// "protocol=address[:port]" separated by ";". Protocol names are written in lower case and
// read in any case; "https" is the Secure server; unknown protocols are dropped. Addresses
// and ports are taken as they stand; ProxyServerReadsWhole tells a text that the servers
// cannot hold whole.

#include <string>

namespace browsers {

struct ProxyServers {
    std::string HTTPAddress;
    std::string HTTPPort;
    std::string FTPAddress;
    std::string FTPPort;
    std::string GopherAddress;
    std::string GopherPort;
    std::string SecureAddress;
    std::string SecurePort;
    std::string SocksAddress;
    std::string SocksPort;
    bool UseSameProxy = false;

    bool operator==(const ProxyServers&) const = default;
};

// The text for `servers`: with UseSameProxy the HTTP address and port alone; otherwise an
// entry for each protocol whose address is not blank, in the order ftp, gopher, http,
// https, socks.
std::string BuildProxyServer(const ProxyServers& servers);

// Sets UseSameProxy and the servers from `text`. The HTTP, FTP, Gopher and Secure servers
// are cleared first; the SOCKS server keeps its value unless the text has a socks entry.
// Empty entries are skipped and the blanks around each entry dropped.
void SplitProxyServer(const std::string& text, ProxyServers& servers);

// Whether `text` reads whole into servers: false when an entry says something the servers
// cannot hold, so that a text built from them would say something else. Such an entry has no
// protocol name (nothing, or a text with ":", before its "=") but names a server, or gives
// a port without an address for a protocol of the list form. Entries of other protocols,
// empty entries, blanks and later entries of a protocol are read as SplitProxyServer reads
// them. Writes no log line.
[[nodiscard]] bool ProxyServerReadsWhole(const std::string& text);

// Takes one entry apart: returns its protocol as written (an entry without "=" is an http
// entry), leaves its address in `entry` and its port in `port`. Writes one Debug line.
std::string ParseProxyServer(std::string& entry, std::string& port);

}  // namespace browsers
