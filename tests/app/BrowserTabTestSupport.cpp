/*
 * Helpers that find the main window's controls by their array names, such as txtField(26), act on
 * them through gui_testing, and drive the window's configuration object with its add-in
 * collection. SaveProfile, SetProfileValue and OpenProfile are meant to be used in that order: the
 * document is saved, one value in the file is changed, and the file is read back. OpenProfile
 * loads the file first and then refills only the tabs of the browsers the configuration reports as
 * installed. Lines and Replaced work on the text of a file.
 */
#include "tests/app/BrowserTabTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "app/clsWdoConfig.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/FormSupport.h"
#include "winsys/Ini.h"

namespace browser_tabs {

using gui_testing::Find;

QLineEdit* Field(app::frmMain& window, int index) {
    return Find<QLineEdit>(&window, ui::ArrayName(QStringLiteral("txtField"), index));
}

QCheckBox* Check(app::frmMain& window, int index) {
    return Find<QCheckBox>(&window, ui::ArrayName(QStringLiteral("chkOption"), index));
}

QRadioButton* Option(app::frmMain& window, int index) {
    return Find<QRadioButton>(&window, ui::ArrayName(QStringLiteral("optOption"), index));
}

QComboBox* List(app::frmMain& window, int index) {
    return Find<QComboBox>(&window, ui::ArrayName(QStringLiteral("cboList"), index));
}

// The result is the enabled state. The two colour checks are non-fatal EXPECTs, so a mismatch is
// recorded but the function still returns.
bool LooksEditable(QLineEdit* field) {
    // The background as the box is painted, read inside its right edge, where no text
    // stands.
    const QImage shown = field->grab().toImage();
    // The sample point is four pixels inside the right edge, at half height. For a box 100 pixels
    // wide and 20 high, that is pixel (96, 10).
    const QColor base = shown.pixelColor(shown.width() - 4, shown.height() / 2);
    const QColor window = QApplication::palette(field).color(QPalette::Active, QPalette::Base);
    const QColor button = QApplication::palette(field).color(QPalette::Active, QPalette::Button);
    EXPECT_TRUE(base == window || base == button)
        << field->objectName().toStdString() << " shows " << base.name().toStdString();
    EXPECT_EQ(field->isEnabled(), base == window)
        << field->objectName().toStdString() << ": colour does not follow the enabled state";
    return field->isEnabled();
}

void ShowTab(app::frmMain& window, int tab) {
    window.show();
    window.SSTab()->setCurrentIndex(tab);
    // Pending events are handled here, so the tab change is painted before a caller grabs or reads
    // the page.
    QApplication::processEvents();
}

void TypeInto(app::frmMain& window, int index, const QString& text) {
    gui_testing::Type(&window, ui::ArrayName(QStringLiteral("txtField"), index), text);
}

void ClickCheck(app::frmMain& window, int index) {
    gui_testing::Click(&window, ui::ArrayName(QStringLiteral("chkOption"), index));
}

void ClickOption(app::frmMain& window, int index) {
    gui_testing::Click(&window, ui::ArrayName(QStringLiteral("optOption"), index));
}

// A failed ASSERT returns only from this helper, and the list is then left unchanged. The match is
// exact and case-sensitive, so "lpt2:" does not find "LPT2:". findText gives -1 for an entry that
// is not listed.
void Choose(app::frmMain& window, int list, const QString& entry) {
    QComboBox* box = List(window, list);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(gui_testing::IsUsable(box)) << "list " << list << " cannot be used";
    const int position = box->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(position, 0) << entry.toStdString() << " is not listed";
    // What choosing an entry from the open list does.
    box->setCurrentIndex(position);
}

QStringList Entries(QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

std::string SaveProfile(app_testing::MainWindowHarness& harness, const std::string& name) {
    const std::string path = harness.HostFile(name);
    app::frmMain& window = harness.Window();
    // This is a non-fatal EXPECT, so the path is returned even when the save fails.
    EXPECT_EQ(window.mobjConfig->SaveConfigurationFile(path, window.mcolAddIns),
              app::clsWdoConfig::kSaveDone);
    return path;
}

void SetProfileValue(const std::string& path, const char* section, const char* key,
                     const std::string& value) {
    // A failed write ends only this helper. The test goes on unless it checks HasFatalFailure.
    ASSERT_TRUE(winsys::ini::Write(path, section, key, value.c_str()));
}

void OpenProfile(app::frmMain& window, const std::string& path) {
    // Loading stays set from the load through all three refills, and is cleared only after the
    // last refill.
    window.mblnRefreshing = false;
    window.mblnLoading = true;
    window.UpdateStatusBar(app::frmMain::kStatusSaved);
    ASSERT_EQ(window.mobjConfig->LoadConfigurationFile(path, window.mcolAddIns),
              app::clsWdoConfig::kLoadComplete);
    if (window.mobjConfig->IEInstalled())
        window.InitializeIEControls();
    if (window.mobjConfig->NNInstalled())
        window.InitializeNetscapeControls();
    if (window.mobjConfig->OperaInstalled())
        window.InitializeOperaControls();
    window.mblnLoading = false;
}

void Apply(app::frmMain& window) {
    window.mobjConfig->ApplyConfiguration(window.mcolAddIns);
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // Binary mode keeps a CR before each LF. The CR is removed below, so files with CRLF and LF
    // line ends give the same lines. A last line without a line end is still returned, and a file
    // that cannot be opened gives no lines.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Replaced(std::vector<std::string> lines, const std::string& start,
                                  const std::string& line) {
    for (std::string& existing : lines) {
        // rfind(start, 0) == 0 tests for a prefix, and only the first matching line is replaced.
        // For {"A=1", "B=2"}, start "B=" and line "B=3", the result is {"A=1", "B=3"}; with start
        // "C=", "C=3" is appended. An empty start matches the first line.
        if (existing.rfind(start, 0) == 0) {
            existing = line;
            return lines;
        }
    }
    lines.push_back(line);
    return lines;
}

}  // namespace browser_tabs
