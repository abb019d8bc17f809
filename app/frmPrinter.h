#pragma once
// Advanced Printer Properties: whether applying sets the default printer's port and a
// printer-port capture, the port, and the capture of a local device to a network path.
// Edits the network part it is handed (oNetConfig) only when OK is pressed. Changed is True
// once the enable box, the reconnect box or the path changed (the fill included) and False
// after Cancel.
//
// A stored capture device that the device list lacks is added to the list and kept, so OK
// writes it back unless the user picks another device.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "netconfig/INetConfig.h"
#include "ui/DialogRunner.h"

namespace app {

class frmPrinter : public QDialog, public ui::IHeadlessDefault {
    Q_OBJECT
public:
    explicit frmPrinter(QWidget* parent = nullptr);
    ~frmPrinter() override;

    // Keeps the part (not owned) and fills the controls from it.
    void oNetConfig(netconfig::INetConfig* part);
    bool Changed() const { return mblnChanged; }
    // Without a display: the Cancel button.
    void TakeDefaultAction() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void LocalizeForm();
    void ReadPrinterSettings();
    void WritePrinterSettings();
    void EnableControls(bool ablnEnable);
    void chkOption_Click(int index);
    void cmdButton_Click(int index);

    netconfig::INetConfig* mobjNetConfig = nullptr;
    bool mblnChanged = false;
    std::vector<QGroupBox*> fraFrame_;
    std::vector<QLabel*> lblLabel_;
    std::vector<QCheckBox*> chkOption_;
    std::vector<QComboBox*> cboField_;
    std::vector<QPushButton*> cmdButton_;
    QLineEdit* txtCapturePath_ = nullptr;
};

}  // namespace app
