#pragma once
// The open and save dialogs of the programs. They show the machine's drive C: and accept
// host paths too; a file chosen on the machine's drive comes back as its machine path
// ("C:\Profiles\office.wdo"), any other as its host path. Shown through RunDialog, so a
// test drives them and a run without a display cancels them.
//
// Filters are written as the Windows dialogs take them: names and patterns separated by
// "|" ("Wendaro Files (*.wdo)|*.wdo|All Files (*.*)|*.*"). A path longer than 254
// characters cannot be chosen (the dialog gives the empty text, as for Cancel).

#include <QFileDialog>
#include <QWidget>
#include <string>

namespace ui {

// The chosen file, or empty when cancelled. `initialFolder` may name a folder or a file
// (whose folder is shown, with the file selected; a file not made yet is selected in its
// folder). A name that ends with a backslash is a folder: where it does not exist, the
// nearest folder above it that does is shown, with no name selected. Empty: the dialog's own
// choice.
std::string ShowOpenFileDialog(QWidget* owner, const std::string& filter, const std::string& title,
                               const std::string& initialFolder);

// As the open dialog, for saving: `defaultExtension` is appended to a name without one;
// before returning, it asks (Yes/No through the message box service) whether to replace an
// existing file or to create a new one, and a No shows the dialog again; only Cancel gives
// the empty text.
std::string ShowSaveFileDialog(QWidget* owner, const std::string& filter, const std::string& title,
                               const std::string& initialFolder,
                               const std::string& defaultExtension);

// The machine path of a host path on the machine's drive C:, else the host path itself.
std::string MachinePathOf(const std::string& hostPath);

}  // namespace ui
