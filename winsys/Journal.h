#pragma once
// The journal of a machine: one line per effect that is neither a registry nor a file
// write (domain joins, address notices, broadcasts, restarts, shell and help requests).
// A line is: local time "YYYY-MM-DD HH:MM:SS", a tab, "pid " and the process id, a tab,
// the event name, a tab, and the details as `key=value` pairs separated by tabs.

#include <string>
#include <utility>
#include <vector>

namespace winsys {

class Machine;

struct JournalEntry {
    std::string time;
    long pid = 0;
    std::string event;
    std::vector<std::pair<std::string, std::string>> details;

    // The value of detail `key`, or empty.
    std::string Get(const std::string& key) const;
};

// Appends an entry to the current machine's journal.
void Journal(const std::string& event,
             const std::vector<std::pair<std::string, std::string>>& details = {});
void AppendJournal(Machine& machine, const std::string& event,
                   const std::vector<std::pair<std::string, std::string>>& details);

std::vector<JournalEntry> ReadJournal(const Machine& machine);

}  // namespace winsys
