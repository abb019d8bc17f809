#pragma once
// The tray program's only window: never shown, it owns the notification icon, takes the
// icon's callback (modWinProc) and carries the pop-up menu: open the main program, Quick
// Apply, close, close and stop starting at login, About, and the recent profiles as they
// were at start.
//
// The window registers in the machine's window table, so the machine's shutdown and
// log-off ask it whether the session may end (and Qt's session manager does so on a real
// desktop); with Options\AutoShutdown "1" it offers to run the main program, and refuses
// the end of the session when that program was started.
//
// The icon goes to the machine's notification area through Shell_NotifyIconA in every
// case, with the record size the machine's shell32.dll takes, and also to the desktop's
// tray where there is one.
//
// Each recent item keeps the path it was made with, so it opens the profile its caption
// names even when the main program has changed the list meanwhile; a profile that has
// vanished since is reported (message 12) and nothing starts.

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <array>
#include <string>

#include "winsys/NotifyIcon.h"

class QAction;
class QCloseEvent;

namespace tray {

// How an unload came about (the toolkit's numbers).
constexpr int vbFormControlMenu = 0;
constexpr int vbFormCode = 1;
constexpr int vbAppWindows = 2;  // Windows ends the session

constexpr int kRecentItems = 5;

class frmSysTray : public QWidget {
    Q_OBJECT

public:
    explicit frmSysTray(QWidget* parent = nullptr);
    ~frmSysTray() override;

    winsys::HWND Handle() const { return hwnd_; }
    const std::string& MainPath() const { return mainPath_; }
    bool MainFound() const { return m_MainFound; }
    QMenu* ConfigureMenu() const { return mnuConfigure_; }
    const winsys::NOTIFYICONDATAA& NotifyIconData() const { return notifyIconData_; }
    bool IsUnloaded() const { return unloaded_; }

    // The record size the machine's shell takes: 504 from shell32.dll 6, 488 from 5, else 88.
    winsys::DWORD SetNotifyIconDataSize();
    // Whether shell32.dll's major file version is at least `version`.
    static bool IsShellVersion(int version);

    void mnuOpen_Click();
    void mnuQuickApply_Click();
    void mnuClose_Click();
    void mnuCloseDisable_Click();
    void mnuAbout_Click();
    void mnuFileRecent_Click(int index);

    // The host ends the program (SIGTERM at log-out, `kill`): the window unloads as Close
    // has it unload, without the session-end offer, and an open About box closes first, so
    // that nothing keeps the program running.
    void EndProgram();

    // The session-end offer and the unload (see the class comment).
    void Form_QueryUnload(bool& cancel, int unloadMode);
    void Form_Unload();

    // For modWinProc: the menu at the mouse, and Quick Apply owned by this window.
    void PopupConfigureMenu();
    void ShowQuickApply();

    // The About box while it is open.
    QWidget* AboutBox() const { return about_; }

signals:
    // The window has unloaded: the icon is gone.
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void BuildMenu();
    void LoadRecentFiles();
    void AddDesktopTrayIcon();
    // The window's own procedure, behind modWinProc's: the end-of-session messages.
    static winsys::LRESULT FormWindowProc(winsys::HWND window, winsys::UINT message,
                                          winsys::WPARAM wParam, winsys::LPARAM lParam);

    std::string mainPath_;
    bool m_MainFound = false;
    winsys::NOTIFYICONDATAA notifyIconData_{};
    winsys::HWND hwnd_ = 0;
    bool unloaded_ = false;
    bool sessionEnding_ = false;

    QMenu* mnuConfigure_ = nullptr;
    QAction* mnuOpen_ = nullptr;
    QAction* mnuQuickApply_ = nullptr;
    QAction* sepRecent_ = nullptr;
    std::array<QAction*, kRecentItems> mnuFileRecent_{};
    std::array<std::string, kRecentItems> recentPaths_;  // the path behind each item
    QSystemTrayIcon* trayIcon_ = nullptr;
    QPointer<QWidget> about_;
};

}  // namespace tray
