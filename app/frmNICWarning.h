#pragma once
// The warning shown once when the adapter is changed while a profile is shown: changing it
// re-reads that adapter's addresses from the system. Shown without waiting (not modal). OK
// stores Options\NICWarning ("1" when "Do not show this warning again" is ticked, else
// "0"); closing the window otherwise stores nothing.

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

namespace app {

class frmNICWarning : public QDialog {
    Q_OBJECT
public:
    explicit frmNICWarning(QWidget* owner = nullptr);

private:
    void LocalizeForm();
    void cmdButton_Click();

    QCheckBox* chkOption_;
    QPushButton* cmdButton_;
};

}  // namespace app
