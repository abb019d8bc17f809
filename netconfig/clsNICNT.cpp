/*
 * Lists NT network cards from the subkeys of NetworkCards. A card is listed unless it is marked
 * Hidden, and only when it has both ServiceName and Title. Its Title goes into names and its
 * ServiceName into keys, both under a shared "Device n" key. Registry errors are suppressed and
 * checked after each read, so one unreadable card is skipped without ending the walk.
 */
#include "netconfig/clsNICNT.h"

#include <optional>
#include <vector>

#include "platform/modLogging.h"

namespace netconfig {

namespace {

const char* const kCards =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\";

void Log(const std::string& text) {
    platform::modLogging::LogMessage("clsNICNT - " + text, platform::modLogging::LOG_DEBUG);
}

}  // namespace

clsNICNT::clsNICNT() {
    Log("Class_Initialize");
    mobjReg.SuppressErrors(true);
}

clsNICNT::~clsNICNT() {
    Log("Class_Terminate");
}

void clsNICNT::EnumerateAdapters(platform::Collection& names, platform::Collection& keys) {
    Log("INIC_EnumerateAdapters");
    EnumAdapters("NetworkCards", names, keys);
}

void clsNICNT::EnumAdapters(const std::string& start, platform::Collection& names,
                            platform::Collection& keys) {
    Log("EnumAdapters(" + start + ")");
    const std::string cardsKey = kCards + start;
    mobjReg.Cd(cardsKey);
    if (mobjReg.LastError() != 0) {
        return;
    }
    const std::optional<std::vector<std::string>> cards = mobjReg.DirKey();
    if (!cards) {
        return;
    }
    // Numbering starts from the entries already present: with 3 names, the first card becomes
    // "Device 3".
    long number = names.Count();
    for (const std::string& card : *cards) {
        mobjReg.Cd(cardsKey + "\\" + card);
        if (mobjReg.LastError() != 0) {
            continue;
        }
        // Adapters that NT uses internally are hidden from the user.
        const platform::RegValue hidden = mobjReg.ValueOf("Hidden");
        // A missing Hidden value counts as visible; only a readable nonzero number hides the card.
        if (mobjReg.LastError() == 0 && hidden.number != 0) {
            continue;
        }
        const platform::RegValue service = mobjReg.ValueOf("ServiceName");
        if (mobjReg.LastError() != 0) {
            continue;
        }
        const platform::RegValue title = mobjReg.ValueOf("Title");
        if (mobjReg.LastError() != 0) {
            continue;
        }
        // The same key pairs the title with its service name across the two collections.
        const std::string listKey = "Device " + std::to_string(number);
        names.Add(title.text, listKey);
        keys.Add(service.text, listKey);
        ++number;
    }
}

}  // namespace netconfig
