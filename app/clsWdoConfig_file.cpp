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
// rule, then two empty lines.
std::string Header() {
    const std::string rule = ";" + std::string(44, '-') + "\r\n";
    return rule + "; Wendaro - v" + std::to_string(winsys::AppMajor()) + "." +
           std::to_string(winsys::AppMinor()) + "." + std::to_string(winsys::AppRevision()) +
           "\r\n;\r\n; Network profile: the settings Wendaro applies to this computer.\r\n"
           "; Sections and keys are read by name; keep one value per line.\r\n" +
           rule + "\r\n";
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

}  // namespace

// What a failed load puts back: the document's own fields and a file with every part's
// section and the add-ins' entries as they were.
struct clsWdoConfig::Snapshot {
    std::string confFile;
    std::string comments;
    bool applyGeneral, applyIE, applyNN, applyOpera;
    bool autoApply, autoReboot, readOnly;
    fs::path file;

    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot(Snapshot&& other) noexcept { *this = std::move(other); }
    Snapshot& operator=(Snapshot&& other) noexcept {
        confFile = std::move(other.confFile);
        comments = std::move(other.comments);
        applyGeneral = other.applyGeneral;
        applyIE = other.applyIE;
        applyNN = other.applyNN;
        applyOpera = other.applyOpera;
        autoApply = other.autoApply;
        autoReboot = other.autoReboot;
        readOnly = other.readOnly;
        file = std::move(other.file);
        other.file.clear();
        return *this;
    }
    ~Snapshot() {
        if (!file.empty()) {
            std::error_code ignored;
            fs::remove(file, ignored);
        }
    }
};

// --- Saving -----------------------------------------------------------------------------

int clsWdoConfig::SaveConfigurationFile(const std::string& file, const AddInCollection& addIns) {
    LogMessage("clsWdoConfig - SaveConfigurationFile", LOG_DEBUG);
    ConfFile(file);

    const fs::path target = winsys::ResolvePath(mstrConfFile);
    fs::path partial;
    try {
        if (target.empty())
            throw platform::RaisedError(kErrPathFileAccess, "Path/File access error", kSaveSource);
        const winsys::DWORD attributes = winsys::GetFileAttributesA(mstrConfFile.c_str());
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
            platform::MsgBox(platform::modLocalization::GetMessageText(35, mstrConfFile) +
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
    WriteValue(file, kAdvanced, "AutoApply", Flag(mblnAutoApply));
    WriteValue(file, kAdvanced, "AutoReboot", Flag(mblnAutoReboot));
    WriteValue(file, kAdvanced, "Comments", mstrComments);
}

// The sections in the file's order. `everyPart`: every part that exists, whatever the
// section switches say (the snapshot of a load).
void clsWdoConfig::WriteSections(const std::string& file, const AddInCollection& addIns,
                                 bool everyPart) const {
    WriteValue(file, kEnabledSections, "General", Flag(mblnApplyGeneral));
    WriteValue(file, kEnabledSections, "Internet Explorer", Flag(mblnApplyIE));
    WriteValue(file, kEnabledSections, "Netscape Navigator", Flag(mblnApplyNN));
    WriteValue(file, kEnabledSections, "Opera", Flag(mblnApplyOpera));
    SaveAdvancedSettings(file);
    if (everyPart || mblnApplyGeneral)
        ThrowIfFailed(mobjNetConfig->SaveConfigurationFile(file));
    if (mblnIEInstalled && (everyPart || mblnApplyIE))
        ThrowIfFailed(mobjIE->SaveConfigurationFile(file));
    if (mblnNNInstalled && (everyPart || mblnApplyNN))
        ThrowIfFailed(mobjNN->SaveConfigurationFile(file));
    if (mblnOperaInstalled && (everyPart || mblnApplyOpera))
        ThrowIfFailed(mobjOpera->SaveConfigurationFile(file));
    for (const auto& addIn : addIns)
        addIn->SaveSettings(file);
}

// --- Loading ----------------------------------------------------------------------------

int clsWdoConfig::LoadConfigurationFile(const std::string& file, const AddInCollection& addIns) {
    LogMessage("clsWdoConfig - LoadConfigurationFile", LOG_DEBUG);

    const std::string why = WhyNotAProfile(winsys::ResolvePath(file));
    if (!why.empty()) {
        platform::modLogging::LogError(kLoadSource, 0, "'" + file + "' is no profile: " + why);
        return kLoadInvalid;
    }

    Snapshot before = TakeSnapshot(addIns);
    mstrConfFile = file;
    mblnApplyGeneral = ReadValue(mstrConfFile, kEnabledSections, "General", "1") == "1";
    mblnApplyIE = ReadValue(mstrConfFile, kEnabledSections, "Internet Explorer", "1") == "1";
    mblnApplyNN = ReadValue(mstrConfFile, kEnabledSections, "Netscape Navigator", "1") == "1";
    mblnApplyOpera = ReadValue(mstrConfFile, kEnabledSections, "Opera", "1") == "1";
    LoadAdvancedSettings();
    if (!LoadParts(mstrConfFile, addIns)) {
        RestoreSnapshot(before, addIns);
        return kLoadInvalid;
    }
    return kLoadComplete;
}

void clsWdoConfig::LoadAdvancedSettings() {
    LogMessage("clsWdoConfig - LoadAdvancedSettings", LOG_DEBUG);
    mblnAutoApply = ReadValue(mstrConfFile, kAdvanced, "AutoApply", "") == "1";
    mblnAutoReboot = ReadValue(mstrConfFile, kAdvanced, "AutoReboot", "") == "1";
    mstrComments = ReadValue(mstrConfFile, kAdvanced, "Comments", "");
    mblnReadOnly = ReadValue(mstrConfFile, kAdvanced, "ReadOnly", "") == "1";
}

// Each enabled part, then the add-ins; false at the first that cannot load its entries.
bool clsWdoConfig::LoadParts(const std::string& file, const AddInCollection& addIns) {
    try {
        if (mblnApplyGeneral)
            ThrowIfFailed(mobjNetConfig->LoadConfigurationFile(file));
        if (mblnIEInstalled && mblnApplyIE)
            ThrowIfFailed(mobjIE->LoadConfigurationFile(file));
        if (mblnNNInstalled && mblnApplyNN)
            ThrowIfFailed(mobjNN->LoadConfigurationFile(file));
        if (mblnOperaInstalled && mblnApplyOpera)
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

clsWdoConfig::Snapshot clsWdoConfig::TakeSnapshot(const AddInCollection& addIns) const {
    Snapshot snapshot;
    snapshot.confFile = mstrConfFile;
    snapshot.comments = mstrComments;
    snapshot.applyGeneral = mblnApplyGeneral;
    snapshot.applyIE = mblnApplyIE;
    snapshot.applyNN = mblnApplyNN;
    snapshot.applyOpera = mblnApplyOpera;
    snapshot.autoApply = mblnAutoApply;
    snapshot.autoReboot = mblnAutoReboot;
    snapshot.readOnly = mblnReadOnly;

    std::string pattern = (fs::temp_directory_path() / "wdo-snapshot-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return snapshot;
    ::close(fd);
    snapshot.file = pattern;
    try {
        WriteSections(snapshot.file.string(), addIns, true);
    } catch (const std::exception& error) {
        // The parts' values cannot all be put back then; the failed load still reports
        // itself, and the log tells what could not be kept.
        platform::modLogging::LogError("clsWdoConfig:TakeSnapshot", 0, error.what());
    }
    return snapshot;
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
    mstrConfFile = snapshot.confFile;
    mstrComments = snapshot.comments;
    mblnApplyGeneral = snapshot.applyGeneral;
    mblnApplyIE = snapshot.applyIE;
    mblnApplyNN = snapshot.applyNN;
    mblnApplyOpera = snapshot.applyOpera;
    mblnAutoApply = snapshot.autoApply;
    mblnAutoReboot = snapshot.autoReboot;
    mblnReadOnly = snapshot.readOnly;
}

}  // namespace app
