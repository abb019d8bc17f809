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

void NetConfigModel::WritePrinterPort(MissingPrinterKey missingKey) {
    if (mstrPrinterPort.empty()) {
        mRecorder.Fail(Setting::PrinterPort, "SetAdvPrinterSettings: no port",
                       winsys::ERROR_INVALID_PARAMETER);
        return;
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
    }
}

void NetConfigModel::WriteDefaultPrinterToWinIni() {
    char buffer[1024] = {};
    winsys::GetProfileStringA("PrinterPorts", mstrDefaultPrinter.c_str(), "", buffer,
                              sizeof buffer);
    PrinterPortsEntry entry = ParsePrinterPorts(buffer);
    if (!mstrPrinterPort.empty()) {
        entry.port = mstrPrinterPort;
    }
    if (entry.driver.empty() || entry.port.empty()) {
        // Windows knows no driver or port for this printer: it cannot become the default.
        mRecorder.Fail(Setting::DefaultPrinter, "SetDefaultPrinter: GetProfileStringA",
                       winsys::ERROR_FILE_NOT_FOUND);
        return;
    }
    const std::string device = mstrDefaultPrinter + "," + entry.driver + "," + entry.port;
    if (!winsys::WriteProfileStringA("windows", "Device", device.c_str())) {
        mRecorder.Fail(Setting::DefaultPrinter, "SetDefaultPrinter: WriteProfileStringA",
                       winsys::GetLastError());
        return;
    }
    BroadcastWinIniChange();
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
