// The profile file of the document: saving it whole or not at all, and loading it whole or
// not at all.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/IAddIn.h"
#include "app/clsWdoConfig.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/PartState.h"
#include "platform/ProfileValues.h"
#include "platform/RaisedError.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/Application.h"
#include "winsys/FileReplace.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/RegularFile.h"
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

// The runtime's "Overflow": the profile is larger than a profile may be.
constexpr std::int32_t kErrOverflow = 6;
// The runtime's "Path/File access error": the target cannot be written.
constexpr std::int32_t kErrDiskFull = 61;
constexpr std::int32_t kErrPathFileAccess = 75;
// The runtime's "Bad file name or number": the target is no file (a folder, FIFO or device).
constexpr std::int32_t kErrBadFileName = 52;

// The most a profile may hold. No profile of real settings comes near it: a larger file is
// something else, and opening it is refused. A save refuses to write a larger one, so that
// every profile saved can be opened again.
constexpr std::size_t kMaxProfileSize = 1024 * 1024;
constexpr const char* kMaxProfileSizeText = "1 MiB (1048576 bytes)";

const char* Flag(bool value) {
    return value ? "1" : "0";
}

std::string ReadValue(const std::string& file, const char* section, const char* key,
                      const char* defaultValue) {
    return platform::profile::ReadValue(file, section, key, defaultValue);
}

void WriteValue(const std::string& file, const char* section, const char* key,
                const std::string& value) {
    if (!platform::profile::WriteValue(file, section, key, value.c_str()))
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

// Why `host` is no profile that can be read, or empty when it may be one. A missing file
// is a profile of defaults.
std::string WhyNotAProfile(const fs::path& host) {
    if (host.empty())
        return "the path names no file of this machine";
    // Read without waiting: a FIFO put in the profile's place is refused, not waited on.
    winsys::FileRefusal refusal = winsys::FileRefusal::None;
    const std::optional<std::string> read =
        winsys::ReadRegularFile(host.string(), kMaxProfileSize, &refusal);
    switch (refusal) {
        case winsys::FileRefusal::None:
            break;
        case winsys::FileRefusal::Missing:
            return {};
        case winsys::FileRefusal::Folder:
        case winsys::FileRefusal::NotAFile:
            return "not a file";
        case winsys::FileRefusal::TooLarge:
            return std::string("larger than ") + kMaxProfileSizeText +
                   ", the most a profile may hold";
        case winsys::FileRefusal::Unreadable:
            return "cannot be read";
    }
    const std::string& content = *read;
    if (content.find('\0') != std::string::npos)
        return "not text";
    // A profile is ANSI text. Read as such, a UTF-8 file's byte order mark would hide its
    // first section from every read, so that, say, its [Enabled Sections] went unseen and
    // parts it switches off were applied.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0)
        return "UTF-8 text with a byte order mark, not ANSI text";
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

// What a failed load puts back: the document's own values, a copy of every part, and what
// the add-ins wrote of themselves, all in memory.
class clsWdoConfig::Snapshot {
public:
    Fields fields;
    std::unique_ptr<platform::PartState> net;
    std::unique_ptr<platform::PartState> ie;
    std::unique_ptr<platform::PartState> nn;
    std::unique_ptr<platform::PartState> opera;
    platform::profile::MemoryProfile addIns;
};

// --- Saving -----------------------------------------------------------------------------

int clsWdoConfig::SaveConfigurationFile(const std::string& file, const AddInCollection& addIns) {
    LogMessage("clsWdoConfig - SaveConfigurationFile", LOG_DEBUG);
    ConfFile(file);

    const fs::path target = winsys::ResolvePath(mFields.confFile);
    try {
        if (!platform::modUtilities::IsNameForNewFile(mFields.confFile))
            throw platform::RaisedError(kErrBadFileName, "Bad file name or number", kSaveSource);
        if (target.empty())
            throw platform::RaisedError(kErrPathFileAccess, "Path/File access error", kSaveSource);
        const winsys::DWORD attributes = winsys::GetFileAttributesA(mFields.confFile.c_str());
        if (attributes != winsys::INVALID_FILE_ATTRIBUTES &&
            (attributes & winsys::FILE_ATTRIBUTE_READONLY) != 0)
            throw platform::RaisedError(kErrPathFileAccess, "Path/File access error", kSaveSource);

        // The parts and the add-ins write their sections into memory; the file is replaced
        // in one step once the whole profile is there, so the previous one stays whole
        // until then.
        platform::profile::MemoryProfile content;
        {
            const auto redirect = content.RedirectFrom(mFields.confFile);
            WriteSections(mFields.confFile, addIns);
        }
        const std::string text = Header() + content.Text();
        if (text.size() > kMaxProfileSize)
            throw platform::RaisedError(kErrOverflow,
                                        "The profile would be " + std::to_string(text.size()) +
                                            " bytes long; a profile may hold at most " +
                                            kMaxProfileSizeText +
                                            ". It was not saved: shorten its longest values.",
                                        kSaveSource);
        switch (winsys::ReplaceFile(target, text)) {
            case winsys::ReplaceError::None:
                break;
            case winsys::ReplaceError::NotAFile:
                throw platform::RaisedError(
                    kErrBadFileName,
                    "'" + mFields.confFile + "' is no file; a profile is saved only into a file.",
                    kSaveSource);
            case winsys::ReplaceError::DiskFull:
                throw platform::RaisedError(kErrDiskFull, "Disk full", kSaveSource);
            default:
                throw platform::RaisedError(kErrPathFileAccess, "Path/File access error",
                                            kSaveSource);
        }
    } catch (const std::exception& error) {
        const auto* raised = dynamic_cast<const platform::RaisedError*>(&error);
        if (raised != nullptr && raised->Number() == kErrPathFileAccess) {
            platform::MsgBox(platform::modLocalization::GetMessageText(35, mFields.confFile) +
                                 "\r\n\r\n" + platform::modLocalization::GetMessageText(36),
                             platform::vbExclamation, "Wendaro");
        } else if (raised != nullptr && raised->Number() == kErrDiskFull) {
            // Not the read-only advice: the file is fine, the disk has no room for the new one.
            platform::modLogging::LogError(kSaveSource, kErrDiskFull, raised->Description());
            platform::MsgBox(platform::modLocalization::GetMessageText(35, mFields.confFile) +
                                 "\r\n\r\n" + raised->Description(),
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

// The sections in the file's order.
void clsWdoConfig::WriteSections(const std::string& file, const AddInCollection& addIns) const {
    WriteValue(file, kEnabledSections, "General", Flag(mFields.applyGeneral));
    WriteValue(file, kEnabledSections, "Internet Explorer", Flag(mFields.applyIE));
    WriteValue(file, kEnabledSections, "Netscape Navigator", Flag(mFields.applyNN));
    WriteValue(file, kEnabledSections, "Opera", Flag(mFields.applyOpera));
    SaveAdvancedSettings(file);
    if (mFields.applyGeneral)
        ThrowIfFailed(mobjNetConfig->SaveConfigurationFile(file));
    if (mblnIEInstalled && mFields.applyIE)
        ThrowIfFailed(mobjIE->SaveConfigurationFile(file));
    if (mblnNNInstalled && mFields.applyNN)
        ThrowIfFailed(mobjNN->SaveConfigurationFile(file));
    if (mblnOperaInstalled && mFields.applyOpera)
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
    TakeSnapshot(before, file, addIns);
    mFields.confFile = file;
    // The document's own values of one look at the file; each part reads its sections
    // with a look of its own.
    std::optional<winsys::IniReadScope> scope(std::in_place);
    mFields.applyGeneral = ReadValue(mFields.confFile, kEnabledSections, "General", "1") == "1";
    mFields.applyIE =
        ReadValue(mFields.confFile, kEnabledSections, "Internet Explorer", "1") == "1";
    mFields.applyNN =
        ReadValue(mFields.confFile, kEnabledSections, "Netscape Navigator", "1") == "1";
    mFields.applyOpera = ReadValue(mFields.confFile, kEnabledSections, "Opera", "1") == "1";
    LoadAdvancedSettings();
    scope.reset();
    if (!LoadParts(mFields.confFile, addIns)) {
        RestoreSnapshot(before, file, addIns);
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

void clsWdoConfig::TakeSnapshot(Snapshot& snapshot, const std::string& file,
                                const AddInCollection& addIns) const {
    snapshot.fields = mFields;
    snapshot.net = mobjNetConfig->KeepState();
    if (mobjIE)
        snapshot.ie = mobjIE->KeepState();
    if (mobjNN)
        snapshot.nn = mobjNN->KeepState();
    if (mobjOpera)
        snapshot.opera = mobjOpera->KeepState();
    // An add-in's values are its own: it writes them as into a profile, here one in memory
    // under the name of the file about to be loaded.
    const auto redirect = snapshot.addIns.RedirectFrom(file);
    for (const auto& addIn : addIns) {
        try {
            addIn->SaveSettings(file);
        } catch (const std::exception& error) {
            // That add-in cannot be put back; the failed load still reports itself, and the
            // log tells what could not be kept.
            platform::modLogging::LogError("clsWdoConfig:TakeSnapshot", 0, error.what());
        }
    }
}

void clsWdoConfig::RestoreSnapshot(Snapshot& snapshot, const std::string& file,
                                   const AddInCollection& addIns) {
    mobjNetConfig->RestoreState(*snapshot.net);
    if (mobjIE)
        mobjIE->RestoreState(*snapshot.ie);
    if (mobjNN)
        mobjNN->RestoreState(*snapshot.nn);
    if (mobjOpera)
        mobjOpera->RestoreState(*snapshot.opera);
    const auto redirect = snapshot.addIns.RedirectFrom(file);
    for (const auto& addIn : addIns) {
        try {
            addIn->LoadSettings(file);
        } catch (const std::exception& error) {
            platform::modLogging::LogError("clsWdoConfig:RestoreSnapshot", 0, error.what());
        }
    }
    mFields = snapshot.fields;
}

}  // namespace app
