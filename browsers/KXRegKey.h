#pragma once
// One key of Mozilla's profile registry: its name, its sub-keys and its entries, each list
// in file order (equal names allowed). A key owns its whole subtree.

#include <string>
#include <vector>

#include "browsers/KXRegEntry.h"

namespace browsers {

class KXRegKey {
public:
    KXRegKey() = default;
    explicit KXRegKey(std::string name) : mstrName(std::move(name)) {}

    std::string mstrName;
    std::vector<KXRegKey> mobjKeys;
    std::vector<KXRegEntry> mobjEntries;
};

}  // namespace browsers
