#pragma once
// Adapters of Windows 95, 98 and ME: the devices of class "Net" on the buses Root, MF, PCI,
// ISAPNP and PCMCIA (in this order) that are bound to TCP/IP, shown by their DeviceDesc and
// keyed by the Driver of their TCP/IP binding (a key below Services\Class).

#include <string>

#include "netconfig/INIC.h"
#include "platform/clsEasyRegistry.h"

namespace netconfig {

class clsNIC9x : public INIC {
public:
    clsNIC9x();
    ~clsNIC9x() override;
    clsNIC9x(const clsNIC9x&) = delete;
    clsNIC9x& operator=(const clsNIC9x&) = delete;

    void EnumerateAdapters(platform::Collection& names, platform::Collection& keys) override;

private:
    // One bus.
    void EnumAdapters(const std::string& start, platform::Collection& names,
                      platform::Collection& keys);

    platform::clsEasyRegistry mobjReg;
};

}  // namespace netconfig
