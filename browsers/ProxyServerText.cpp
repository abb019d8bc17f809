#include "browsers/ProxyServerText.h"

#include <optional>
#include <utility>

#include "browsers/BrowserText.h"
#include "platform/modLogging.h"
#include "winsys/Text.h"

namespace browsers {

namespace {

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

void AppendEntry(std::string& text, const char* prefix, const std::string& address,
                 const std::string& port) {
    if (IsBlank(address)) {
        return;
    }
    text += prefix;
    text += address;
    if (!IsBlank(port)) {
        text += ':';
        text += port;
    }
    text += ';';
}

}  // namespace

std::string BuildProxyServer(const ProxyServers& servers) {
    if (servers.UseSameProxy) {
        return servers.HTTPAddress + ":" + servers.HTTPPort;
    }
    std::string text;
    AppendEntry(text, "ftp=", servers.FTPAddress, servers.FTPPort);
    AppendEntry(text, "gopher=", servers.GopherAddress, servers.GopherPort);
    AppendEntry(text, "http=", servers.HTTPAddress, servers.HTTPPort);
    AppendEntry(text, "https=", servers.SecureAddress, servers.SecurePort);
    AppendEntry(text, "socks=", servers.SocksAddress, servers.SocksPort);
    if (!IsBlank(text)) {
        text.pop_back();  // the last ";"
    }
    return text;
}

namespace {

// The entry taken apart as ParseProxyServer does, without its log line.
std::string TakeEntryApart(std::string& entry, std::string& port) {
    std::string text = entry;
    std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        text.insert(0, "http=");
        equals = 4;
    }
    std::string protocol = text.substr(0, equals);
    const std::size_t addressStart = equals + 1;
    // The port's ":" is looked for after the "=" only, so a ":" in front of it (a damaged
    // entry) cannot make the address run backwards.
    const std::size_t colon = text.find(':', addressStart);
    std::size_t portColon = colon;
    if (colon != std::string::npos && text.find("//", addressStart) != std::string::npos) {
        // An address with a scheme ("http://host"): the port follows the second ":".
        portColon = text.find(':', colon + 1);
    }
    if (portColon == std::string::npos) {
        entry = text.substr(addressStart);
        port.clear();
    } else {
        entry = text.substr(addressStart, portColon - addressStart);
        port = text.substr(portColon + 1);
    }
    return protocol;
}

// Calls `visit` with each entry of the text, its blanks dropped; empty entries (";;") are
// skipped.
template <typename Visit>
void ForEachEntry(const std::string& text, Visit&& visit) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string entry = TrimBlanks(text.substr(start, end - start));
        start = end + 1;
        if (!entry.empty()) {
            visit(std::move(entry));
        }
    }
}

struct ServerMembers {
    std::string* address;
    std::string* port;
};

// The members of a protocol named in upper case; none for a protocol the text does not hold.
std::optional<ServerMembers> MembersOf(ProxyServers& servers, const std::string& protocol) {
    if (protocol == "HTTP") {
        return ServerMembers{&servers.HTTPAddress, &servers.HTTPPort};
    }
    if (protocol == "FTP") {
        return ServerMembers{&servers.FTPAddress, &servers.FTPPort};
    }
    if (protocol == "GOPHER") {
        return ServerMembers{&servers.GopherAddress, &servers.GopherPort};
    }
    if (protocol == "HTTPS") {
        return ServerMembers{&servers.SecureAddress, &servers.SecurePort};
    }
    if (protocol == "SOCKS") {
        return ServerMembers{&servers.SocksAddress, &servers.SocksPort};
    }
    return std::nullopt;
}

bool IsOneServerForAll(const std::string& text) {
    return text.find('=') == std::string::npos && !text.empty();
}

}  // namespace

std::string ParseProxyServer(std::string& entry, std::string& port) {
    platform::modLogging::LogMessage("clsExplorer - ParseProxyServer",
                                     platform::modLogging::LOG_DEBUG);
    return TakeEntryApart(entry, port);
}

void SplitProxyServer(const std::string& text, ProxyServers& servers) {
    servers.UseSameProxy = IsOneServerForAll(text);
    servers.HTTPAddress.clear();
    servers.HTTPPort.clear();
    servers.FTPAddress.clear();
    servers.FTPPort.clear();
    servers.GopherAddress.clear();
    servers.GopherPort.clear();
    servers.SecureAddress.clear();
    servers.SecurePort.clear();

    // Every entry is read: empty ones (";;") are skipped and the blanks around each entry
    // and each of its parts are dropped, so "http=p:80; https = s:443" gives both servers.
    ForEachEntry(text, [&servers](std::string address) {
        std::string port;
        const std::string protocol = winsys::UpperAnsi(TrimBlanks(ParseProxyServer(address, port)));
        address = TrimBlanks(address);
        port = TrimBlanks(port);
        const std::optional<ServerMembers> members = MembersOf(servers, protocol);
        if (!members) {
            return;
        }
        *members->address = address;
        *members->port = port;
        if (protocol == "HTTP" && servers.UseSameProxy) {
            servers.FTPAddress = servers.GopherAddress = servers.SecureAddress = address;
            servers.FTPPort = servers.GopherPort = servers.SecurePort = port;
        }
    });
}

bool ProxyServerReadsWhole(const std::string& text) {
    const bool oneForAll = IsOneServerForAll(text);
    bool whole = true;
    ForEachEntry(text, [oneForAll, &whole](std::string address) {
        std::string port;
        const std::string protocol = winsys::UpperAnsi(TrimBlanks(TakeEntryApart(address, port)));
        address = TrimBlanks(address);
        port = TrimBlanks(port);
        if (protocol.empty() || protocol.find(':') != std::string::npos) {
            // No protocol name: a server the entry names belongs to no protocol. A lone "="
            // names nothing.
            whole = whole && protocol.empty() && address.empty() && port.empty();
            return;
        }
        // A port without its server: the servers keep it, but no text built from them can.
        ProxyServers held;
        if (!oneForAll && address.empty() && !port.empty() && MembersOf(held, protocol)) {
            whole = false;
        }
    });
    return whole;
}

}  // namespace browsers
