#include "browsers/ProxyServerText.h"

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

std::string ParseProxyServer(std::string& entry, std::string& port) {
    platform::modLogging::LogMessage("clsExplorer - ParseProxyServer",
                                     platform::modLogging::LOG_DEBUG);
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

void SplitProxyServer(const std::string& text, ProxyServers& servers) {
    const std::string list = text + ";";
    servers.UseSameProxy = list.find('=') == std::string::npos && list != ";";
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
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find(';', start);
        std::string address = TrimBlanks(list.substr(start, end - start));
        start = end + 1;
        if (address.empty()) {
            continue;
        }
        std::string port;
        const std::string protocol = winsys::UpperAnsi(TrimBlanks(ParseProxyServer(address, port)));
        address = TrimBlanks(address);
        port = TrimBlanks(port);
        if (protocol == "HTTP") {
            servers.HTTPAddress = address;
            servers.HTTPPort = port;
            if (servers.UseSameProxy) {
                servers.FTPAddress = servers.GopherAddress = servers.SecureAddress = address;
                servers.FTPPort = servers.GopherPort = servers.SecurePort = port;
            }
        } else if (protocol == "FTP") {
            servers.FTPAddress = address;
            servers.FTPPort = port;
        } else if (protocol == "GOPHER") {
            servers.GopherAddress = address;
            servers.GopherPort = port;
        } else if (protocol == "HTTPS") {
            servers.SecureAddress = address;
            servers.SecurePort = port;
        } else if (protocol == "SOCKS") {
            servers.SocksAddress = address;
            servers.SocksPort = port;
        }
    }
}

}  // namespace browsers
