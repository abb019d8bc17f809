#pragma once
// Wendaro Options: the program-wide options that belong to no profile - the default restart
// action, the start entries of both programs (Run values), the offer at shutdown, the tray
// program, the automatic reset, the ".wdo" association, the Windows XP look (the manifest
// files), the listing of disabled adapters and the length of the recent-files list.
//
// Each option is read on its own with its default: one that cannot be read keeps its
// default and is reported once (message 26) after all the others were read, so that OK
// never writes defaults over options that were stored fine. OK stores every option;
// Cancel or closing stores nothing. The caller creates it afresh for each use.

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace app {

class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

    bool Cancelled() const { return mblnCancelled; }
    // Stores every option from the controls (OK runs it).
    void SaveOptions();

private:
    void Form_Load();
    void LocalizeForm();
    void LoadOptions();
    void SetWindowsXPLookAndFeel(bool on);
    void chkOption_Click(int index);
    void cmdButton_Click(int index);
    void txtMaxRecent_Change();
    int SelectedRestartMode() const;

    bool mblnCancelled = true;
    std::vector<QGroupBox*> fraFrame_;
    std::vector<QRadioButton*> optOption_;
    std::vector<QCheckBox*> chkOption_;
    std::vector<QPushButton*> cmdButton_;
    QButtonGroup* restartGroup_ = nullptr;
    QLabel* lblLabel_ = nullptr;
    QLineEdit* txtMaxRecent_ = nullptr;
};

}  // namespace app
