#include "addins/clsTimeServer.h"

#include "addins/frmTimeServer.h"

namespace {

constexpr int kMaxText = 1024;

}  // namespace

clsTimeServer::clsTimeServer(const WdoHostServices* host) : host_(host) {
    server_ = MachineServer();
}

std::string clsTimeServer::MachineServer() const {
    char buffer[kMaxText] = {};
    const int length = host_->GetRegistryValue(kParametersKey, kKey, buffer, kMaxText);
    return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

bool clsTimeServer::Show(const std::string& profile) {
    host_->LogMessage(("clsTimeServer - Show [" + profile + "]").c_str(), 3);
    changed_ = false;
    frmTimeServer window(QString::fromLatin1(server_.c_str()));
    if (host_->RunDialog(&window) != 0) {
        const std::string chosen = window.Server().trimmed().toLatin1().toStdString();
        if (chosen != server_) {
            server_ = chosen;
            changed_ = true;
        }
    }
    restart_ = server_ != MachineServer();
    return true;
}

bool clsTimeServer::LoadSettings(const std::string& profile) {
    char buffer[kMaxText] = {};
    const int length =
        host_->GetProfileValue(profile.c_str(), kSection, kKey, "\x01", buffer, kMaxText);
    const std::string value(buffer, static_cast<std::size_t>(length));
    // A profile without the section keeps the server held.
    if (value != "\x01")
        server_ = value;
    restart_ = server_ != MachineServer();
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
    if (server_.empty() || server_ == MachineServer())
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
