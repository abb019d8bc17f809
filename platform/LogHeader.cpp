// The header block of the debug log. Kept apart from the line procedures: only this step
// asks the system and browser look-ups (which log lines themselves), so the line
// procedures depend on nothing.

#include <string>

#include "platform/LogLine.h"
#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modLogging.h"
#include "winsys/FileReplace.h"

namespace platform::modLogging {

namespace {

constexpr std::int32_t kErrPathFileAccess = 75;
constexpr const char* kRule = "---------------------";

}  // namespace

void WriteLogHeader() {
    // Gathered before the file is recreated: the OS look-up appends its Debug line to the
    // file as it is now, and that line goes with the rest of the old file.
    std::string osTag = modAPI::GetCurrentOSTag();
    std::string ieVersion = modAPI::GetIEVersionString();
    std::string nnVersion = modAPI::GetNNVersionstring();
    std::string version = std::to_string(winsys::AppMajor()) + "." +
                          std::to_string(winsys::AppMinor()) + "." +
                          std::to_string(winsys::AppRevision());

    const std::string crlf = "\r\n";
    std::string block;
    block += kRule + crlf;
    block += "Wendaro Log File" + crlf;
    block += kRule + crlf;
    block += " " + FormatLogTime(winsys::Now(), UserSeparators(), true) + crlf;
    block += kRule + crlf;
    block += "Wdo:\t" + version + crlf;
    block += " OS:\t" + osTag + crlf;
    block += " IE:\t" + ieVersion + crlf;
    block += " NN:\t" + nnVersion + crlf;
    block += kRule;
    block += crlf;

    // Rewritten in place rather than emptied on opening, which costs every start a wait for
    // the blocks of the log before.
    if (!winsys::WriteFileInPlace(LogFilePath(), block)) {
        throw RaisedError(kErrPathFileAccess, "Path/File access error",
                          "modLogging:WriteLogHeader");
    }
}

}  // namespace platform::modLogging
