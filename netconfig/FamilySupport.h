#pragma once
// Pieces that the families' apply and profile operations share: the record of the steps
// that did not take effect, the guard that turns an error of a profile operation into its
// result, the multi-string image of an address list, the split of a WIN.INI
// [PrinterPorts] entry, and the WM_WININICHANGE broadcast.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "netconfig/INetConfig.h"

namespace netconfig {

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

// The non-empty entries of a list whose entries are separated by any of `separators`.
std::vector<std::string> ListEntries(const std::string& list, std::string_view separators);

// The REG_MULTI_SZ image: every entry followed by a NUL, one more NUL at the end; no entry
// at all gives the two NULs of an empty multi-string. Entries must not be empty: one
// inside the image would end the list there and hide the entries after it.
std::vector<std::uint8_t> MultiStringImage(const std::vector<std::string>& entries);

// A WIN.INI [PrinterPorts] entry: driver, port and time-outs separated by ",". The driver
// is the text before the first ","; the port the text between the first and the second;
// both are empty without a ",", the port is empty without a second one.
struct PrinterPortsEntry {
    std::string driver;
    std::string port;
};
PrinterPortsEntry ParsePrinterPorts(const std::string& entry);

// Tells every top-level window that the "windows" section of WIN.INI changed.
void BroadcastWinIniChange();

}  // namespace netconfig
