#include "addins/clsTimeServer.h"

#include <string>

#include "addins/frmTimeServer.h"
#include "ui/AnsiText.h"

namespace {

// A text that one of the host's services copies into a buffer, however long: a service cuts
// the text to the buffer's size - 1, so a text that fills the buffer is asked for again with
// a larger one. A text the service reports missing (below 0) is empty.
template <typename Read>
std::string ReadWhole(Read read) {
    std::string buffer(1024, '\0');
    for (;;) {
        const int length = read(buffer.data(), static_cast<int>(buffer.size()));
        if (length < 0)
            return {};
        if (length + 1 < static_cast<int>(buffer.size()))
            return buffer.substr(0, static_cast<std::size_t>(length));
        buffer.assign(buffer.size() * 2, '\0');
    }
}

}  // namespace

clsTimeServer::clsTimeServer(const WdoHostServices* host) : host_(host) {
    server_ = MachineServer();
}

std::string clsTimeServer::MachineServer() const {
    return ReadWhole([this](char* buffer, int size) {
        return host_->GetRegistryValue(kParametersKey, kKey, buffer, size);
    });
}

// An empty server, or one of blanks only, is never written: the time service would be left
// without one.
bool clsTimeServer::ChangesMachine() const {
    return server_.find_first_not_of(" \t") != std::string::npos && server_ != MachineServer();
}

bool clsTimeServer::Show(const std::string& profile) {
    host_->LogMessage(("clsTimeServer - Show [" + profile + "]").c_str(), 3);
    changed_ = false;
    // The host's texts are code page 1252, the window's are Qt's.
    frmTimeServer window(ui::ToQString(server_));
    if (host_->RunDialog(&window) != 0) {
        // Kept as typed, blanks included, like the machine's and a profile's server: a text
        // left as shown changes nothing.
        const std::string chosen = ui::FromQString(window.Server());
        if (chosen != server_) {
            server_ = chosen;
            changed_ = true;
        }
    }
    // The program counts a restart asked for after the window as an edit of the profile.
    restart_ = changed_ && ChangesMachine();
    return true;
}

bool clsTimeServer::LoadSettings(const std::string& profile) {
    const std::string value = ReadWhole([this, &profile](char* buffer, int size) {
        return host_->GetProfileValue(profile.c_str(), kSection, kKey, "\x01", buffer, size);
    });
    // A profile without the section keeps the server held.
    if (value != "\x01")
        server_ = value;
    restart_ = ChangesMachine();
    return true;
}

bool clsTimeServer::SaveSettings(const std::string& profile, std::string* error) {
    if (host_->WriteProfileValue(profile.c_str(), kSection, kKey, server_.c_str()) == 0) {
        *error = "The time server could not be saved in '" + profile + "'.";
        return false;
    }
    return true;
}

bool clsTimeServer::Initialize(const std::string& options) {
    host_->LogMessage(("clsTimeServer - Initialize [" + options + "]").c_str(), 3);
    return true;
}

bool clsTimeServer::ApplySettings(std::string* error) {
    restart_ = false;
    if (!ChangesMachine())
        return true;
    const int result = host_->SetRegistryValue(kParametersKey, kKey, server_.c_str());
    if (result != 0) {
        *error = "The time server could not be set (error " + std::to_string(result) + ").";
        return false;
    }
    restart_ = true;
    return true;
}

void clsTimeServer::About() {
    host_->MessageBox(
        "Time Server add-in for Wendaro, version 1.0.0.\r\n\r\nKeeps the time server of the "
        "Windows time service in the profile.",
        64, "About Time Server");
}
