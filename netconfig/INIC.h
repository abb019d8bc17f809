#pragma once
// The network adapters the running Windows knows, for the adapter list of the network
// settings: one implementation per Windows family (clsNIC2K, clsNICNT, clsNIC9x).
//
// EnumerateAdapters appends, for each adapter found, its display name to `names` and the
// registry key of its settings to `keys`, both under the list key "Device " and a number
// that starts at names.Count() on entry. Only the registry is read. Registry failures leave
// an adapter out; any other error (such as a list key already in use) reaches the caller.

#include "platform/Collection.h"

namespace netconfig {

class INIC {
public:
    virtual ~INIC() = default;
    virtual void EnumerateAdapters(platform::Collection& names, platform::Collection& keys) = 0;
};

}  // namespace netconfig
