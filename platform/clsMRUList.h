#pragma once
// The recent profile files, most recent first, shared by the main program and the tray
// program through the settings store: Recent\File1 (the most recent), Recent\File2, ...,
// at most Recent\MaxFile of them (default 5, never more than 20).
//
// The list in memory changes only through SetRecentFile and RemoveRecentFile; the store
// changes only through SetRecentList and RemoveRecentFile, each a read-merge-write of the
// stored list under the registry's write lock, so programs that store at once all keep
// their paths. Windows paths compare without regard to case, host paths ("/...") with it.
// Failed writes leave the stored list as it was (the settings store logs them).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class clsMRUList {
public:
    // The list, index 0 the most recent.
    const std::vector<std::string>& FileList() const { return mcolFileList; }
    // The greatest number of entries; 0 until GetRecentList has read it.
    std::int16_t MaxFile() const { return mintMaxFile; }
    // Recent\MaxFile as every reader takes it: the decimal number, rounded and kept within
    // 0 to 20; missing, empty or no number (edited by hand) it is the default 5.
    static std::int16_t StoredMaxFile();

    // Replaces the list with the stored one: File1 up to FileMaxFile, up to the first
    // missing or empty one.
    void GetRecentList();
    // Stores the list as File1..: the paths put at the top since the list was read, then
    // the list as now stored without them, at most MaxFile as now stored. The list becomes
    // what was stored.
    void SetRecentList();
    // Removes the path from the list, and from the stored list, which is rewritten without
    // it so that no gap hides the entries behind it.
    void RemoveRecentFile(const std::string& path);
    // Puts the path, spelled as given, at the top; an equal entry moves rather than
    // doubles, and the list never grows beyond MaxFile.
    void SetRecentFile(const std::string& path);
    // The path's last component, for menu captions.
    std::string GetFileName(const std::string& path) const;

private:
    std::vector<std::string> mcolFileList;
    // The paths SetRecentFile put at the top since the list was read or stored, most recent
    // first: what this program adds when it stores the list.
    std::vector<std::string> mcolOwnFiles;
    std::int16_t mintMaxFile = 0;
};

}  // namespace platform
