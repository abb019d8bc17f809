#pragma once
// Edits one Netscape/Mozilla preferences file (prefs.js) as a list of text lines.
//
// The store knows no particular preference: it finds, reads, replaces, inserts and removes
// lines of the form user_pref("name", value); and leaves every other line as it is. The
// file is read whole by OpenPrefsFile and, when it was opened for saving, written whole by
// ClosePrefsFile (every line ended by the file's own line end, CR LF for a file without
// one); it is never held open in between. Lines may end in CR, LF or CR LF. Text values are
// string literals: read ("..." or '...') with the escapes the browsers write (\\, \", \', \n,
// \r, \t) to the closing quotation mark, written with \\ and \" escaped and every other character
// (a TAB too) as it stands. Writing a value that the line already holds leaves the line as it
// stands, whatever it holds; a new value with a line break is refused. The rewrite goes
// through winsys/FileReplace.h: through a link to its file, keeping the file's permissions.
//
// A preference is matched by its name without regard to case; the line must begin (after
// blanks) with user_pref(" directly followed by the name and a quotation mark, and must not
// begin inside a block comment. Comments are read as the browsers read them: /* */ over
// lines, and // or # to the end of the line, none of them inside a string. The first matching
// line is the setting for reading, replacing and deleting; a statement split over lines (the
// value on the next line) is read, replaced and deleted whole. A new line never goes inside a
// block comment.
//
// Failures never reach the caller: each operation logs an ERROR line and shows a message
// box, then ends; GetSetting then gives "" (ReadSetting, which reports nothing, gives none). A
// store counts as open once OpenPrefsFile got a non-empty path, also when reading the file failed;
// such a store has no lines, so its reads give "" and its writes add nothing, and its saving close
// leaves the file on disk untouched (it never writes lines that were not read from that file).

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "winsys/ApplyLock.h"

namespace browsers {

// Another program's store holds a profile folder only while it applies a profile, so an
// open for saving waits for it as long as an apply waits for another program's apply.
inline constexpr int kFolderLockWaitMs = winsys::kApplyLockWaitMs;

class NavigatorPrefsLib {
public:
    // `lockWaitMs`: how long an open for saving waits for the profile folder that another
    // program's store holds.
    explicit NavigatorPrefsLib(int lockWaitMs = kFolderLockWaitMs);
    // Closes an open store; one opened for saving rewrites its file.
    ~NavigatorPrefsLib();
    NavigatorPrefsLib(const NavigatorPrefsLib&) = delete;
    NavigatorPrefsLib& operator=(const NavigatorPrefsLib&) = delete;

    // Reads the file at `path` (a path of the machine) into the line list. An empty path
    // shows "Could not locate Netscape preference file." and changes nothing. Opening
    // again while open replaces path, flag and lines without writing the earlier lines.
    // Opening for saving first locks the file's folder; when another program still holds
    // it after `lockWaitMs`, the open fails (reported as any failed read: no lines).
    void OpenPrefsFile(const std::string& path, bool WritePrefsOnClose);
    // Rewrites the file when it was opened for saving, then forgets path and lines. A
    // failed rewrite keeps both, so the store stays open and a later close tries again.
    void ClosePrefsFile();
    // Forgets path and lines without writing anything and releases the folder: the file
    // keeps what it holds, and no later close (the destructor's) writes the lines.
    void DiscardPrefsFile();

    // The value of the first line for `name`: a string literal's text, or any other value
    // up to the closing parenthesis without the blanks around it; "" when there is none.
    std::string GetSetting(const std::string& name);
    // The value GetSetting gives, or none when the line for `name` holds no value that can
    // be read (or the store holds no lines). Nothing is logged, shown or counted: a caller
    // that only compares before writing reports nothing about a line it leaves alone.
    std::optional<std::string> ReadSetting(const std::string& name) const;
    // Replace the first line for `name`, or insert a new one before the last line; a line
    // that already holds the value stays as it is. A name with a control character or a new
    // value with a CR or LF is refused (reported as a failure).
    void SaveSettingStr(const std::string& name, const std::string& value);
    // Wider than 16 bits, so that every TCP port up to 65535 can be written.
    void SaveSettingInt(const std::string& name, std::int32_t value);
    void SaveSettingBoolean(const std::string& name, bool value);
    // Removes the first line for `name`, if any.
    void DeleteSetting(const std::string& name);

    // How many operations failed (each already logged and shown) since the last
    // OpenPrefsFile, so that a caller does not take a failed rewrite for a success.
    int Failures() const { return mintFailures; }

private:
    // 1-based position of the first line that begins with `key`; 0 when none.
    std::size_t GetIndex(const std::string& key);
    // The same without reporting: raises when the store holds no lines.
    std::size_t FindIndex(const std::string& key) const;
    // Replaces or inserts the line of `name` with `value` (a string literal or a value
    // written as it stands).
    void PlaceLine(const std::string& name, const std::string& value, bool literal);
    // Counts a failure, then logs and shows it.
    void Fail(const char* logText, const char* messageText, std::exception_ptr error);

    // While the store is open for saving, its folder is locked against the stores of other
    // programs, so that a rewrite never drops settings another program saved after our read.
    // Raises when the lock cannot be had within mintLockWaitMs.
    void LockFolder(const std::string& path);
    void UnlockFolder();

    std::optional<std::vector<std::string>> mobjLines;  // none while closed
    std::string mstrFile;
    std::string mstrEol = "\r\n";  // the line end of the file read
    bool mblnWritePrefsOnClose = false;
    int mintFailures = 0;
    int mintFolderLock = -1;  // descriptor of the locked folder, -1 when none is held
    int mintLockWaitMs;
};

}  // namespace browsers
