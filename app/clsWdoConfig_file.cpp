// The profile file of the document: saving it whole or not at all, and loading it whole or
// not at all.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/IAddIn.h"
#include "app/clsWdoConfig.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"

namespace fs = std::filesystem;

namespace app {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

namespace {

constexpr const char* kEnabledSections = "Enabled Sections";
constexpr const char* kAdvanced = "Advanced";
constexpr const char* kLoadSource = "clsWdoConfig:LoadConfigurationFile";
constexpr const char* kSaveSource = "clsWdoConfig:SaveConfigurationFile";

// The runtime's "Path/File access error": the target cannot be written.
constexpr std::int32_t kErrPathFileAccess = 75;

// No profile comes near this size; a larger file is something else.
constexpr std::uintmax_t kMaxProfileSize = 1024 * 1024;

const char* Flag(bool value) {
    return value ? "1" : "0";
}

std::string ReadValue(const std::string& file, const char* section, const char* key,
                      const char* defaultValue) {
    char buffer[255] = {};
    winsys::GetPrivateProfileStringA(section, key, defaultValue, buffer, sizeof buffer,
                                     file.c_str());
    return platform::modUtilities::TrimNull(std::string(buffer));
}

void WriteValue(const std::string& file, const char* section, const char* key,
                const std::string& value) {
    if (!winsys::WritePrivateProfileStringA(section, key, value.c_str(), file.c_str()))
        throw platform::RaisedError(kErrPathFileAccess, "Path/File access error", kSaveSource);
}

void ThrowIfFailed(const netconfig::ProfileResult& result) {
    if (!result.ok)
        throw platform::RaisedError(result.number, result.description, result.source);
}

void ThrowIfFailed(const browsers::BrowserResult& result) {
    if (!result.Succeeded()) {
        const browsers::BrowserFailure& first = result.failures.front();
        throw platform::RaisedError(first.number, first.description, first.source);
    }
}

// The comment header: rule, program and version, an empty comment, two lines of text,
// rule, then two empty lines before the first section.
std::string Header() {
    const std::string rule = ";" + std::string(44, '-') + "\r\n";
    return rule + "; Wendaro - v" + std::to_string(winsys::AppMajor()) + "." +
           std::to_string(winsys::AppMinor()) + "." + std::to_string(winsys::AppRevision()) +
           "\r\n;\r\n; Network profile: the settings Wendaro applies to this computer.\r\n"
           "; Sections and keys are read by name; keep one value per line.\r\n" +
           rule + "\r\n\r\n";
}

// Writes `content` to a new file and flushes it to disk; false when that fails.
bool WriteNewFile(const fs::path& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool SyncFile(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A file name beside `target` that no other file has.
fs::path SiblingName(const fs::path& target, const char* purpose) {
    return target.parent_path() /
           ("~" + target.filename().string() + "." + purpose + "." + std::to_string(::getpid()));
}

// Why `host` is no profile that can be read, or empty when it may be one. A missing file
// is a profile of defaults.
std::string WhyNotAProfile(const fs::path& host) {
    std::error_code error;
    if (host.empty())
        return "the path names no file of this machine";
    if (!fs::exists(host, error))
        return {};
    if (!fs::is_regular_file(host, error))
        return "not a file";
    if (fs::file_size(host, error) > kMaxProfileSize || error)
        return "larger than any profile";
    std::ifstream in(host, std::ios::binary);
    if (!in)
        return "cannot be read";
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (in.bad())
        return "cannot be read";
    if (content.find('\0') != std::string::npos)
        return "not text";
    return {};
}

// The sections the document and its parts read.
constexpr const char* kProfileSections[] = {
    kEnabledSections,     kAdvanced, "Network", "Printer", "Internet Explorer",
    "Netscape Navigator", "Opera",
};

// Why the file, which exists and is text, holds no profile: none of the document's and its
// parts' sections, and no section at all that a loaded add-in could own. Empty when it
// holds one. A file of nothing but text, comments or blank lines would otherwise load as
// a profile of defaults and empty the machine's settings when applied.
std::string WhyNoProfileSections(const std::string& file, bool addInsLoaded) {
    const std::vector<std::string> sections = platform::modUtilities::GetProfileSectionNames(file);
    for (const std::string& section : sections) {
        for (const char* known : kProfileSections) {
            if (winsys::EqualsNoCase(section, known))
                return {};
        }
    }
    if (addInsLoaded && !sections.empty())
        return {};
    return "none of the profile's sections";
}

}  // namespace

// What a failed load puts back: the document's own values, and a temporary file with every
// part's section and the add-ins' entries as they were.
class clsWdoConfig::Snapshot {
public:
    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() {
        if (!file.empty()) {
            std::error_code ignored;
            fs::remove(file, ignored);
        }
    }

    Fields fields;
    fs::path file;  // empty when no file could be made
};

// --- Saving -----------------------------------------------------------------------------

int clsWdoConfig::SaveConfigurationFile(const std::string& file, const AddInCollection& addIns) {
    LogMessage("clsWdoConfig - SaveConfigurationFile", LOG_DEBUG);
    ConfFile(file);

    const fs::path target = winsys::ResolvePath(mFields.confFile);
    fs::path partial;
    try {
        if (target.empty())
            throw platform::RaisedError(kErrPathFileAccess, "Path/File access error", kSaveSource);
        const winsys::DWORD attributes = winsys::GetFileAttributesA(mFields.confFile.c_str());
        if (attributes != winsys::INVALID_FILE_ATTRIBUTES &&
            (attributes & winsys::FILE_ATTRIBUTE_READONLY) != 0)
            throw platform::RaisedError(kErrPathFileAccess, "Path/File access error", kSaveSource);

        // The new content grows beside the old file, which stays whole until the new one
        // is complete and flushed.
        partial = SiblingName(target, "saving");
        std::error_code ignored;
        fs::remove(partial, ignored);
        if (!WriteNewFile(partial, Header())) {
            partial.clear();
            throw platform::RaisedError(kErrPathFileAccess, "Path/File access error", kSaveSource);
        }
        WriteSections(partial.string(), addIns, false);
        if (!SyncFile(partial, O_RDONLY) || ::rename(partial.c_str(), target.c_str()) != 0)
            throw platform::RaisedError(kErrPathFileAccess, "Path/File access error", kSaveSource);
        partial.clear();
        (void)SyncFile(target.parent_path(), O_RDONLY | O_DIRECTORY);
    } catch (const std::exception& error) {
        if (!partial.empty()) {
            std::error_code ignored;
            fs::remove(partial, ignored);
        }
        const auto* raised = dynamic_cast<const platform::RaisedError*>(&error);
        if (raised != nullptr && raised->Number() == kErrPathFileAccess) {
            platform::MsgBox(platform::modLocalization::GetMessageText(35, mFields.confFile) +
                                 "\r\n\r\n" + platform::modLocalization::GetMessageText(36),
                             platform::vbExclamation, "Wendaro");
        } else {
            const std::string description =
                raised != nullptr ? raised->Description() : error.what();
            platform::modLogging::LogError(kSaveSource, raised != nullptr ? raised->Number() : 0,
                                           description);
            platform::MsgBox("Error: " + description, platform::vbExclamation, "Wendaro");
        }
        return kSaveFailed;
    }
    return kSaveDone;
}

void clsWdoConfig::SaveAdvancedSettings(const std::string& file) const {
    LogMessage("clsWdoConfig - SaveAdvancedSettings", LOG_DEBUG);
    WriteValue(file, kAdvanced, "AutoApply", Flag(mFields.autoApply));
    WriteValue(file, kAdvanced, "AutoReboot", Flag(mFields.autoReboot));
    WriteValue(file, kAdvanced, "Comments", mFields.comments);
}

// The sections in the file's order. `everyPart`: every part that exists, whatever the
// section switches say (the snapshot of a load).
void clsWdoConfig::WriteSections(const std::string& file, const AddInCollection& addIns,
                                 bool everyPart) const {
    WriteValue(file, kEnabledSections, "General", Flag(mFields.applyGeneral));
    WriteValue(file, kEnabledSections, "Internet Explorer", Flag(mFields.applyIE));
    WriteValue(file, kEnabledSections, "Netscape Navigator", Flag(mFields.applyNN));
    WriteValue(file, kEnabledSections, "Opera", Flag(mFields.applyOpera));
    SaveAdvancedSettings(file);
    if (everyPart || mFields.applyGeneral)
        ThrowIfFailed(mobjNetConfig->SaveConfigurationFile(file));
    if (mblnIEInstalled && (everyPart || mFields.applyIE))
        ThrowIfFailed(mobjIE->SaveConfigurationFile(file));
    if (mblnNNInstalled && (everyPart || mFields.applyNN))
        ThrowIfFailed(mobjNN->SaveConfigurationFile(file));
    if (mblnOperaInstalled && (everyPart || mFields.applyOpera))
        ThrowIfFailed(mobjOpera->SaveConfigurationFile(file));
    for (const auto& addIn : addIns)
        addIn->SaveSettings(file);
}

// --- Loading ----------------------------------------------------------------------------

int clsWdoConfig::LoadConfigurationFile(const std::string& file, const AddInCollection& addIns) {
    LogMessage("clsWdoConfig - LoadConfigurationFile", LOG_DEBUG);

    const fs::path host = winsys::ResolvePath(file);
    std::string why = WhyNotAProfile(host);
    std::error_code missing;
    if (why.empty() && fs::exists(host, missing))
        why = WhyNoProfileSections(file, !addIns.Empty());
    if (!why.empty()) {
        platform::modLogging::LogError(kLoadSource, 0, "'" + file + "' is no profile: " + why);
        return kLoadInvalid;
    }

    Snapshot before;
    TakeSnapshot(before, addIns);
    mFields.confFile = file;
    mFields.applyGeneral = ReadValue(mFields.confFile, kEnabledSections, "General", "1") == "1";
    mFields.applyIE =
        ReadValue(mFields.confFile, kEnabledSections, "Internet Explorer", "1") == "1";
    mFields.applyNN =
        ReadValue(mFields.confFile, kEnabledSections, "Netscape Navigator", "1") == "1";
    mFields.applyOpera = ReadValue(mFields.confFile, kEnabledSections, "Opera", "1") == "1";
    LoadAdvancedSettings();
    if (!LoadParts(mFields.confFile, addIns)) {
        RestoreSnapshot(before, addIns);
        return kLoadInvalid;
    }
    // --- Browser parts ---
    // A profile is opened to be applied: every browser section it loaded counts as changed,
    // so that applying writes all of that browser's loaded values, also those that no
    // control of the window writes back (the dial-up connection while loading, the e-mail
    // account, an identification no list entry shows).
    if (mblnIEInstalled && ApplyIE())
        mobjIE->IsModified(true);
    if (mblnNNInstalled && ApplyNN())
        mobjNN->IsModified(true);
    if (mblnOperaInstalled && ApplyOpera())
        mobjOpera->IsModified(true);
    // --- end Browser parts ---
    return kLoadComplete;
}

void clsWdoConfig::LoadAdvancedSettings() {
    LogMessage("clsWdoConfig - LoadAdvancedSettings", LOG_DEBUG);
    mFields.autoApply = ReadValue(mFields.confFile, kAdvanced, "AutoApply", "") == "1";
    mFields.autoReboot = ReadValue(mFields.confFile, kAdvanced, "AutoReboot", "") == "1";
    mFields.comments = ReadValue(mFields.confFile, kAdvanced, "Comments", "");
    mFields.readOnly = ReadValue(mFields.confFile, kAdvanced, "ReadOnly", "") == "1";
}

// Each enabled part, then the add-ins; false at the first that cannot load its entries.
bool clsWdoConfig::LoadParts(const std::string& file, const AddInCollection& addIns) {
    try {
        if (mFields.applyGeneral)
            ThrowIfFailed(mobjNetConfig->LoadConfigurationFile(file));
        if (mblnIEInstalled && mFields.applyIE)
            ThrowIfFailed(mobjIE->LoadConfigurationFile(file));
        if (mblnNNInstalled && mFields.applyNN)
            ThrowIfFailed(mobjNN->LoadConfigurationFile(file));
        if (mblnOperaInstalled && mFields.applyOpera)
            ThrowIfFailed(mobjOpera->LoadConfigurationFile(file));
        for (const auto& addIn : addIns)
            addIn->LoadSettings(file);
    } catch (const platform::RaisedError& error) {
        platform::modLogging::LogError(kLoadSource, error);
        return false;
    } catch (const std::exception& error) {
        platform::modLogging::LogError(kLoadSource, 0, error.what());
        return false;
    }
    return true;
}

void clsWdoConfig::TakeSnapshot(Snapshot& snapshot, const AddInCollection& addIns) const {
    snapshot.fields = mFields;
    std::string pattern = (fs::temp_directory_path() / "wdo-snapshot-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        platform::modLogging::LogError("clsWdoConfig:TakeSnapshot", 0,
                                       "no temporary file for the values before the load");
        return;
    }
    ::close(fd);
    snapshot.file = pattern;
    try {
        WriteSections(snapshot.file.string(), addIns, true);
    } catch (const std::exception& error) {
        // The parts' values cannot all be put back then; the failed load still reports
        // itself, and the log tells what could not be kept.
        platform::modLogging::LogError("clsWdoConfig:TakeSnapshot", 0, error.what());
    }
}

void clsWdoConfig::RestoreSnapshot(const Snapshot& snapshot, const AddInCollection& addIns) {
    if (!snapshot.file.empty()) {
        const std::string file = snapshot.file.string();
        (void)mobjNetConfig->LoadConfigurationFile(file);
        if (mobjIE)
            (void)mobjIE->LoadConfigurationFile(file);
        if (mobjNN)
            (void)mobjNN->LoadConfigurationFile(file);
        if (mobjOpera)
            (void)mobjOpera->LoadConfigurationFile(file);
        for (const auto& addIn : addIns) {
            try {
                addIn->LoadSettings(file);
            } catch (const std::exception& error) {
                platform::modLogging::LogError("clsWdoConfig:RestoreSnapshot", 0, error.what());
            }
        }
    }
    mFields = snapshot.fields;
}

}  // namespace app
