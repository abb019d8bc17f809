#pragma once
// The Quick Apply dialog: the recent profiles by name; each of the three buttons has the
// main program apply the chosen one without showing its window (then restart or shut down
// when the profile leaves a restart pending) and closes the dialog. Kept above all other
// windows, not in the taskbar; no Cancel button: closing the window applies nothing.
//
// Each entry keeps the path it was listed with, so a button applies the profile the user
// sees even when the main program has changed the recent list meanwhile; a profile that
// has vanished since is reported (message 12) and nothing starts.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

namespace tray {

class frmQuickApply : public QDialog {
    Q_OBJECT

public:
    explicit frmQuickApply(QWidget* owner = nullptr);

    // The main program's path as found when the dialog loaded.
    const std::string& MainPath() const { return mainPath_; }

    // The path of the selected entry; "" when nothing is selected.
    std::string GetSelectedFile() const;

protected:
    bool event(QEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void LoadProfiles();
    void cboProfiles_Click();
    void cmdButton_Click(int index);

    std::string mainPath_;
    std::vector<std::string> paths_;  // the path behind each entry, by position
    QComboBox* cboProfiles_ = nullptr;
    QPushButton* cmdButton_[3] = {};
};

}  // namespace tray
