#include "platform/modLogging.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/LogLine.h"
#include "platform/RaisedError.h"
#include "winsys/FileSystem.h"
#include "winsys/Machine.h"
#include "winsys/RegularFile.h"

namespace platform::modLogging {

namespace {

constexpr const char* kLogFileName = "/DEBUG.LOG";

std::string TrimBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Appends the value as "%02d" would write it, without formatting machinery: a trace line
// holds five of these.
void AppendTwoDigits(std::string& out, int value) {
    if (value < 0 || value > 99) {
        out += std::to_string(value);
        return;
    }
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

// Appends what FormatLogTime gives.
void AppendLogTime(std::string& out, const winsys::LocalTime& time,
                   const DateTimeSeparators& separators, bool fourDigitYear) {
    AppendTwoDigits(out, time.month);
    out += separators.date;
    AppendTwoDigits(out, time.day);
    out += separators.date;
    if (fourDigitYear) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d", time.year);
        out += text;
    } else {
        AppendTwoDigits(out, ((time.year % 100) + 100) % 100);
    }
    out += ' ';
    AppendTwoDigits(out, time.hour);
    out += separators.time;
    AppendTwoDigits(out, time.minute);
    out += separators.time;
    AppendTwoDigits(out, time.second);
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
    std::string text;
    AppendLogTime(text, time, separators, fourDigitYear);
    return text;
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
    return winsys::ResolveHostPath(winsys::AppPath() + kLogFileName);
}

void LogMessage(const std::string& text, std::int32_t level) {
    // Logging never fails towards its caller: whatever goes wrong, the line is lost.
    try {
        // The line in one text of the size it takes: every part logs each step, and a line
        // put together piece by piece took a copy for each piece.
        const winsys::LocalTime now = winsys::Now();
        const DateTimeSeparators separators = UserSeparators();
        const std::string levelName = LevelName(level);
        char head[24];
        std::snprintf(head, sizeof head, "[0x%08X][", static_cast<unsigned>(winsys::AppThreadID()));
        std::string line;
        line.reserve(std::strlen(head) + 32 +
                     2 * (separators.date.size() + separators.time.size()) + levelName.size() +
                     text.size());
        line += head;
        AppendLogTime(line, now, separators, false);
        line += "] - ";
        line += levelName;
        line += " - ";
        line += text;
        line += "\r\n";
        // No text kept per thread here: objects that live to the program's end log from their
        // destructors, after this thread's own objects are gone.
        const std::string path = LogFilePath();
        // Opened and closed for every line, so that both programs can append in turn. The
        // line goes out in one append: written in parts, the other program's line could land
        // in between. A FIFO or a device in the log's place takes no line and holds nobody.
        const winsys::Descriptor file =
            winsys::OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (!file.Valid()) {
            return;
        }
        (void)!::write(file.Get(), line.data(), line.size());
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
