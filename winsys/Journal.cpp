#include "winsys/Journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "winsys/Application.h"
#include "winsys/Machine.h"
#include "winsys/RegularFile.h"

namespace winsys {

namespace {

// Tabs and line ends inside a detail would break the line format.
std::string Clean(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

// The journal is how a person sees what the programs did to the machine: an effect it cannot
// record is told on standard error, once a process, rather than passing unseen.
void TellUnrecorded(const std::string& path, const char* why) {
    // Cross-process messages are served on threads of their own, which journal too.
    static std::atomic<bool> told{false};
    if (told.exchange(true)) {
        return;
    }
    std::fprintf(stderr,
                 "Wendaro: the machine's journal %s cannot be written (%s): what the "
                 "programs do to the machine is not recorded.\n",
                 path.c_str(), why);
}

void TellUnrecorded(const std::string& path, FileRefusal refusal, int error) {
    TellUnrecorded(
        path, refusal == FileRefusal::NotAFile ? "it is no regular file" : std::strerror(error));
}

}  // namespace

std::string JournalEntry::Get(const std::string& key) const {
    for (const auto& [k, v] : details) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

void AppendJournal(Machine& machine, const std::string& event,
                   const std::vector<std::pair<std::string, std::string>>& details) {
    LocalTime t = Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    std::string line = stamp;
    line += "\tpid " + std::to_string(::getpid()) + "\t" + Clean(event);
    for (const auto& [key, value] : details) {
        line += "\t" + Clean(key) + "=" + Clean(value);
    }
    line += "\n";
    // One write of a whole line with O_APPEND: lines of two processes never interleave.
    // A FIFO in the journal's place must not hold the program, nor /dev/null pass for a
    // journal.
    std::string path = machine.StatePath("journal.log").string();
    FileRefusal refusal = FileRefusal::None;
    const Descriptor file = OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, 0644, &refusal);
    if (!file.Valid()) {
        TellUnrecorded(path, refusal, errno);
        return;
    }
    const int fd = file.Get();
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            TellUnrecorded(path, std::strerror(n < 0 ? errno : ENOSPC));
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void Journal(const std::string& event,
             const std::vector<std::pair<std::string, std::string>>& details) {
    AppendJournal(CurrentMachine(), event, details);
}

std::vector<JournalEntry> ReadJournal(const Machine& machine) {
    std::vector<JournalEntry> entries;
    // A journal that cannot be read (or is no regular file) holds no entries.
    std::istringstream in(ReadRegularFile(machine.StatePath("journal.log")).value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) {
                break;
            }
            start = tab + 1;
        }
        if (fields.size() < 3) {
            continue;
        }
        JournalEntry e;
        e.time = fields[0];
        if (fields[1].rfind("pid ", 0) == 0) {
            e.pid = std::strtol(fields[1].c_str() + 4, nullptr, 10);
        }
        e.event = fields[2];
        for (std::size_t i = 3; i < fields.size(); ++i) {
            std::size_t eq = fields[i].find('=');
            if (eq == std::string::npos) {
                e.details.emplace_back(fields[i], "");
            } else {
                e.details.emplace_back(fields[i].substr(0, eq), fields[i].substr(eq + 1));
            }
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace winsys
