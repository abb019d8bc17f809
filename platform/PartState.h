#pragma once
// A copy of what a settings object (a network or browser part) holds, taken so that it can
// be put back: the profile document keeps one per part while it loads a profile, and a
// profile that cannot be loaded leaves every part as it was, without a file.

#include <utility>

namespace platform {

class PartState {
public:
    virtual ~PartState() = default;
};

// The state of an object whose values are one copyable struct.
template <typename Values>
class PartStateOf : public PartState {
public:
    explicit PartStateOf(Values kept) : values(std::move(kept)) {}
    Values values;
};

}  // namespace platform
