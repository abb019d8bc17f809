#pragma once
// Pieces that the families' reading, apply and profile operations share: the registry keys
// that more than one family uses, the record of the steps that did not take effect, the
// guard that turns an error of a profile operation into its result, the list conversions
// between the members and the registry's multi-strings, the NetBIOS name check, the NetBIOS
// name in use, the split of a WIN.INI [PrinterPorts] entry, and the WM_WININICHANGE
// broadcast.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "netconfig/INetConfig.h"
#include "winsys/WinTypes.h"

namespace netconfig {

// Registry keys, exactly as the families pass them to Cd.
inline constexpr const char* kPrintersKey =
    "\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr const char* kTcpipKey =
    "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
inline constexpr const char* kNetBTKey =
    "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters";
inline constexpr const char* kServerKey =
    "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters";
inline constexpr const char* kComputerNameKey =
    "\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\control\\ComputerName\\ComputerName";
// Where the 95/98/ME network client keeps TCP/IP, the workgroup, the domain and the
// domain-logon flag; NT 4.0 reads some of them from there too.
inline constexpr const char* kMstcpKey =
    "\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP";
inline constexpr const char* kVnetsupKey =
    "\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\VNETSUP";
inline constexpr const char* kMsnp32Key =
    "\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\MSNP32\\NetworkProvider";
inline constexpr const char* kLogonKey = "\\HKEY_LOCAL_MACHINE\\Network\\Logon";

// The failed steps of one apply. Each failure is written to DEBUG.LOG as one ERROR line
// that names the step, its result code and the setting left not applied.
class StepRecorder {
public:
    explicit StepRecorder(std::string logName);

    void Fail(Setting setting, const std::string& step, std::int64_t code);
    // Runs one step; an error it raises is logged and recorded against `setting`, and the
    // caller goes on with its next step.
    void Run(Setting setting, const std::string& step, const std::function<void()>& operation);
    // Forgets what was recorded (failures of Set operations called outside an apply).
    void Clear() { mFailures.clear(); }
    // Whether a failure of `setting` was recorded since the last Clear or Take.
    [[nodiscard]] bool Failed(Setting setting) const;
    // What was recorded since the last Clear or Take; the recorder is empty afterwards.
    [[nodiscard]] ApplyResult Take();

private:
    std::string mstrLogName;
    std::vector<StepFailure> mFailures;
};

// Runs a profile operation; an error it raises ends it, is logged as an ERROR line with
// `source`, and comes back in the result. What was read or written before stays.
[[nodiscard]] ProfileResult GuardProfileOperation(const std::string& source,
                                                  const std::function<void()>& operation);

// The text with every `from` turned into `to`.
std::string ReplaceChar(std::string text, char from, char to);

// Without leading and trailing space characters (tabs and other blanks stay).
std::string TrimSpaces(const std::string& text);

// The text with every address in it written in plain decimal: a part typed with leading zeros
// counts as its decimal value (010.001.002.003 is 10.1.2.3), but Windows reads such a part as
// octal (010 as 8, 009 not at all). The entries of a list are separated by commas,
// semicolons, blanks, tabs or NULs; an entry that is no valid address stays as it stands.
std::string DecimalAddresses(const std::string& text);

// The non-empty entries of a list whose entries are separated by any of `separators`.
std::vector<std::string> ListEntries(const std::string& list, std::string_view separators);

// The non-empty entries of `list` (separated by any of `separators`), each as it stands,
// joined by single `joiner`s: a run of separators counts as one, and none is left at either
// end.
std::string JoinedEntries(const std::string& list, std::string_view separators, char joiner);

// A server list as Windows keeps it in one text, with blanks, commas or both between the
// servers, as the settings hold it: its non-empty entries separated by single commas. Windows
// takes a doubled or trailing blank as no entry, and so must the list the window checks.
std::string CommaList(const std::string& text);

// The other way round, for a list Windows keeps separated by blanks (the DNS suffix search
// order): the non-empty entries of a list with commas, blanks or both between them, separated
// by single blanks. A blank per comma would leave an empty entry wherever a blank followed one.
std::string BlankList(const std::string& text);

// The REG_MULTI_SZ image: every entry followed by a NUL, one more NUL at the end; no entry
// at all gives the two NULs of an empty multi-string. Entries must not be empty: one
// inside the image would end the list there and hide the entries after it.
std::vector<std::uint8_t> MultiStringImage(const std::vector<std::string>& entries);

// The multi-string image of the non-empty entries of `list` (separated by any of
// `separators`); a list without entries gives `whenEmpty` as its one entry, or, when that
// is null, the empty multi-string.
std::vector<std::uint8_t> ListImage(const std::string& list, std::string_view separators,
                                    const char* whenEmpty);

// A multi-string as the wrapper reads it (one NUL at its end already gone), as a
// ","-separated list: the NUL that ends the list goes too, and every NUL left separates two
// entries.
std::string ListFromMultiString(std::string text);

// A name NetBIOS can use for the computer, its workgroup or its logon domain: 1 to 15
// characters, none that the network forbids. The registry itself would take any text, and the
// machine would then be without a usable name after the restart.
bool IsUsableNetBiosName(const std::string& name);

// The NetBIOS name the computer runs with (on the NT families not yet the one set for its
// next start); nothing when Windows does not say.
std::optional<std::string> NetBiosNameInUse();

// A WIN.INI [PrinterPorts] entry: driver, port and time-outs separated by ",". The driver
// is the text before the first ","; the port the text between the first and the second;
// both are empty without a ",", the port is empty without a second one.
struct PrinterPortsEntry {
    std::string driver;
    std::string port;
};
PrinterPortsEntry ParsePrinterPorts(const std::string& entry);

// Opens the printer with this device name with every right (no data type, no device mode),
// as changing its settings needs; false when it cannot be opened (GetLastError says why).
bool OpenPrinterToChange(const std::string& name, winsys::HANDLE& printer);

// Tells every top-level window that the "windows" section of WIN.INI changed.
void BroadcastWinIniChange();

}  // namespace netconfig
