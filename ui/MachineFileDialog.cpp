/*
 * Builds a QFileDialog for opening or saving over the machine's drive C:, and returns the chosen
 * file as the caller expects it. The constructor sets the mode, the filters made by NameFilters
 * from the Windows-style filter text, drive C: in the sidebar, and a start folder. accept() asks
 * its questions through MsgBox and keeps the dialog open by returning early. After the dialog has
 * run, ChosenPath turns the selection into a Windows path through CallerPath and drops paths that
 * are too long. ShowOpenFileDialog and ShowSaveFileDialog build the dialog, run it through
 * RunDialog and return ChosenPath.
 */
#include "ui/MachineFileDialog.h"

#include <QFileInfo>
#include <QUrl>
#include <filesystem>

#include "platform/MessageBox.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "winsys/FileSystem.h"
#include "winsys/Machine.h"

namespace ui {

namespace {

namespace fs = std::filesystem;

// The longest path the caller's 255-character buffer takes.
constexpr int kMaxPath = 254;

// The host folder behind the machine's drive C:. It serves as the sidebar entry, the fallback
// start folder and CallerPath's root, so all three agree.
QString DriveRoot() {
    return QString::fromStdString(winsys::CurrentMachine().DriveRoot('C').string());
}

// The folder to start in: a Windows or host path of an existing folder, else drive C:.
QString StartFolder(const std::string& initialFolder) {
    // An empty folder, one that resolves to an empty path, or one that is not an existing
    // directory falls back to drive C:. The error_code overload keeps a failing check from
    // throwing.
    if (!initialFolder.empty()) {
        const fs::path host = winsys::ResolvePath(initialFolder);
        std::error_code error;
        if (!host.empty() && fs::is_directory(host, error))
            return QString::fromStdString(host.string());
    }
    return DriveRoot();
}

}  // namespace

MachineFileDialog::MachineFileDialog(QWidget* owner, Kind kind, const std::string& filter,
                                     const std::string& title, const std::string& initialFolder,
                                     const std::string& defaultExtension)
    : QFileDialog(owner), mKind(kind), mstrTitle(title) {
    setObjectName(kind == Kind::Open ? QStringLiteral("dlgOpenFile")
                                     : QStringLiteral("dlgSaveFile"));
    setWindowTitle(ToQString(title));
    // The toolkit's own dialog, so that its questions come through MsgBox and a test can
    // drive it; the native one would show the host's files and ask by itself.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // The toolkit's own overwrite prompt is off because accept() asks about replacing, and
    // creating, itself.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setOption(QFileDialog::ReadOnly, false);
    if (kind == Kind::Open) {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
    } else {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // The same suffix is used by accept() to build the name it asks about.
        setDefaultSuffix(ToQString(defaultExtension));
    }
    setNameFilters(NameFilters(filter));
    setSidebarUrls({QUrl::fromLocalFile(DriveRoot())});
    setDirectory(StartFolder(initialFolder));
}

// Example: "Wendaro Files (*.wdo)|*.wdo|All Files (*.*)|*.*" splits into four parts, giving
// "Wendaro Files (*.wdo) (*.wdo)" and "All Files (*.*) (*.*)". A trailing "|" leaves an empty last
// part, which is dropped. A description with no patterns after it is skipped, and an empty filter
// ends with the single "All Files (*)".
QStringList MachineFileDialog::NameFilters(const std::string& filter) {
    QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // "*.txt;*.log" becomes "*.txt *.log"; simplified() trims the ends and collapses repeated
        // spaces.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.simplified());
    }
    if (filters.isEmpty())
        filters << QStringLiteral("All Files (*)");
    return filters;
}

// Both paths are normalised lexically only, with no links resolved. Example: with the root "/m/c",
// "/m/c/Profiles/office.wdo" gives "Profiles/office.wdo" and so "C:\Profiles\office.wdo". An empty
// relative path, or one that starts with "..", lies outside drive C: and comes back as the host
// path.
std::string MachineFileDialog::CallerPath(const QString& hostPath) {
    const fs::path host = fs::path(hostPath.toStdString()).lexically_normal();
    const fs::path root = fs::path(DriveRoot().toStdString()).lexically_normal();
    const fs::path relative = host.lexically_relative(root);
    if (!relative.empty() && *relative.begin() != "..") {
        std::string windows = "C:\\";
        bool first = true;
        for (const auto& part : relative) {
            // A "." part appears when the path is the root itself, which then gives "C:\".
            if (part == ".")
                continue;
            if (!first)
                windows += '\\';
            windows += FromQString(QString::fromStdString(part.string()));
            first = false;
        }
        return windows;
    }
    return FromQString(hostPath);
}

// Meaningful only after the dialog has run, since it reads result(). A 255-character path returns
// empty, just as Cancel does.
std::string MachineFileDialog::ChosenPath() const {
    if (result() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    const std::string path = CallerPath(selectedFiles().front());
    return static_cast<int>(path.size()) <= kMaxPath ? path : std::string();
}

void MachineFileDialog::accept() {
    // The toolkit would ask these questions itself, in a box no test or hidden run can
    // answer.
    if (mKind == Kind::Open && !selectedFiles().isEmpty()) {
        const QString chosen = selectedFiles().front();
        // A name that is neither a file nor a folder keeps the dialog open after the message.
        if (!QFileInfo(chosen).isDir() && !QFileInfo(chosen).isFile()) {
            platform::MsgBox(CallerPath(chosen) +
                                 "\r\nFile not found.\r\nPlease verify the correct file name was "
                                 "given.",
                             platform::vbExclamation, mstrTitle);
            return;
        }
    }
    if (mKind == Kind::Save && !selectedFiles().isEmpty()) {
        QString chosen = selectedFiles().front();
        // The suffix is added only to a name without one: "report" with "wdo" becomes
        // "report.wdo", while "report.txt" stays as it is.
        if (!defaultSuffix().isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += QLatin1Char('.') + defaultSuffix();
        const std::string shown = CallerPath(chosen);
        const bool exists = QFileInfo(chosen).isFile();
        const std::string question =
            exists ? shown + " already exists.\r\nDo you want to replace it?"
                   : shown + " does not exist.\r\nDo you want to create the file?";
        const int icon = exists ? platform::vbExclamation : platform::vbQuestion;
        // A folder skips the question and goes on to the toolkit. For a file, any answer other
        // than Yes keeps the dialog open.
        if (!QFileInfo(chosen).isDir() &&
            platform::MsgBox(question, platform::vbYesNo + icon, mstrTitle) != platform::vbYes)
            return;
    }
    QFileDialog::accept();
}

std::string ShowOpenFileDialog(QWidget* owner, const std::string& filter, const std::string& title,
                               const std::string& initialFolder) {
    MachineFileDialog dialog(owner, MachineFileDialog::Kind::Open, filter, title, initialFolder);
    (void)RunDialog(dialog);
    // RunDialog's result is ignored because ChosenPath checks result() itself.
    return dialog.ChosenPath();
}

std::string ShowSaveFileDialog(QWidget* owner, const std::string& filter, const std::string& title,
                               const std::string& initialFolder,
                               const std::string& defaultExtension) {
    MachineFileDialog dialog(owner, MachineFileDialog::Kind::Save, filter, title, initialFolder,
                             defaultExtension);
    (void)RunDialog(dialog);
    return dialog.ChosenPath();
}

}  // namespace ui
