#include "ui/FileDialogs.h"

#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <system_error>

#include "platform/MessageBox.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "winsys/FileSystem.h"
#include "winsys/Machine.h"
#include "winsys/Text.h"

namespace ui {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPath = 254;

// The toolkit's own dialog would tell of a missing file in a box of its own, which neither
// a test nor the message box service can answer; this one asks through MsgBox.
class CommonFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        // A path longer than the callers' buffer cannot be chosen: the dialog says so and
        // stays, rather than closing as if cancelled (a close that saves would then lose the
        // changes without a word).
        if (!selectedFiles().isEmpty()) {
            const std::string path = MachinePathOf(FromQString(selectedFiles().first()));
            if (path.size() > kMaxPath) {
                platform::MsgBox(path + "\r\nThe path is too long: a file name can have at most " +
                                     std::to_string(kMaxPath) + " characters with its folders.",
                                 platform::vbExclamation, FromQString(windowTitle()));
                return;
            }
        }
        if (acceptMode() == QFileDialog::AcceptOpen && !selectedFiles().isEmpty()) {
            const QFileInfo chosen(selectedFiles().first());
            if (!chosen.isDir() && !chosen.isFile()) {
                platform::MsgBox(MachinePathOf(FromQString(chosen.filePath())) +
                                     "\r\nFile not found.\r\nPlease verify the correct file name "
                                     "was given.",
                                 platform::vbExclamation, FromQString(windowTitle()));
                return;
            }
        }
        QFileDialog::accept();
    }
};

// "Name|*.a|Other|*.*" as the toolkit's name filters "Name (*.a)" ...
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (parts[i].contains(QLatin1Char('('))
                        ? parts[i].left(parts[i].indexOf(QLatin1Char('('))).trimmed()
                        : parts[i]) +
                       QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

void Prepare(QFileDialog& dialog, const std::string& filter, const std::string& title,
             const std::string& initialFolder) {
    dialog.setObjectName(QStringLiteral("dlgCommonDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setWindowTitle(ToQString(title));
    dialog.setNameFilters(NameFilters(filter));
    if (initialFolder.empty())
        return;
    const fs::path host = winsys::ResolvePath(initialFolder);
    std::error_code ec;
    if (host.empty())
        return;
    const bool namesAFolder = initialFolder.back() == '\\' || initialFolder.back() == '/';
    if (fs::is_directory(host, ec)) {
        dialog.setDirectory(QString::fromStdString(host.string()));
        return;
    }
    if (!namesAFolder && !host.filename().empty() &&
        (fs::is_regular_file(host, ec) || fs::is_directory(host.parent_path(), ec))) {
        dialog.setDirectory(QString::fromStdString(host.parent_path().string()));
        dialog.selectFile(QString::fromStdString(host.filename().string()));
        return;
    }
    // A folder that is not there (a user's My Documents that was never made): the nearest one
    // above it, rather than the folder's name offered as the file to save.
    for (fs::path above = host.parent_path(); !above.empty() && above != above.parent_path();
         above = above.parent_path()) {
        if (fs::is_directory(above, ec)) {
            dialog.setDirectory(QString::fromStdString(above.string()));
            return;
        }
    }
}

std::string Chosen(QFileDialog& dialog) {
    if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const std::string path = MachinePathOf(FromQString(dialog.selectedFiles().first()));
    return path.size() > kMaxPath ? std::string() : path;
}

}  // namespace

std::string MachinePathOf(const std::string& hostPath) {
    // Both in the programs' text: the drive's folder is the host's name.
    const fs::path drive =
        fs::path(winsys::AnsiFromHostPath(winsys::CurrentMachine().DriveRoot('C').native()))
            .lexically_normal();
    const fs::path host = fs::path(hostPath).lexically_normal();
    const fs::path relative = host.lexically_relative(drive);
    if (relative.empty() || *relative.begin() == "..")
        return hostPath;
    std::string path = "C:";
    for (const auto& part : relative)
        if (part != ".")
            path += "\\" + part.string();
    return path.size() == 2 ? path + "\\" : path;
}

std::string ShowOpenFileDialog(QWidget* owner, const std::string& filter, const std::string& title,
                               const std::string& initialFolder) {
    CommonFileDialog dialog(owner);
    Prepare(dialog, filter, title, initialFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Chosen(dialog);
}

std::string ShowSaveFileDialog(QWidget* owner, const std::string& filter, const std::string& title,
                               const std::string& initialFolder,
                               const std::string& defaultExtension) {
    std::string start = initialFolder;
    // As the Windows dialog does, No to the question goes back to the dialog, with the name
    // chosen selected; only Cancel there gives nothing.
    for (;;) {
        CommonFileDialog dialog(owner);
        Prepare(dialog, filter, title, start);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(ToQString(defaultExtension));
        const std::string path = Chosen(dialog);
        if (path.empty())
            return {};
        std::error_code ec;
        const bool exists = fs::exists(winsys::ResolvePath(path), ec);
        const std::string question = exists
                                         ? path + " already exists.\r\nDo you want to replace it?"
                                         : path + " does not exist.\r\nDo you want to create it?";
        const int answer = platform::MsgBox(question, platform::vbYesNo + platform::vbExclamation,
                                            FromQString(dialog.windowTitle()));
        if (answer == platform::vbYes)
            return path;
        start = path;
    }
}

}  // namespace ui
