#pragma once
// Adapters of Windows NT 4.0: the cards under NetworkCards that are not hidden, shown by
// their Title and keyed by their driver service's name.

#include <string>

#include "netconfig/INIC.h"
#include "platform/clsEasyRegistry.h"

namespace netconfig {

class clsNICNT : public INIC {
public:
    clsNICNT();
    ~clsNICNT() override;
    clsNICNT(const clsNICNT&) = delete;
    clsNICNT& operator=(const clsNICNT&) = delete;

    void EnumerateAdapters(platform::Collection& names, platform::Collection& keys) override;

private:
    void EnumAdapters(const std::string& start, platform::Collection& names,
                      platform::Collection& keys);

    platform::clsEasyRegistry mobjReg;
};

}  // namespace netconfig
