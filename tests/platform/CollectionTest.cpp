/*
 * Checks the Collection container. Items are added with an optional key, then looked up either by
 * key, without regard to case, or by a position counted from one. The tests also fix the numbered
 * errors raised for a duplicate key, a missing key and a position out of range, and check that a
 * refused addition leaves the list unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Collection.h"
#include "platform/RaisedError.h"

using platform::Collection;
using platform::RaisedError;

namespace {

// The number of the error that `action` raises, or 0.
template <class Action>
int RaisedNumber(Action action) {
    // A result of zero means the action finished without raising, so any case that expects a
    // number fails if nothing is raised. Errors of other types pass through to the test.
    try {
        action();
    } catch (const RaisedError& e) {
        return e.Number();
    }
    return 0;
}

Collection Adapters() {
    Collection list;
    list.Add("Local Area Connection", "Device 0");
    list.Add("Wireless", "Device 1");
    list.Add("Caf\xE9 Hotspot", "\xC9tage 2");  // code page 1252 letters in the key
    return list;
}

TEST(CollectionTest, KeysIgnoreCaseAndPositionsCountFromOne) {
    const Collection list = Adapters();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item("device 1"), "Wireless");
    EXPECT_EQ(list.Item("DEVICE 0"), "Local Area Connection");
    EXPECT_EQ(list.Item("\xE9TAGE 2"), "Caf\xE9 Hotspot");
    // Positions count from one: 1 is the first item added and 3, equal to Count, is the last.
    EXPECT_EQ(list.Item(1), "Local Area Connection");
    EXPECT_EQ(list.Item(3), "Caf\xE9 Hotspot");
    EXPECT_TRUE(list.Contains("Device 1"));
    EXPECT_FALSE(list.Contains("Device 3"));
}

TEST(CollectionTest, RaisedErrors) {
    Collection list = Adapters();
    struct Case {
        const char* label;
        std::function<void()> action;
        int number;
    } cases[] = {
        {"same key", [&] { list.Add("again", "Device 0"); }, 457},
        {"same key, other case", [&] { list.Add("again", "DEVICE 1"); }, 457},
        {"missing key", [&] { (void)list.Item("Device 9"); }, 5},
        {"position 0", [&] { (void)list.Item(0); }, 9},
        {"position past the end", [&] { (void)list.Item(4); }, 9},
    };
    // Each action runs through RaisedNumber, and the label names the failing case. "DEVICE 1"
    // collides with "Device 1" because keys compare without case, and positions 0 and 4 both fall
    // outside 1..3.
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedNumber(c.action), c.number) << c.label;
    }
    // The refused additions left the list as it was.
    EXPECT_EQ(list.Count(), 3);
    // The refused Add under key Device 0 did not replace the item already stored under that key.
    EXPECT_EQ(list.Item("Device 0"), "Local Area Connection");
    // Called directly here because RaisedNumber keeps only the number and drops the description.
    try {
        list.Add("again", "Device 0");
        ADD_FAILURE() << "a key in use was accepted";
    } catch (const RaisedError& e) {
        EXPECT_EQ(e.Description(),
                  "This key is already associated with an element of this collection.");
    }
}

TEST(CollectionTest, ItemsWithoutKeyTakeTheirPlaceInTheOrder) {
    Collection list;
    list.Add("a");
    list.Add("b", "B");
    list.Add("c");
    EXPECT_EQ(list.Count(), 3);
    // An item added without a key still takes its place in the order. So b is second even though
    // it alone has a key.
    EXPECT_EQ(list.Item(2), "b");
    EXPECT_EQ(list.Item(3), "c");
    // This finds b through its key "B", because the lookup ignores case.
    EXPECT_EQ(list.Item("b"), "b");
}

}  // namespace
