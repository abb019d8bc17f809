#pragma once
// The language dialog "Language Options": the built-in English and every language file of
// the program folder that names its language, with the chosen file's name, author and web
// address. OK stores the choice as UserInfo\Language, which every later lookup of a
// caption or message reads; Cancel, the close box and a run without a display store
// nothing.
//
// Controls: lstLanguage, lblLabel(0..6) (4 to 6: file name, author, web address),
// cmdButton(0) OK, cmdButton(1) Cancel, cmdButton(2) Help.

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ui {

class frmLanguage : public QDialog {
    Q_OBJECT

public:
    // Runs the load step: localizes the captions and fills the list.
    explicit frmLanguage(QWidget* parent = nullptr);

    // True unless the dialog was closed with OK.
    bool Cancelled() const { return mblnCancelled; }

    QListWidget* lstLanguage() const { return mlstLanguage; }
    QLabel* lblLabel(int index) const { return mlblLabel[static_cast<std::size_t>(index)]; }
    QPushButton* cmdButton(int index) const { return mcmdButton[static_cast<std::size_t>(index)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LocalizeForm();
    void FillLanguageList();
    void lstLanguage_Click();
    QListWidgetItem* ChosenRow() const;
    void cmdButton_Click(int index);
    void lblLabel6_Click();

    struct Entry {
        std::string baseName;
        std::string author;
        std::string webAddress;
    };

    QListWidget* mlstLanguage = nullptr;
    std::vector<QLabel*> mlblLabel;
    std::vector<QPushButton*> mcmdButton;
    std::vector<Entry> mEntries;
    std::string mstrStoredLanguage;
    bool mblnLoading = false;
    bool mblnCancelled = true;
    bool mblnLinkActive = false;
};

}  // namespace ui
