#pragma once
// The running program's identity, as the forms toolkit's application object gives it.

#include <cstdint>
#include <functional>
#include <string>

namespace winsys {

struct LocalTime {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Program folder: the folder named by SetAppPath, else $WENDARO_PROGRAM_DIR, else the
// running executable's folder. Host path in the programs' text (code page 1252; the file
// calls resolve it to the host's name), without a trailing "/".
std::string AppPath();
void SetAppPath(const std::string& folder);  // empty: back to the default

// Title ("Wendaro" unless set) and the version numbers of the build.
std::string AppTitle();
void SetAppTitle(const std::string& title);
int AppMajor();
int AppMinor();
int AppRevision();

// Id of the calling thread, as Windows' thread ids: a 32-bit number.
std::uint32_t AppThreadID();

// The local date and time; tests may put a clock of their own in place.
LocalTime Now();
void SetClockForTesting(std::function<LocalTime()> clock);  // empty function: real clock

}  // namespace winsys
