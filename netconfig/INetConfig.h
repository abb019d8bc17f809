#pragma once
// The network and printer settings of the computer, as the profile document, the main
// window, the printer dialog and the report see them. One implementation per Windows
// family (clsNetConfig2K, clsNetConfigNT, clsNetConfig9x); callers hold it through this
// interface only.
//
// Vocabulary: a setter stores a value and sets the change mark of its setting (and, for
// some settings, ResetRequired: the change takes effect only after a restart). A Get
// operation reads the running system into the member and never marks anything; a Set
// operation writes the member to the running system. ApplyConfiguration runs the Set
// operation of every marked setting and then clears the marks; a setting reaches the
// running system only when its setter was called after the last ResetFlags.
//
// Text is code page 1252. In clsNetConfig2K the entries of IPAddress and IPMask are
// separated by NUL characters; elsewhere lists are separated by ",".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PartState.h"

namespace netconfig {

// Every setting the objects hold. The first ones carry a change mark (DisablePWDCache and
// QuickLogon only on 95/98/ME); the rest are applied without one.
enum class Setting {
    ComputerName,
    ComputerDescription,
    Workgroup,
    NTLogonEnabled,
    NTDomain,
    DomainName,
    Host,
    IPAddress,
    IPMask,
    DefaultGateway,
    DNSServers,
    DNSEnabled,
    SearchList,
    LMHostFile,
    DHCPEnabled,
    WINSEnabled,
    WINSServer1,
    WINSServer2,
    ScopeID,
    DefaultPrinter,
    DisablePWDCache,
    QuickLogon,
    // Without a change mark.
    NTDomainUserName,
    NTDomainPassword,
    EnableDefaultPrinter,
    EnableAdvPrinterSettings,
    PrinterPort,
    PrinterCaptureDev,
    PrinterCapturePath,
    PrinterCaptureReconnect,
};

constexpr int kMarkedSettingCount = static_cast<int>(Setting::QuickLogon) + 1;
constexpr int kSettingCount = static_cast<int>(Setting::PrinterCaptureReconnect) + 1;

// The setting's name as the property is called ("ComputerName", "IPMask", ...).
std::string_view SettingName(Setting setting);

// The capture device that means no capture, as profiles and the printer dialog hold it.
inline constexpr const char* kNoCapture = "(None)";
// Whether a capture device means no capture: "(None)" in any case, or nothing, with any
// blanks around it (a profile may hold it quoted with blanks).
bool IsNoCaptureDevice(std::string_view device);

// The number of the error that a damaged scrambled account in a profile raises.
constexpr std::int32_t kErrDamagedAccount = static_cast<std::int32_t>(0x80040000u) + 513;

// One step of an apply that did not take effect.
struct StepFailure {
    Setting setting;
    std::string step;   // the operation and, where it has several, the call ("SetNTDomain:
                        // NetJoinDomain")
    std::int64_t code;  // the call's result code (0 when the step failed without one)
};

// What an apply did: empty `failures` means that every marked setting was written.
// `unsupported` holds the marked settings that the running Windows family has no place
// for: they were not written, are no failure, and their marks are cleared, so that they
// are reported once.
struct ApplyResult {
    std::vector<StepFailure> failures;
    std::vector<Setting> unsupported;
    // Something written takes effect only after a restart.
    bool restartDue = false;

    bool Succeeded() const { return failures.empty(); }
    // The settings with at least one failed step, each once, in the order of the failures.
    std::vector<Setting> NotApplied() const;
};

// What reading or writing the profile sections did. On failure the error's number,
// description and source are those of the error that ended the operation; what was read or
// written before it stays.
struct ProfileResult {
    bool ok = true;
    std::int32_t number = 0;
    std::string description;
    std::string source;
};

class INetConfig {
public:
    virtual ~INetConfig() = default;

    // Properties, in the interface's order.
    virtual bool ResetRequired() const = 0;
    virtual void DefaultGateway(const std::string& value) = 0;
    virtual std::string DefaultGateway() const = 0;
    virtual void EnableDefaultPrinter(bool value) = 0;
    virtual bool EnableDefaultPrinter() const = 0;
    virtual void DefaultPrinter(const std::string& value) = 0;
    virtual std::string DefaultPrinter() const = 0;
    virtual void EnableAdvPrinterSettings(bool value) = 0;
    virtual bool EnableAdvPrinterSettings() const = 0;
    virtual void PrinterPort(const std::string& value) = 0;
    virtual std::string PrinterPort() const = 0;
    virtual void PrinterCaptureDev(const std::string& value) = 0;
    virtual std::string PrinterCaptureDev() const = 0;
    virtual void PrinterCapturePath(const std::string& value) = 0;
    virtual std::string PrinterCapturePath() const = 0;
    virtual void PrinterCaptureReconnect(bool value) = 0;
    virtual bool PrinterCaptureReconnect() const = 0;
    // Nothing while no printer is installed.
    virtual std::optional<std::vector<std::string>> PrinterList() const = 0;
    virtual void NTLogonEnabled(bool value) = 0;
    virtual bool NTLogonEnabled() const = 0;
    virtual void NTDomain(const std::string& value) = 0;
    virtual std::string NTDomain() const = 0;
    virtual void NTDomainUserName(const std::string& value) = 0;
    virtual std::string NTDomainUserName() const = 0;
    virtual void NTDomainPassword(const std::string& value) = 0;
    virtual std::string NTDomainPassword() const = 0;
    virtual void DomainName(const std::string& value) = 0;
    virtual std::string DomainName() const = 0;
    virtual void Host(const std::string& value) = 0;
    virtual std::string Host() const = 0;
    virtual void LMHostFile(const std::string& value) = 0;
    virtual std::string LMHostFile() const = 0;
    virtual void DNSServers(const std::string& value) = 0;
    virtual std::string DNSServers() const = 0;
    virtual void WINSServer1(const std::string& value) = 0;
    virtual std::string WINSServer1() const = 0;
    virtual void WINSServer2(const std::string& value) = 0;
    virtual std::string WINSServer2() const = 0;
    virtual void ScopeID(const std::string& value) = 0;
    virtual std::string ScopeID() const = 0;
    virtual void SearchList(const std::string& value) = 0;
    virtual std::string SearchList() const = 0;
    virtual void DNSEnabled(bool value) = 0;
    virtual bool DNSEnabled() const = 0;
    virtual void DHCPEnabled(bool value) = 0;
    virtual bool DHCPEnabled() const = 0;
    virtual void ComputerName(const std::string& value) = 0;
    virtual std::string ComputerName() const = 0;
    virtual void ComputerDescription(const std::string& value) = 0;
    virtual std::string ComputerDescription() const = 0;
    virtual void Workgroup(const std::string& value) = 0;
    virtual std::string Workgroup() const = 0;
    virtual void WINSEnabled(bool value) = 0;
    virtual bool WINSEnabled() const = 0;
    virtual void IPAddress(const std::string& value) = 0;
    virtual std::string IPAddress() const = 0;
    virtual void IPMask(const std::string& value) = 0;
    virtual std::string IPMask() const = 0;
    // Nothing while no adapter has been found.
    virtual std::optional<std::vector<std::string>> AdapterList() const = 0;
    virtual void CurrentAdapter(std::int16_t index) = 0;
    virtual std::int16_t CurrentAdapter() const = 0;
    virtual void CurrentAdapterNoRefresh(std::int16_t index) = 0;
    virtual bool DisablePWDCache() const = 0;
    virtual void DisablePWDCache(bool value) = 0;
    virtual bool QuickLogon() const = 0;
    virtual void QuickLogon(bool value) = 0;

    // Procedures.
    virtual void LoadConfiguration() = 0;
    // Writes the marked settings, then the advanced printer settings, then clears the
    // marks; the result names every step that did not take effect.
    [[nodiscard]] virtual ApplyResult ApplyConfiguration() = 0;
    [[nodiscard]] virtual ProfileResult LoadConfigurationFile(const std::string& file) = 0;
    [[nodiscard]] virtual ProfileResult SaveConfigurationFile(const std::string& file) = 0;
    virtual void ResetFlags() = 0;
    // A copy of everything the object holds (values, chosen adapter, marks), and putting
    // such a copy back; a state that another kind of object made is ignored.
    virtual std::unique_ptr<platform::PartState> KeepState() const = 0;
    virtual void RestoreState(const platform::PartState& state) = 0;
    // Puts back only the marks and ResetRequired of such a copy; the values stay.
    virtual void RestoreMarks(const platform::PartState& state) = 0;
    virtual void GetAdapterList() = 0;

    // Reading the running system, in the interface's order.
    virtual void GetComputerName() = 0;
    virtual void GetComputerDescription() = 0;
    virtual void Getworkgroup() = 0;
    virtual void GetDomain() = 0;
    virtual void GetHost() = 0;
    virtual void GetIPAddress() = 0;
    virtual void GetIPMask() = 0;
    virtual void GetLMHostFile() = 0;
    virtual void GetDNSServers() = 0;
    virtual void GetWINSEnabled() = 0;
    virtual void GetWINSServer1() = 0;
    virtual void GetWINSServer2() = 0;
    virtual void GetScopeID() = 0;
    virtual void GetSearchList() = 0;
    virtual void GetDNSEnabled() = 0;
    virtual void GetDHCPEnabled() = 0;
    virtual void GetNTLogon() = 0;
    virtual void GetNTDomain() = 0;
    virtual void GetDisablePWDCache() = 0;
    virtual void GetDefaultPrinter() = 0;
    virtual void GetPrinterList() = 0;
    virtual void GetDefaultGateway() = 0;
    virtual void GetAdvPrinterSettings() = 0;
    virtual void GetQuickLogon() = 0;

    // Writing to the running system, in the interface's order. Each writes its setting
    // whenever it runs; ApplyConfiguration decides by the marks which of them run.
    virtual void SetQuickLogon() = 0;
    virtual void SetDisablePWDCache() = 0;
    virtual void SetComputerName() = 0;
    virtual void SetComputerDescription() = 0;
    virtual void Setworkgroup() = 0;
    virtual void SetDomain() = 0;
    virtual void SetHost() = 0;
    virtual void SetIPAddress() = 0;
    virtual void SetIPMask() = 0;
    virtual void SetLMHostFile() = 0;
    virtual void SetDNSServers() = 0;
    virtual void SetWINSEnabled() = 0;
    virtual void SetWINSServer1() = 0;
    virtual void SetWINSServer2() = 0;
    virtual void SetScopeID() = 0;
    virtual void SetSearchList() = 0;
    virtual void SetDNSEnabled() = 0;
    virtual void SetDHCPEnabled() = 0;
    virtual void SetNTLogon() = 0;
    virtual void SetNTDomain() = 0;
    virtual void SetDefaultPrinter() = 0;
    virtual void SetDefaultGateway() = 0;
    virtual void SetAdvPrinterSettings() = 0;
};

}  // namespace netconfig
