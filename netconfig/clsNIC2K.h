#pragma once
// Adapters of Windows 2000, XP and Server 2003: the cards under NetworkCards, shown by
// their connection's name (else the card's description, else the driver service's display
// name), keyed by the adapter's GUID. Disabled devices are listed with " (Disabled)" unless
// the setting Options\ShowDisabledNICs is other than "1".

#include <string>

#include "netconfig/INIC.h"
#include "platform/clsEasyRegistry.h"

namespace netconfig {

class clsNIC2K : public INIC {
public:
    clsNIC2K();
    ~clsNIC2K() override;
    clsNIC2K(const clsNIC2K&) = delete;
    clsNIC2K& operator=(const clsNIC2K&) = delete;

    void EnumerateAdapters(platform::Collection& names, platform::Collection& keys) override;

private:
    void EnumAdapters(const std::string& start, platform::Collection& names,
                      platform::Collection& keys);

    platform::clsEasyRegistry mobjReg;
};

}  // namespace netconfig
