#pragma once
// The time server add-in: keeps the time server the machine's time service asks in a
// profile section of its own ([Time Server] NtpServer) and writes it to the service's
// parameters when the profile is applied; an empty or blank server leaves the machine's as it is.
// The server takes effect when the time service starts again, so Restart answers True while
// the server held would change the machine's (after the window: only when the window changed
// it) and after an apply that changed it.

#include <string>
#include <vector>

#include "app/AddInInterface.h"

class clsTimeServer {
public:
    static constexpr const char* kClassName = "WdoTimeServer.clsTimeServer";
    static constexpr const char* kParametersKey =
        "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters";
    static constexpr const char* kSection = "Time Server";
    static constexpr const char* kKey = "NtpServer";

    explicit clsTimeServer(const WdoHostServices* host);

    // The members the program calls by name; a failure returns false with the reason.
    bool Show(const std::string& profile);
    bool LoadSettings(const std::string& profile);
    bool SaveSettings(const std::string& profile, std::string* error);
    bool Initialize(const std::string& options);
    bool ApplySettings(std::string* error);
    void About();
    bool Changed() const { return changed_; }
    bool Restart() const { return restart_; }

private:
    std::string MachineServer() const;
    bool ChangesMachine() const;

    const WdoHostServices* host_;
    std::string server_;
    bool changed_ = false;
    bool restart_ = false;
};
