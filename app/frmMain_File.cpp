// Opening and saving profiles: the File menu's Open, recent files, Save, Save As and Exit.

#include <exception>
#include <string>

#include "app/CaughtError.h"
#include "app/IAddIn.h"
#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/clsMRUList.h"
#include "platform/modAPI.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/FileDialogs.h"
#include "ui/FormSupport.h"
#include "winsys/FileSystem.h"
#include "winsys/RecentDocs.h"

namespace app {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;
namespace loc = platform::modLocalization;

namespace {

constexpr const char* kProfileFilter = "Wendaro Files (*.wdo)|*.wdo|All Files (*.*)|*.*";

// The file-name part of a path for the caption; a host path ends its folders with "/".
std::string FilePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's full name, as the machine finds it: a drive makes a path absolute whatever its
// separators ("C:/Profiles/x.wdo"), a relative one ("x.wdo", "C:x.wdo", "Profiles\\x.wdo")
// is taken from the current folder, and the blank before a following switch, which Windows
// drops from a name, goes. The recent list and the caption then name the file that was
// opened or written, once, however it was spelt. A host path (beginning with "/") is whole.
std::string CompletePath(const std::string& path) {
    return winsys::FullPathName(path);
}

}  // namespace

clsWdoConfig& frmMain::Document() const {
    if (!mobjConfig)
        throw platform::RaisedError(91, "Object variable or With block variable not set",
                                    "frmMain");
    return *mobjConfig;
}

netconfig::INetConfig& frmMain::NetPart() const {
    if (!mobjNetConfig)
        throw platform::RaisedError(91, "Object variable or With block variable not set",
                                    "frmMain");
    return *mobjNetConfig;
}

std::string frmMain::FileDialogFolder() const {
    // Named as a folder: the dialog shows the folder, or the one above it where the user has
    // none, and never offers its name as the file.
    if (mobjConfig && !mobjConfig->ConfFile().empty()) {
        const std::string& profile = mobjConfig->ConfFile();
        const std::size_t slash = profile.find_last_of("\\/");
        if (slash != std::string::npos)
            return profile.substr(0, slash + 1);
    }
    std::string folder = platform::modAPI::GetSpecialFolderPath(5);
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

std::string frmMain::ProfileDialogStart() const {
    if (mobjConfig && !mobjConfig->ConfFile().empty())
        return mobjConfig->ConfFile();
    return FileDialogFolder();
}

void frmMain::OpenFile() {
    LogMessage("frmMain - OpenFile", LOG_DEBUG);
    try {
        const std::string path = platform::modUtilities::TrimNull(
            ui::ShowOpenFileDialog(this, kProfileFilter, "Open", ProfileDialogStart()));
        if (!path.empty())
            (void)OpenConfigurationFile(path);
    } catch (const std::exception& error) {
        LogCaught("frmMain:OpenFile", error);
    }
}

void frmMain::OpenMRUFile(int position) {
    LogMessage("frmMain - OpenMRUFile", LOG_DEBUG);
    try {
        const auto& files = mobjMRU->FileList();
        if (position < 1 || position > static_cast<int>(files.size()))
            throw platform::RaisedError(platform::kErrSubscriptOutOfRange, "Subscript out of range",
                                        "frmMain:OpenMRUFile");
        const std::string path = files[static_cast<std::size_t>(position - 1)];
        (void)OpenConfigurationFile(path);
    } catch (const std::exception& error) {
        LogCaught("frmMain:OpenMRUFile", error);
    }
}

bool frmMain::OpenConfigurationFile(std::string path) {
    LogMessage("frmMain - OpenConfigurationFile = " + path, LOG_DEBUG);
    ui::HourglassGuard hourglass;
    bool opened = false;
    try {
        // A recent item stored before paths were completed names the file as given.
        const std::string given = path;
        path = CompletePath(path);
        const auto forgetGiven = [&] {
            if (given != path)
                mobjMRU->RemoveRecentFile(given);
        };
        if (!platform::modUtilities::FileNamedExists(path)) {
            mobjMRU->RemoveRecentFile(path);
            forgetGiven();
            InitializeMenu();
            platform::MsgBox(loc::GetMessageText(12, path) + "\r\n\r\n" + loc::GetMessageText(13),
                             platform::vbInformation);
            RecordCommandFailure("The file '" + path + "' could not be opened.");
            return false;
        }
        if (Document().LoadConfigurationFile(path, mcolAddIns) == clsWdoConfig::kLoadInvalid) {
            mobjMRU->RemoveRecentFile(path);
            forgetGiven();
            InitializeMenu();
            platform::MsgBox(loc::GetMessageText(14), platform::vbCritical);
            RecordCommandFailure("The file '" + path + "' is not a valid profile.");
            return false;
        }
        setWindowTitle(ui::ToQString(FilePart(path) + " - Wendaro"));
        mblnRefreshing = false;
        mblnLoading = true;
        UpdateStatusBar(kStatusSaved);

        InitializeNICControls();
        InitializeMiscControls();
        if (Document().IEInstalled())
            InitializeIEControls();
        if (Document().NNInstalled())
            InitializeNetscapeControls();
        if (Document().OperaInstalled())
            InitializeOperaControls();

        forgetGiven();
        mobjMRU->SetRecentFile(path);
        InitializeMenu();

        const bool writable = !Document().ReadOnly();
        mnuFile(1)->setEnabled(writable);
        mnuFile(2)->setEnabled(writable);
        ToolButton(QStringLiteral("tlbSave"))->setEnabled(writable);
        if (!writable)
            setWindowTitle(windowTitle() + QStringLiteral(" - [Read Only]"));

        ShowSectionFlags();
        EnableNextTab();
        mblnLoading = false;
        mblnAutoReset = Document().AutoReboot();
        opened = true;

        if (Document().AutoApply())
            ApplyCurrentConfiguration();
        if (IsUnloaded())
            return opened;

        for (const auto& addIn : mcolAddIns)
            if (addIn->Restart())
                UpdateStatusBar(kStatusRestart);

        winsys::SHAddToRecentDocs(winsys::SHARD_PATHA, path.c_str());
    } catch (const std::exception& error) {
        mblnLoading = false;
        LogCaught("frmMain:OpenConfigurationFile", error);
        platform::MsgBox(loc::GetMessageText(15, path), platform::vbExclamation);
        RecordCommandFailure("Error opening file '" + path + "'.");
        return false;
    }
    return opened;
}

// Steps 11 and 12 of an open: the toolbar buttons and tabs follow the profile's sections;
// a browser that is not installed keeps its locked button and tab. The View menu's check
// marks follow as well, so that menu, toolbar and tabs stay in step.
void frmMain::ShowSectionFlags() {
    struct Section {
        const char* button;
        int tab;
        int viewItem;
        bool installed;
        bool enabled;
    };
    const Section sections[] = {
        {"tlbEnableGeneral", 0, 2, true, Document().ApplyGeneral()},
        {"tlbEnableIE", 1, 3, Document().IEInstalled(), Document().ApplyIE()},
        {"tlbEnableNetscape", 2, 4, Document().NNInstalled(), Document().ApplyNN()},
        {"tlbEnableOpera", 3, 5, Document().OperaInstalled(), Document().ApplyOpera()},
    };
    for (const Section& section : sections)
        if (section.installed)
            ToolButton(QString::fromLatin1(section.button))->setChecked(section.enabled);
    for (const Section& section : sections)
        if (section.installed)
            SSTab()->setTabEnabled(section.tab, section.enabled);
    for (const Section& section : sections)
        if (section.installed)
            mnuView(section.viewItem)->setChecked(section.enabled);
}

frmMain::SaveOutcome frmMain::SaveFile() {
    LogMessage("frmMain - SaveFile", LOG_DEBUG);
    try {
        if (Document().ConfFile().empty())
            return SaveFileAs();
        return SaveConfigurationFile(Document().ConfFile()) ? SaveOutcome::Saved
                                                            : SaveOutcome::Failed;
    } catch (const std::exception& error) {
        LogCaught("frmMain:SaveFile", error);
        return SaveOutcome::Failed;
    }
}

frmMain::SaveOutcome frmMain::SaveFileAs() {
    LogMessage("frmMain - SaveFileAs", LOG_DEBUG);
    try {
        const std::string path = platform::modUtilities::TrimNull(
            ui::ShowSaveFileDialog(this, kProfileFilter, "Save As", ProfileDialogStart(), "wdo"));
        if (path.empty())
            return SaveOutcome::Cancelled;
        return SaveConfigurationFile(path) ? SaveOutcome::Saved : SaveOutcome::Failed;
    } catch (const std::exception& error) {
        LogCaught("frmMain:SaveFileAs", error);
        return SaveOutcome::Failed;
    }
}

bool frmMain::SaveConfigurationFile(std::string path) {
    LogMessage("frmMain - SaveConfigurationFile", LOG_DEBUG);
    ui::HourglassGuard hourglass;
    try {
        // An address value that is no address is not written into a profile.
        if (!CheckNetworkAddresses()) {
            RecordCommandFailure("The profile was not saved: an address is invalid.");
            return false;
        }
        // A name of blanks alone names no file: it stays as given, for the save to refuse.
        if (path.find_first_not_of(' ') != std::string::npos)
            path = CompletePath(path);
        if (Document().SaveConfigurationFile(path, mcolAddIns) == clsWdoConfig::kSaveDone) {
            setWindowTitle(ui::ToQString(FilePart(path) + " - Wendaro"));
            UpdateStatusBar(kStatusSaved);
            mobjMRU->SetRecentFile(path);
            InitializeMenu();
            winsys::SHAddToRecentDocs(winsys::SHARD_PATHA, path.c_str());
            return true;
        }
        platform::MsgBox(loc::GetMessageText(19), platform::vbExclamation);
    } catch (const std::exception& error) {
        LogCaught("frmMain:SaveConfigurationFile", error);
    }
    RecordCommandFailure("The profile could not be saved to '" + path + "'.");
    return false;
}

void frmMain::ExitApplication() {
    LogMessage("frmMain - ExitApplication", LOG_DEBUG);
    close();
}

}  // namespace app
