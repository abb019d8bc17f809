#pragma once
// Builds Mozilla profile registry files (registry.dat) byte by byte for tests: a tree of
// keys and entries laid out the way the browser lays them out, plus the raw pieces (nodes,
// names, header fields) to hand-damage a file.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct RegDatEntry {
    std::string name;
    std::string value;  // stored with a terminating NUL
};

struct RegDatKey {
    std::string name;
    std::vector<RegDatEntry> entries;
    std::vector<RegDatKey> keys;
};

// The fields of one 32-byte node.
struct RegDatNode {
    std::int32_t location = 0;
    std::int32_t nameOffset = 0;
    std::int16_t nameLength = 0;
    std::int16_t type = 0;
    std::int32_t next = 0;
    std::int32_t keys = 0;
    std::int32_t entries = 0;  // of an entry node: the offset of its value
    std::int32_t valueLength = 0;
    std::int32_t unused = 0;
};

class RegDatWriter {
public:
    static constexpr std::int32_t kMagic = 0x76644441;
    static constexpr std::int16_t kEntryType = 0x11;  // a string entry
    static constexpr std::int16_t kKeyType = 0x01;

    // Node field offsets, for patching.
    static constexpr std::int32_t kLocation = 0;
    static constexpr std::int32_t kNameOffset = 4;
    static constexpr std::int32_t kNameLength = 8;
    static constexpr std::int32_t kType = 10;
    static constexpr std::int32_t kNext = 12;
    static constexpr std::int32_t kKeys = 16;
    static constexpr std::int32_t kEntries = 20;
    static constexpr std::int32_t kValueLength = 24;

    RegDatWriter() {
        bytes_.assign(16, '\0');
        Put32(0, kMagic);
        Put16(4, 1);
        Put16(6, 2);
    }

    // Raw bytes appended at the end; returns their offset.
    std::int32_t Data(const std::string& data) {
        const auto at = static_cast<std::int32_t>(bytes_.size());
        bytes_ += data;
        return at;
    }

    // A node appended at the end; a location of 0 becomes the node's own offset unless
    // `keepLocation` is set.
    std::int32_t Node(RegDatNode node, bool keepLocation = false) {
        const auto at = static_cast<std::int32_t>(bytes_.size());
        bytes_.append(32, '\0');
        if (node.location == 0 && !keepLocation) {
            node.location = at;
        }
        Put32(at + kLocation, node.location);
        Put32(at + kNameOffset, node.nameOffset);
        Put16(at + kNameLength, node.nameLength);
        Put16(at + kType, node.type);
        Put32(at + kNext, node.next);
        Put32(at + kKeys, node.keys);
        Put32(at + kEntries, node.entries);
        Put32(at + kValueLength, node.valueLength);
        Put32(at + 28, node.unused);
        return at;
    }

    // A key node with its name (NUL-terminated) stored before it.
    std::int32_t KeyNode(const std::string& name) {
        const std::int32_t nameAt = Data(name + '\0');
        return Node({.nameOffset = nameAt,
                     .nameLength = static_cast<std::int16_t>(name.size() + 1),
                     .type = kKeyType});
    }

    // An entry node with its name and value stored before it.
    std::int32_t EntryNode(const std::string& name, const std::string& value) {
        const std::int32_t nameAt = Data(name + '\0');
        const std::int32_t valueAt = Data(value + '\0');
        return Node({.nameOffset = nameAt,
                     .nameLength = static_cast<std::int16_t>(name.size() + 1),
                     .type = kEntryType,
                     .entries = valueAt,
                     .valueLength = static_cast<std::int32_t>(value.size() + 1)});
    }

    // Writes a key with its entries and sub-keys; returns the offset of its node.
    std::int32_t Key(const RegDatKey& key) {
        const std::int32_t node = KeyNode(key.name);
        std::int32_t previous = 0;
        for (const RegDatEntry& entry : key.entries) {
            const std::int32_t at = EntryNode(entry.name, entry.value);
            Put32(previous == 0 ? node + kEntries : previous + kNext, at);
            previous = at;
        }
        previous = 0;
        for (const RegDatKey& sub : key.keys) {
            const std::int32_t at = Key(sub);
            Put32(previous == 0 ? node + kKeys : previous + kNext, at);
            previous = at;
        }
        return node;
    }

    // Writes the tree and makes its node the root.
    std::int32_t Root(const RegDatKey& root) {
        const std::int32_t at = Key(root);
        SetRoot(at);
        return at;
    }

    void SetRoot(std::int32_t offset) { Put32(12, offset); }

    void Put32(std::int32_t at, std::int32_t value) {
        const auto v = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            bytes_[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }
    void Put16(std::int32_t at, std::int16_t value) {
        const auto v = static_cast<std::uint16_t>(value);
        bytes_[static_cast<std::size_t>(at)] = static_cast<char>(v & 0xFF);
        bytes_[static_cast<std::size_t>(at + 1)] = static_cast<char>(v >> 8);
    }

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace testing_support
