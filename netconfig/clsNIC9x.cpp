/*
 * Lists network adapters by visiting every device instance under Enum\<bus> for each bus in
 * kBuses, in order. An instance qualifies when its Class is "Net", and its DeviceDesc becomes the
 * name. Its Bindings values are then searched for the first whose name starts with MSTCP, without
 * regard to case, and the Driver of Enum\Network\<that binding> becomes the key. Each adapter goes
 * into both collections under one "Device n" key. Errors from the single registry object are
 * suppressed and checked through LastError, and a failing step skips only that device or instance.
 */
#include "netconfig/clsNIC9x.h"

#include <optional>
#include <vector>

#include "platform/modLogging.h"
#include "winsys/Text.h"

namespace netconfig {

namespace {

const char* const kEnum = "\\HKEY_LOCAL_MACHINE\\Enum\\";
const char* const kBuses[] = {"Root", "MF", "PCI", "ISAPNP", "PCMCIA"};
const std::string kTcpipBinding = "MSTCP";

void Log(const std::string& text) {
    platform::modLogging::LogMessage("clsNIC9x - " + text, platform::modLogging::LOG_DEBUG);
}

bool IsTcpipBinding(const std::string& valueName) {
    // The length check keeps a shorter name from matching. "MSTCP\0000" and "mstcp" match, while
    // "MST" fails on length.
    return valueName.size() >= kTcpipBinding.size() &&
           winsys::EqualsNoCase(valueName.substr(0, kTcpipBinding.size()), kTcpipBinding);
}

}  // namespace

clsNIC9x::clsNIC9x() {
    Log("Class_Initialize");
    mobjReg.SuppressErrors(true);
}

clsNIC9x::~clsNIC9x() {
    Log("Class_Terminate");
}

void clsNIC9x::EnumerateAdapters(platform::Collection& names, platform::Collection& keys) {
    Log("INIC_EnumerateAdapters");
    for (const char* bus : kBuses) {
        EnumAdapters(bus, names, keys);
    }
}

void clsNIC9x::EnumAdapters(const std::string& start, platform::Collection& names,
                            platform::Collection& keys) {
    Log("EnumAdapters(" + start + ")");
    const std::string busKey = kEnum + start;
    mobjReg.Cd(busKey);
    if (mobjReg.LastError() != 0) {
        return;
    }
    const std::optional<std::vector<std::string>> devices = mobjReg.DirKey();
    if (!devices) {
        return;
    }
    // Each bus call reads Count again, so numbering runs on across buses without reusing a key.
    long number = names.Count();
    for (const std::string& device : *devices) {
        const std::string deviceKey = busKey + "\\" + device;
        mobjReg.Cd(deviceKey);
        if (mobjReg.LastError() != 0) {
            continue;
        }
        const std::optional<std::vector<std::string>> instances = mobjReg.DirKey();
        if (!instances) {
            continue;
        }
        for (const std::string& instance : *instances) {
            mobjReg.Cd(deviceKey + "\\" + instance);
            if (mobjReg.LastError() != 0) {
                continue;
            }
            const platform::RegValue deviceClass = mobjReg.ValueOf("Class");
            // Exact, case-sensitive comparison: "net" does not qualify.
            if (mobjReg.LastError() != 0 || deviceClass.text != "Net") {
                continue;
            }
            // The read error for DeviceDesc is not checked, so the name is used as read.
            const std::string name = mobjReg.ValueOf("DeviceDesc").text;
            // Relative Cd from the instance key into its Bindings subkey.
            mobjReg.Cd("Bindings");
            if (mobjReg.LastError() != 0) {
                continue;
            }
            const std::optional<std::vector<platform::RegValueEntry>> bindings = mobjReg.DirValue();
            if (!bindings) {
                continue;
            }
            const platform::RegValueEntry* tcpip = nullptr;
            for (const platform::RegValueEntry& binding : *bindings) {
                if (IsTcpipBinding(binding.name)) {
                    // Only the first MSTCP binding is used, even if the instance has several.
                    tcpip = &binding;
                    break;
                }
            }
            if (tcpip == nullptr) {
                continue;
            }
            mobjReg.Cd(kEnum + std::string("Network\\") + tcpip->name);
            const platform::RegValue driver = mobjReg.ValueOf("Driver");
            if (mobjReg.LastError() != 0) {
                continue;
            }
            // The same "Device n" key ties the description in names to the driver key in keys.
            const std::string listKey = "Device " + std::to_string(number);
            names.Add(name, listKey);
            keys.Add(driver.text, listKey);
            ++number;
        }
    }
}

}  // namespace netconfig
