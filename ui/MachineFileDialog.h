#pragma once
// The open and save dialogs over the machine's files. They show the machine's drive C: (the
// folder behind it) and take host paths too; a chosen file under drive C: comes back as a
// Windows path ("C:\Profiles\office.wdo"), any other as the host path.
//
// The filter is given as Windows gives it: descriptions and patterns separated by "|",
// several patterns of one entry by ";" ("Wendaro Files (*.wdo)|*.wdo|All Files (*.*)|*.*").
// A path longer than 254 characters does not fit the file buffer: the dialog then returns
// the empty text, as on Cancel.
//
// The questions of the save dialog (replace an existing file, create a new one) go through
// platform::MsgBox; the dialogs themselves through RunDialog, so a test drives them and a
// run without a display takes Cancel.

#include <QFileDialog>
#include <QStringList>
#include <string>

namespace ui {

class MachineFileDialog : public QFileDialog {
    Q_OBJECT

public:
    enum class Kind { Open, Save };
    MachineFileDialog(QWidget* owner, Kind kind, const std::string& filter,
                      const std::string& title, const std::string& initialFolder,
                      const std::string& defaultExtension = {});

    // The chosen file as the caller receives it: a Windows path under drive C:, else the
    // host path; empty when nothing (or a path too long) was chosen.
    std::string ChosenPath() const;

    // The filter as the dialog's name filters: "Description (patterns)" per entry.
    static QStringList NameFilters(const std::string& filter);
    // A host path as the caller sees it (Windows path under drive C:).
    static std::string CallerPath(const QString& hostPath);

public slots:
    void accept() override;

private:
    Kind mKind;
    std::string mstrTitle;
};

// The open dialog: only an existing file can be chosen. Empty on Cancel.
std::string ShowOpenFileDialog(QWidget* owner, const std::string& filter, const std::string& title,
                               const std::string& initialFolder);
// The save dialog with its default extension; asks before replacing an existing file and
// before creating a new one. Empty on Cancel.
std::string ShowSaveFileDialog(QWidget* owner, const std::string& filter, const std::string& title,
                               const std::string& initialFolder,
                               const std::string& defaultExtension);

}  // namespace ui
