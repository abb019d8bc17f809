#pragma once
// The About box of both programs: title, version and two web links. The main program
// shows it modally through RunDialog with its main window as owner; the tray program shows
// it without owner and not modal (ShowModeless), one window at a time.
//
// The title label is the running program's application title (winsys::AppTitle), so the
// tray program, which sets its title to "WdoSysTray", gets its own name there. A click on
// a link opens it through the machine's shell call, which the machine journals; a link that
// cannot be opened fails silently.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <string>

namespace ui {

// Root pages of the product's and the maker's web sites (the update check's home page is
// the product's).
inline constexpr const char* kProductSiteAddress = "http://www.wendaro.com/";
inline constexpr const char* kMakerSiteAddress = "http://www.wendaro-software.com/";

class frmAbout : public QDialog {
    Q_OBJECT

public:
    // Loads the window: captions in the user's language, version, title and links.
    explicit frmAbout(QWidget* owner = nullptr);

    // The tray program's way: a window without owner, not modal, deleted when closed; a
    // second request while it is open brings the same window forward.
    static frmAbout* ShowModeless();

    // "Version 4.1.1" and so on: the running program's version as the box shows it.
    static std::string VersionText();

    QLabel* lblLabel(int index) const { return mLabels.at(static_cast<std::size_t>(index)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void LocalizeForm();
    void cmdButton_Click(int index);
    void lblLabel_Click(int index);

    std::array<QLabel*, 8> mLabels{};
    QPushButton* mOK = nullptr;
};

}  // namespace ui
