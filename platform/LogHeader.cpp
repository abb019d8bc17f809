// The header block of the debug log. Kept apart from the line procedures: only this step
// asks the system and browser look-ups (which log lines themselves), so the line
// procedures depend on nothing.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

#include "platform/LogLine.h"
#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modLogging.h"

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

    // Written over the start of the old file, which is then cut to the header's length, rather
    // than emptied on opening: ext4 writes a file emptied that way out to disk when it is
    // closed, and the next start's emptying then waits for its blocks to be freed (half a
    // millisecond or more at every start).
    const std::string path = LogFilePath();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw RaisedError(kErrPathFileAccess, "Path/File access error",
                          "modLogging:WriteLogHeader");
    }
    const auto size = static_cast<ssize_t>(block.size());
    bool written = ::pwrite(fd, block.data(), block.size(), 0) == size &&
                   ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        throw RaisedError(kErrPathFileAccess, "Path/File access error",
                          "modLogging:WriteLogHeader");
    }
}

}  // namespace platform::modLogging
