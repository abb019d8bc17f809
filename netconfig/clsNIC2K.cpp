/*
 * Lists network adapters by walking each card under NetworkCards and reading its ServiceName (the
 * GUID) and Description. It then searches every class under Control\Network for that GUID's
 * Connection, which gives the connection name and PnpInstanceID, follows the PnpInstanceID into
 * Enum to read DisableCount and the driver Service, and requires the driver's DisplayName under
 * Services. Each adapter found is added to both collections under the same "Device n" key. All of
 * this runs through the single registry object mobjReg, whose current key moves with every Cd, so
 * each step reopens its key by absolute path. Errors are suppressed and tested through LastError
 * after each step, and a failing step skips only that card or class.
 */
#include "netconfig/clsNIC2K.h"

#include <optional>
#include <vector>

#include "platform/modLogging.h"
#include "platform/modUtilities.h"

namespace netconfig {

namespace {

const char* const kCards =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\";
const char* const kNetwork = "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Network";
const char* const kEnum = "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\";
const char* const kServices = "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";

void Log(const std::string& text) {
    platform::modLogging::LogMessage("clsNIC2K - " + text, platform::modLogging::LOG_DEBUG);
}

}  // namespace

clsNIC2K::clsNIC2K() {
    Log("Class_Initialize");
    // With errors suppressed, failures surface only through LastError, which every step below
    // checks.
    mobjReg.SuppressErrors(true);
}

clsNIC2K::~clsNIC2K() {
    Log("Class_Terminate");
}

void clsNIC2K::EnumerateAdapters(platform::Collection& names, platform::Collection& keys) {
    Log("INIC_EnumerateAdapters");
    EnumAdapters("NetworkCards", names, keys);
}

void clsNIC2K::EnumAdapters(const std::string& start, platform::Collection& names,
                            platform::Collection& keys) {
    Log("EnumAdapters(" + start + ")");
    // Setting names compare without regard to case; this is the spelling the options use.
    const bool showDisabled =
        platform::modUtilities::GetRegSetting("Wendaro", "Options", "ShowDisabledNICS", "1") == "1";

    const std::string cardsKey = kCards + start;
    mobjReg.Cd(cardsKey);
    if (mobjReg.LastError() != 0) {
        return;
    }
    Log("EnumerateAdapters: Start search at: " + mobjReg.CurrentKey());
    const std::optional<std::vector<std::string>> cards = mobjReg.DirKey();
    if (!cards) {
        return;
    }

    // Numbering continues after whatever the collections already hold: with 2 names present, the
    // first adapter found here gets "Device 2".
    long number = names.Count();
    for (std::size_t i = 0; i < cards->size(); ++i) {
        const std::string head = "EnumerateAdapters[" + std::to_string(i) + "]: ";
        std::string name;  // each card starts without a name
        mobjReg.Cd(cardsKey + "\\" + (*cards)[i]);
        if (mobjReg.LastError() != 0) {
            continue;
        }
        const platform::RegValue service = mobjReg.ValueOf("ServiceName");
        // This log line is written before LastError is checked, so a card lacking ServiceName is
        // still logged.
        Log(head + "Service name (GUID): " + mobjReg.CurrentKey() + "\\" + service.text);
        if (mobjReg.LastError() != 0) {
            continue;
        }
        const std::string guid = service.text;
        const platform::RegValue description = mobjReg.ValueOf("Description");
        // A card without Description keeps an empty name, which DisplayName fills later.
        if (mobjReg.LastError() == 0) {
            name = description.text;
        }

        mobjReg.Cd(kNetwork);
        if (mobjReg.LastError() != 0) {
            continue;
        }
        const std::optional<std::vector<std::string>> classes = mobjReg.DirKey();
        if (!classes) {
            continue;
        }
        for (const std::string& deviceClass : *classes) {
            // Only the network-adapter class normally holds the adapter's connection.
            mobjReg.Cd(std::string(kNetwork) + "\\" + deviceClass + "\\" + guid + "\\Connection");
            if (mobjReg.LastError() != 0) {
                continue;
            }
            const platform::RegValue connectionName = mobjReg.ValueOf("Name");
            if (mobjReg.LastError() == 0) {
                // The connection's name takes precedence over the card's Description.
                name = connectionName.text;
            }
            const platform::RegValue pnpInstance = mobjReg.ValueOf("PnpInstanceID");
            if (mobjReg.LastError() != 0) {
                continue;
            }
            const std::string deviceKey = kEnum + pnpInstance.text;
            mobjReg.Cd(deviceKey);
            if (mobjReg.LastError() != 0) {
                continue;
            }
            bool disabled = false;
            // Relative Cd below deviceKey. A missing Control key or DisableCount leaves the device
            // counted as enabled.
            mobjReg.Cd("Control");
            if (mobjReg.LastError() == 0) {
                const platform::RegValue disableCount = mobjReg.ValueOf("DisableCount");
                disabled = mobjReg.LastError() == 0 && disableCount.number != 0;
            }
            // Returns to deviceKey because the Cd to Control moved the current key.
            mobjReg.Cd(deviceKey);
            const platform::RegValue driver = mobjReg.ValueOf("Service");
            // A disabled device is skipped here only when showDisabled is false.
            if (mobjReg.LastError() != 0 || (disabled && !showDisabled)) {
                continue;
            }
            mobjReg.Cd(kServices + driver.text);
            if (mobjReg.LastError() != 0) {
                continue;
            }
            const platform::RegValue displayName = mobjReg.ValueOf("DisplayName");
            // DisplayName is required even when a name is already known, though it is used only as
            // the last fallback.
            if (mobjReg.LastError() != 0) {
                continue;
            }
            if (name.empty()) {
                name = displayName.text;
            }
            if (disabled) {
                name += " (Disabled)";
            }
            // The shared "Device n" key pairs the name in names with the GUID in keys.
            const std::string listKey = "Device " + std::to_string(number);
            names.Add(name, listKey);
            keys.Add(guid, listKey);
            ++number;
            // Logged after the increment, so the entry "Device 0" appears in the log as NIC 1.
            Log(head + "Found NIC " + std::to_string(number) + ": " + mobjReg.CurrentKey());
            Log(head + "Display Name: " + name);
            Log(head + "Key: " + guid);
        }
    }
}

}  // namespace netconfig
