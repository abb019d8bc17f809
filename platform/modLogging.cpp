#include "platform/modLogging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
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

// The log file as this process last opened it. Both programs append to it in turn: every
// line goes out in one append at the file's end (written in parts, the other program's line
// could land in between). It stays open between lines, since a start logs some hundreds of
// them, as long as it is the file at the log's path: one removed, renamed or replaced since is
// left, and the next line goes to the file the path names, made anew where none is. A FIFO or
// a device in the log's place takes no line and holds nobody.
struct OpenLog {
    std::mutex lock;
    std::string path;
    winsys::Descriptor file{-1};
    dev_t device = 0;
    ino_t inode = 0;
};

void AppendToLog(const std::string& path, const std::string& line) {
    // Never destroyed: objects that live to the program's end log from their destructors.
    static OpenLog* const log = new OpenLog;
    const std::lock_guard<std::mutex> guard(log->lock);
    struct stat st {};
    if (log->file.Valid() && (log->path != path || ::stat(path.c_str(), &st) != 0 ||
                              st.st_dev != log->device || st.st_ino != log->inode)) {
        log->file = winsys::Descriptor(-1);
    }
    if (!log->file.Valid()) {
        log->file = winsys::OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
        log->path = path;
        if (!log->file.Valid() || ::fstat(log->file.Get(), &st) != 0) {
            log->file = winsys::Descriptor(-1);
            return;
        }
        log->device = st.st_dev;
        log->inode = st.st_ino;
    }
    (void)!::write(log->file.Get(), line.data(), line.size());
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
        AppendToLog(LogFilePath(), line);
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
