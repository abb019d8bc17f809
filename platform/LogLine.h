#pragma once
// Pieces of the debug log that the line procedures and the header block share.

#include <string>

#include "winsys/Application.h"

namespace platform::modLogging {

struct DateTimeSeparators {
    std::string date = "/";
    std::string time = ":";
};

// The user's separators; "/" and ":" when the machine cannot be read.
DateTimeSeparators UserSeparators();

// "MM/DD/YY HH:MM:SS" (fourDigitYear: "MM/DD/YYYY HH:MM:SS") with the given separators.
std::string FormatLogTime(const winsys::LocalTime& time, const DateTimeSeparators& separators,
                          bool fourDigitYear);

// "Information", "Warning", "ERROR", "Debug", or empty for any other level.
std::string LevelName(int level);

}  // namespace platform::modLogging
