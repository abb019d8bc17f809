#pragma once
// The debug log: DEBUG.LOG in the program folder, one line per call, each appended whole at
// the file's end, so that both programs can log in turn; a log removed or replaced while the
// program runs is opened afresh. Logging never fails towards its caller.

#include <cstdint>
#include <string>

namespace platform {
class RaisedError;
}

namespace platform::modLogging {

constexpr std::int32_t LOG_INFORMATION = 0;
constexpr std::int32_t LOG_WARNING = 1;
constexpr std::int32_t LOG_ERROR = 2;
constexpr std::int32_t LOG_DEBUG = 3;

// The log file's host path (program folder / DEBUG.LOG).
std::string LogFilePath();

// Appends one line "[0xTTTTTTTT][MM/DD/YY HH:MM:SS] - Level - text".
void LogMessage(const std::string& text, std::int32_t level);

// Appends an ERROR line: description, " (", number, ") : " and source, trimmed.
void LogError(const std::string& source, std::int32_t number, const std::string& description);
void LogError(const std::string& source, const RaisedError& error);

// Recreates DEBUG.LOG with its header block (program version, OS tag, browser versions).
// Throws RaisedError when the file cannot be created or written.
void WriteLogHeader();

}  // namespace platform::modLogging
