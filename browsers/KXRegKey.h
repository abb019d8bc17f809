#pragma once
// One key of Mozilla's profile registry: its name, its sub-keys and its entries, each list
// in file order (equal names allowed). A key owns its whole subtree; sub-keys live in a
// list so that a key stays where it is while keys are added after it.

#include <list>
#include <string>
#include <vector>

#include "browsers/KXRegEntry.h"

namespace browsers {

class KXRegKey {
public:
    KXRegKey() = default;
    explicit KXRegKey(std::string name) : mstrName(std::move(name)) {}

    std::string mstrName;
    std::list<KXRegKey> mobjKeys;
    std::vector<KXRegEntry> mobjEntries;
};

}  // namespace browsers
