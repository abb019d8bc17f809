#pragma once
// One value of Mozilla's profile registry: its name and its text, each cut at its first NUL.

#include <string>

namespace browsers {

struct KXRegEntry {
    std::string mstrName;
    std::string mstrData;
};

}  // namespace browsers
