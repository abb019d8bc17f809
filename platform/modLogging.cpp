#include "platform/modLogging.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "platform/LogLine.h"
#include "platform/RaisedError.h"
#include "winsys/Machine.h"

namespace platform::modLogging {

namespace {

std::string TrimBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// As "%02d" would write it, without formatting machinery: a trace line holds five of these.
std::string TwoDigits(int value) {
    if (value < 0 || value > 99) {
        return std::to_string(value);
    }
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

DateTimeSeparators UserSeparators() {
    DateTimeSeparators separators;
    try {
        const winsys::MachineLocale& locale = winsys::CurrentMachine().Identity().locale;
        separators.date = locale.dateSeparator;
        separators.time = locale.timeSeparator;
    } catch (const std::exception&) {
        // A machine that cannot be read must not cost the line that may say why.
    }
    return separators;
}

std::string FormatLogTime(const winsys::LocalTime& time, const DateTimeSeparators& separators,
                          bool fourDigitYear) {
    std::string year;
    if (fourDigitYear) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d", time.year);
        year = text;
    } else {
        year = TwoDigits(((time.year % 100) + 100) % 100);
    }
    return TwoDigits(time.month) + separators.date + TwoDigits(time.day) + separators.date + year +
           " " + TwoDigits(time.hour) + separators.time + TwoDigits(time.minute) + separators.time +
           TwoDigits(time.second);
}

std::string LevelName(int level) {
    switch (level) {
        case LOG_INFORMATION:
            return "Information";
        case LOG_WARNING:
            return "Warning";
        case LOG_ERROR:
            return "ERROR";
        case LOG_DEBUG:
            return "Debug";
        default:
            return {};
    }
}

std::string LogFilePath() {
    return winsys::AppPath() + "/DEBUG.LOG";
}

void LogMessage(const std::string& text, std::int32_t level) {
    // Logging never fails towards its caller: whatever goes wrong, the line is lost.
    try {
        char threadId[16];
        std::snprintf(threadId, sizeof threadId, "%08X",
                      static_cast<unsigned>(winsys::AppThreadID()));
        std::string line = "[0x" + std::string(threadId) + "][" +
                           FormatLogTime(winsys::Now(), UserSeparators(), false) + "] - " +
                           LevelName(level) + " - " + text + "\r\n";
        // Opened and closed for every line, so that both programs can append in turn. The
        // line goes out in one append: written in parts, the other program's line could land
        // in between.
        const int fd =
            ::open(LogFilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            return;
        }
        (void)!::write(fd, line.data(), line.size());
        ::close(fd);
    } catch (...) {
    }
}

void LogError(const std::string& source, std::int32_t number, const std::string& description) {
    try {
        LogMessage(TrimBlanks(description + " (" + std::to_string(number) + ") : " + source),
                   LOG_ERROR);
    } catch (...) {
    }
}

void LogError(const std::string& source, const RaisedError& error) {
    LogError(source, error.Number(), error.Description());
}

}  // namespace platform::modLogging
