// The printer steps that more than one family takes in the same way: the port of the
// default printer, the default printer through WIN.INI and the capture of a printer port.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "netconfig/KXPrinter.h"
#include "netconfig/NetConfigModel.h"
#include "netconfig/ProgramPrinter.h"
#include "platform/MessageBox.h"
#include "platform/modAPI.h"
#include "platform/modLocalization.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"

namespace netconfig {

std::string NetConfigModel::DefaultPrinterKey() const {
    if (mstrDefaultPrinter.find_first_not_of(' ') == std::string::npos) {
        return {};
    }
    // Found by the printer's name: a network printer's key is not named after it.
    const auto key = ProgramPrinter::KeyOf(mstrDefaultPrinter);
    // The wrapper drops blanks around a path, which would lead to another key.
    if (!key || TrimSpaces(*key) != *key) {
        return {};
    }
    return std::string(kPrintersKey) + "\\" + *key;
}

std::optional<std::string> NetConfigModel::ReadDefaultPrinterPort() {
    const std::string key = DefaultPrinterKey();
    if (key.empty()) {
        return std::nullopt;
    }
    platform::RegValue value;
    if (!ReadValue(key, "Port", value)) {
        return std::nullopt;
    }
    return value.text;
}

void NetConfigModel::GetAdvPrinterSettings() {
    // A port held from the printer chosen before is not this printer's.
    mstrPrinterPort = ReadDefaultPrinterPort().value_or("");
}

bool NetConfigModel::WritePrinterPort(MissingPrinterKey missingKey) {
    if (mstrPrinterPort.empty()) {
        mRecorder.Fail(Setting::PrinterPort, "SetAdvPrinterSettings: no port",
                       winsys::ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::string key = DefaultPrinterKey();
    if (!key.empty()) {
        mobjRegistry.Cd(key);
        if (mobjRegistry.LastError() == 0 || missingKey == MissingPrinterKey::Fails) {
            WriteValue(Setting::PrinterPort, "SetAdvPrinterSettings", key, "Port",
                       platform::kRegTypeString, mstrPrinterPort);
        }
    } else if (missingKey == MissingPrinterKey::Fails &&
               mstrDefaultPrinter.find_first_not_of(' ') != std::string::npos) {
        mRecorder.Fail(Setting::PrinterPort, "SetAdvPrinterSettings: Port",
                       winsys::ERROR_FILE_NOT_FOUND);
    }
    if (KXPrinter().SetPort(mstrDefaultPrinter, mstrPrinterPort) == 0) {
        mRecorder.Fail(Setting::PrinterPort, "SetAdvPrinterSettings: SetPort",
                       winsys::GetLastError());
        return false;
    }
    return true;
}

namespace {

// The [windows] Device entry split into the printer's name and the rest (driver and port).
struct DeviceEntry {
    std::string printer;
    PrinterPortsEntry rest;
};

// Nothing when the entry is longer than the buffer: a cut entry is not to be written back.
DeviceEntry WindowsDevice() {
    char buffer[1024] = {};
    const auto length = winsys::GetProfileStringA("windows", "Device", "", buffer, sizeof buffer);
    if (length + 1 >= sizeof buffer) {
        return {};
    }
    const std::string device(buffer);
    const std::size_t comma = device.find(',');
    if (comma == std::string::npos) {
        return {device, {}};
    }
    // The rest reads like a [PrinterPorts] entry with a "," after its port.
    return {device.substr(0, comma), ParsePrinterPorts(device.substr(comma + 1) + ",")};
}

}  // namespace

PrinterPortsEntry NetConfigModel::PrinterPortsOfDefaultPrinter() const {
    char buffer[1024] = {};
    winsys::GetProfileStringA("PrinterPorts", mstrDefaultPrinter.c_str(), "", buffer,
                              sizeof buffer);
    return ParsePrinterPorts(buffer);
}

bool NetConfigModel::WriteDevice(Setting setting, const std::string& step,
                                 const std::string& printer, const std::string& driver,
                                 const std::string& port) {
    const std::string device = printer + "," + driver + "," + port;
    if (!winsys::WriteProfileStringA("windows", "Device", device.c_str())) {
        mRecorder.Fail(setting, step + ": WriteProfileStringA", winsys::GetLastError());
        return false;
    }
    return true;
}

void NetConfigModel::WriteDefaultPrinterToWinIni() {
    PrinterPortsEntry entry = PrinterPortsOfDefaultPrinter();
    // A profile's port is the printer's only when the advanced settings give it to the
    // printer next; KeepDeviceOnPrintersPort puts the printer's own back if they cannot.
    if (mblnEnableAdvPrinterSettings && !mstrPrinterPort.empty()) {
        entry.port = mstrPrinterPort;
    }
    if (entry.driver.empty() || entry.port.empty()) {
        // Windows knows no driver or port for this printer: it cannot become the default.
        mRecorder.Fail(Setting::DefaultPrinter, "SetDefaultPrinter: GetProfileStringA",
                       winsys::ERROR_FILE_NOT_FOUND);
        return;
    }
    if (WriteDevice(Setting::DefaultPrinter, "SetDefaultPrinter", mstrDefaultPrinter, entry.driver,
                    entry.port)) {
        BroadcastWinIniChange();
    }
}

bool NetConfigModel::KeepDeviceOnPrintersPort(bool portSet) {
    const DeviceEntry device = WindowsDevice();
    if (!winsys::EqualsNoCase(device.printer, mstrDefaultPrinter) || device.rest.driver.empty()) {
        return false;
    }
    std::string port = mstrPrinterPort;
    if (!portSet) {
        port = PrinterPortsOfDefaultPrinter().port;
        if (port.empty()) {
            port = ReadDefaultPrinterPort().value_or("");
        }
    }
    if (port.empty() || port == device.rest.port) {
        return false;
    }
    return WriteDevice(Setting::PrinterPort, "SetAdvPrinterSettings", device.printer,
                       device.rest.driver, port);
}

bool IsNoCaptureDevice(std::string_view device) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = device.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return true;
    }
    const std::size_t last = device.find_last_not_of(kBlanks);
    return winsys::EqualsNoCase(device.substr(first, last - first + 1), kNoCapture);
}

bool NetConfigModel::CaptureDeviceGiven() const {
    return !IsNoCaptureDevice(mstrPrinterCaptureDev);
}

void NetConfigModel::CapturePrinterPort() {
    if (!CaptureDeviceGiven()) {
        return;
    }
    platform::modAPI::DisconnectNetworkDevice(mstrPrinterCaptureDev, mblnPrinterCaptureReconnect);
    const auto result = platform::modAPI::ConnectNetworkDevice(
        mstrPrinterCaptureDev, mstrPrinterCapturePath, mblnPrinterCaptureReconnect);
    if (result != 0) {
        mRecorder.Fail(Setting::PrinterCaptureDev, "SetAdvPrinterSettings: ConnectNetworkDevice",
                       result);
        platform::MsgBox(platform::modLocalization::GetMessageText(
                             38, mstrPrinterCaptureDev + " - " + mstrPrinterCapturePath),
                         platform::vbExclamation + platform::vbOKOnly, platform::kDefaultCaption);
    }
}

}  // namespace netconfig
