/*
 * Keeps items in insertion order in a vector, with a map from each upper-cased key to its vector
 * index, so keyed lookups and Contains must fold keys exactly as Add does.
 */
#include "platform/Collection.h"

#include "platform/RaisedError.h"
#include "winsys/Text.h"

namespace platform {

namespace {

// The runtime reports collection errors with the program as their source.
const char* const kSource = "Collection";

}  // namespace

void Collection::Add(const std::string& item) {
    items_.push_back({item, std::string()});
}

void Collection::Add(const std::string& item, const std::string& key) {
    std::string folded = winsys::UpperAnsi(key);
    // Checked before anything is stored, so a throw leaves both containers unchanged; adding "abc"
    // after "ABC" raises 457.
    if (byKey_.count(folded) != 0) {
        throw RaisedError(kErrDuplicateKey,
                          "This key is already associated with an element of this collection.",
                          kSource);
    }
    items_.push_back({item, key});
    // Index of the entry just pushed: the third item gets 2.
    byKey_.emplace(std::move(folded), items_.size() - 1);
}

const std::string& Collection::Item(const std::string& key) const {
    auto found = byKey_.find(winsys::UpperAnsi(key));
    if (found == byKey_.end()) {
        throw RaisedError(kErrInvalidCall, "Invalid procedure call or argument", kSource);
    }
    return items_[found->second].item;
}

const std::string& Collection::Item(long position) const {
    // Position 1 reads index 0; 0 or Count()+1 raise 9.
    if (position < 1 || position > Count()) {
        throw RaisedError(kErrSubscript, "Subscript out of range", kSource);
    }
    return items_[static_cast<std::size_t>(position - 1)].item;
}

bool Collection::Contains(const std::string& key) const {
    return byKey_.count(winsys::UpperAnsi(key)) != 0;
}

}  // namespace platform
