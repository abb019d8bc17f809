#pragma once
// The Add-In Manager: lists the add-ins installed for the running system with a check box
// each (checked = active), shows the selected one's file and version, and offers its about
// box. OK writes the check marks (Add-Ins\<name>\Active); Cancel or closing writes nothing.
// The caller creates it afresh for each use and reads Cancelled after it was shown.

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

namespace app {

class frmAddIns : public QDialog {
    Q_OBJECT
public:
    explicit frmAddIns(QWidget* parent = nullptr);

    bool Cancelled() const { return mblnCancelled; }

private:
    void Form_Load();
    void LocalizeForm();
    void lstAddIns_Click();
    void cmdButton_Click(int index);
    void SaveAddIns();
    void ShowAbout();

    bool mblnCancelled = true;
    std::vector<QGroupBox*> fraFrame_;
    std::vector<QPushButton*> cmdButton_;
    QListWidget* lstAddIns_ = nullptr;
    QLineEdit* txtFile_ = nullptr;
    QLineEdit* txtVersion_ = nullptr;
};

}  // namespace app
