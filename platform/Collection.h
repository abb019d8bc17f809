#pragma once
// An ordered list of texts with optional unique keys, as the language runtime's Collection
// object behaves for the callers here: keys compare without regard to case (code page
// 1252), positions count from 1, new items go at the end.
//
// Failures raise RaisedError with the runtime's numbers and texts: adding a key that is
// already present (457), asking for a key that is not present (5), asking for a position
// outside 1..Count (9). A failed Add leaves the collection as it was.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Collection {
public:
    // Error numbers the runtime uses for collections.
    static constexpr int kErrInvalidCall = 5;
    static constexpr int kErrSubscript = 9;
    static constexpr int kErrDuplicateKey = 457;

    // Appends `item` without a key.
    void Add(const std::string& item);
    // Appends `item` under `key`; raises 457 when the key is already used.
    void Add(const std::string& item, const std::string& key);

    long Count() const { return static_cast<long>(items_.size()); }

    // The item under `key`; raises 5 when there is none.
    const std::string& Item(const std::string& key) const;
    const std::string& Item(const char* key) const { return Item(std::string(key)); }
    // The item at `position` (1 = first); raises 9 outside 1..Count.
    const std::string& Item(long position) const;
    const std::string& Item(int position) const { return Item(static_cast<long>(position)); }

    // Whether an item is stored under `key`.
    bool Contains(const std::string& key) const;

private:
    struct Entry {
        std::string item;
        std::string key;  // as given; empty for an item without key
    };

    std::vector<Entry> items_;
    std::unordered_map<std::string, std::size_t> byKey_;  // upper-case key -> index
};

}  // namespace platform
