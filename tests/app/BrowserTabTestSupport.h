#pragma once
// Helpers of the browser tabs' tests: their controls by index, the user's actions on them,
// and a profile opened and applied the way the window's commands do it.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"

namespace browser_tabs {

QLineEdit* Field(app::frmMain& window, int index);
QCheckBox* Check(app::frmMain& window, int index);
QRadioButton* Option(app::frmMain& window, int index);
QComboBox* List(app::frmMain& window, int index);

// Whether a text box is editable and shows the colour of an editable box.
bool LooksEditable(QLineEdit* field);

// Shows the window with the tab in front, as a person sees it.
void ShowTab(app::frmMain& window, int tab);
// A person's edits; each fails the test when the control cannot be used.
void TypeInto(app::frmMain& window, int index, const QString& text);
void ClickCheck(app::frmMain& window, int index);
void ClickOption(app::frmMain& window, int index);
void Choose(app::frmMain& window, int list, const QString& entry);

// The entries of a list, in order.
QStringList Entries(QComboBox* list);

// Saves the document as a profile file in the machine's folder; the file's path.
std::string SaveProfile(app_testing::MainWindowHarness& harness, const std::string& name);
// Changes one value of a profile file.
void SetProfileValue(const std::string& path, const char* section, const char* key,
                     const std::string& value);
// Opens a profile as the open command does: the document loads the file, then the browser
// tabs are refilled while the window is loading.
void OpenProfile(app::frmMain& window, const std::string& path);
// Applies the document as the apply command does.
void Apply(app::frmMain& window);

// The lines of a file, without their line ends.
std::vector<std::string> Lines(const std::filesystem::path& file);
// `lines` with the line that starts with `start` replaced by `line` (appended when none
// does).
std::vector<std::string> Replaced(std::vector<std::string> lines, const std::string& start,
                                  const std::string& line);

using testing_support::ImportReg;

}  // namespace browser_tabs
