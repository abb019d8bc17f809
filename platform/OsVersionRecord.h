#pragma once
// The system's version record, asked for the way every caller here asks: the extended
// record first, the shorter one when the system refuses that.

#include "winsys/Version.h"

namespace platform {

// Fills `info`; false when neither form could be read (then `info` is all zero).
[[nodiscard]] bool ReadOsVersionRecord(winsys::OSVERSIONINFOEXA& info);

}  // namespace platform
