#pragma once
// A small state file of the machine folder (windows.ini, connections.ini, tokens.ini, ...):
// sections of `key=value` lines, read whole and rewritten whole.
//
// Section and key names compare without regard to case and keep their case; sections and
// keys keep the order of the file; lines starting with ";" and blank lines are skipped on
// reading and not written back. A value comes back exactly as it was set: one that a plain
// line would change (blanks at its ends, line breaks, enclosing quotes) is saved quoted, and
// reading removes one pair of enclosing quotes, as the machine's INI files do. Callers hold
// Machine::LockState() across a load, change and save, so that two processes never lose each
// other's changes. Save replaces the file atomically (temporary file, flushed, and rename);
// state that lives only while programs run (windows, tray icons, privileges of running
// processes) is rewritten in place under that lock, unflushed, since a crash of the host ends
// those programs too.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace winsys {

class StateFile {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;

        bool Has(const std::string& key) const;
        std::string Get(const std::string& key, const std::string& defaultValue = {}) const;
        // The value read as a decimal (or 0x-prefixed hexadecimal) number, else the default.
        long long GetNumber(const std::string& key, long long defaultValue) const;
        void Set(const std::string& key, const std::string& value);
        void Remove(const std::string& key);
    };

    // How long what a file holds matters: across a crash of the host (flushed before it
    // takes the old file's place), or only while the programs it describes run.
    enum class Lifetime { Persistent, WhileRunning };

    // A missing file gives an empty state, and so does one that cannot be read or is no
    // regular file (a FIFO, a device, a folder).
    static StateFile Load(const std::filesystem::path& file);
    // False when the file cannot be written or is no regular file; the previous contents
    // stay then.
    [[nodiscard]] bool Save(const std::filesystem::path& file,
                            Lifetime lifetime = Lifetime::Persistent) const;

    Section* Find(const std::string& name);
    const Section* Find(const std::string& name) const;
    // The section of that name, appended when missing.
    Section& Get(const std::string& name);
    void Remove(const std::string& name);

    std::vector<Section>& Sections() { return sections_; }
    const std::vector<Section>& Sections() const { return sections_; }

private:
    std::vector<Section> sections_;
};

}  // namespace winsys
