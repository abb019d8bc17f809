/*
 * Builds the tray program's hidden window and its pop-up menu, puts the icon in the notification
 * area and in the desktop's tray, and handles the end of the session. The constructor builds the
 * menu first. Form_Load then finds the main program, creates the machine window, installs
 * FormWindowProc behind modWinProc's procedure and fills the recent items. The icon's clicks reach
 * modWinProc, which calls back PopupConfigureMenu or ShowQuickApply. Session-end questions arrive
 * as WM_QUERYENDSESSION or as Qt's commitDataRequest, and both go through Form_QueryUnload. Every
 * way of closing ends in Form_Unload, which runs once and emits Unloaded.
 */
#include "tray/frmSysTray.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QSessionManager>
#include <QThread>
#include <cstring>

#include "platform/MessageBox.h"
#include "platform/clsEasyRegistry.h"
#include "platform/clsMRUList.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "tray/MainProgram.h"
#include "tray/ProgramStarter.h"
#include "tray/TrayTitle.h"
#include "tray/frmQuickApply.h"
#include "tray/modWinProc.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"
#include "ui/frmAbout.h"
#include "winsys/EndSession.h"

namespace tray {

namespace {

namespace util = platform::modUtilities;

constexpr const char* kApp = "Wendaro";
// Form_Unload also looks for windows of this class to tell whether another copy still runs.
constexpr const char* kWindowClass = "WdoSysTrayClass";
constexpr const char* kOpenNotFoundCaption = "&Open Wendaro... (Wdo not found)";
// Tells the shell that the callback message, icon and tip fields of the record are filled in.
constexpr winsys::UINT kIconFlags = winsys::NIF_MESSAGE | winsys::NIF_ICON | winsys::NIF_TIP;
// The window's 16 x 16 icon as the shell knows it.
constexpr winsys::HICON kWindowIcon = 1;

const char* const kSessionQuestion =
    "Wendaro has been set to run at Shut Down/Log Off.\r\n\r\n"
    "Would you like to run Wendaro now?";

// The form FormWindowProc acts on; being static, that procedure has no object of its own.
frmSysTray* gForm = nullptr;

// Draws a 16 x 16 filled disc with a centred letter on a transparent background, for the desktop's
// tray only.
QIcon TrayIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1F, 0x5F, 0xAF));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 14, 14);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("W"));
    return QIcon(pixmap);
}

// Messages from another process reach the window procedures on this program's window
// thread, where the forms live.
winsys::LRESULT OnWindowThread(const std::function<winsys::LRESULT()>& call) {
    auto* app = QCoreApplication::instance();
    // A blocking queued call made from the application's own thread would wait on itself, so that
    // case calls directly.
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        return call();
    }
    // Capturing result by reference is sound because the calling thread waits until the lambda has
    // run.
    winsys::LRESULT result = 0;
    QMetaObject::invokeMethod(
        app, [&] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace

frmSysTray::frmSysTray(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSysTray"));
    setWindowTitle(QStringLiteral("Wendaro System Tray"));
    BuildMenu();
    // Form_Load needs the menu actions that BuildMenu creates, so the order of these two calls
    // matters.
    Form_Load();
}

frmSysTray::~frmSysTray() {
    // Form_Unload returns at once if closing has already unloaded the window.
    Form_Unload();
}

void frmSysTray::BuildMenu() {
    mnuConfigure_ = new QMenu(QStringLiteral("&Configure"), this);
    mnuConfigure_->setObjectName(QStringLiteral("mnuConfigure"));
    const auto item = [this](const char* name, const char* caption) {
        auto* action = mnuConfigure_->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto separator = [this](const QString& name) {
        auto* action = mnuConfigure_->addSeparator();
        action->setObjectName(name);
        return action;
    };
    mnuOpen_ = item("mnuOpen", "&Open Wendaro...");
    mnuQuickApply_ = item("mnuQuickApply", "&Quick Apply...");
    separator(QStringLiteral("mnuSep_01"));
    auto* close = item("mnuClose", "&Close");
    auto* closeDisable = item("mnuCloseDisable", "Close and &Disable");
    separator(QStringLiteral("mnuSep1"));
    auto* about = item("mnuAbout", "&About Wendaro");
    sepRecent_ = separator(QStringLiteral("sepRecent"));
    sepRecent_->setVisible(false);
    // The recent items start hidden and numbered 1 to kRecentItems. Each lambda captures its own
    // 1-based i, which mnuFileRecent_Click maps back to slot i - 1.
    for (int i = 1; i <= kRecentItems; ++i) {
        auto* recent = mnuConfigure_->addAction(QStringLiteral("&%1. ").arg(i));
        recent->setObjectName(ui::ArrayName(QStringLiteral("mnuFileRecent"), i));
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this, [this, i] { mnuFileRecent_Click(i); });
        mnuFileRecent_[static_cast<std::size_t>(i - 1)] = recent;
    }
    connect(mnuOpen_, &QAction::triggered, this, &frmSysTray::mnuOpen_Click);
    connect(mnuQuickApply_, &QAction::triggered, this, &frmSysTray::mnuQuickApply_Click);
    connect(close, &QAction::triggered, this, &frmSysTray::mnuClose_Click);
    connect(closeDisable, &QAction::triggered, this, &frmSysTray::mnuCloseDisable_Click);
    connect(about, &QAction::triggered, this, &frmSysTray::mnuAbout_Click);
}

void frmSysTray::Form_Load() {
    const ui::HourglassGuard hourglass;
    util::SetHelpFile();
    mainPath_ = FindMainProgram();
    m_MainFound = !mainPath_.empty();
    mnuOpen_->setEnabled(m_MainFound);
    if (!m_MainFound) {
        // Say why Open and Quick Apply cannot be chosen.
        mnuOpen_->setText(QString::fromLatin1(kOpenNotFoundCaption));
    }

    // The hidden window, known to the machine like every program's window. It comes before
    // TrayIconActive, which another copy's unload reads against the windows it finds.
    hwnd_ = winsys::CreateProgramWindow(
        {kWindowClass, ui::FromQString(windowTitle()), false, false, 1});
    util::SaveRegSetting(kApp, "Options", "TrayIconActive", "1");
    // gForm and the dispatcher are set before FormWindowProc is installed, because that procedure
    // drops any message when gForm is null.
    gForm = this;
    winsys::SetMessageDispatcher(&OnWindowThread);
    (void)winsys::SetWindowLongA(hwnd_, winsys::GWL_WNDPROC,
                                 reinterpret_cast<winsys::LONG_PTR>(&FormWindowProc));
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            // Without interaction the question could not be shown, so the session is neither asked
            // about nor refused.
            if (!manager.allowsInteraction()) {
                return;
            }
            bool cancel = false;
            Form_QueryUnload(cancel, vbAppWindows);
            if (cancel) {
                manager.cancel();
            }
            manager.release();
        });
    }

    notifyIconData_ = winsys::NOTIFYICONDATAA{};
    notifyIconData_.cbSize = SetNotifyIconDataSize();
    notifyIconData_.hWnd = hwnd_;
    notifyIconData_.uID = 1;
    notifyIconData_.uFlags = kIconFlags;
    notifyIconData_.uCallbackMessage = kTrayCallbackMessage;
    // uID 1 is also what the desktop tray passes as wParam in AddDesktopTrayIcon, so both icons
    // look the same to the procedure.
    notifyIconData_.hIcon = kWindowIcon;
    std::strcpy(notifyIconData_.szTip, "Wendaro");
    (void)winsys::Shell_NotifyIconA(winsys::NIM_ADD, &notifyIconData_);
    AddDesktopTrayIcon();

    LoadRecentFiles();
    // SetTrayForm comes before Subclass, so modWinProc has a form as soon as it sees messages.
    // Subclass puts it in front of FormWindowProc, which becomes the procedure it passes other
    // messages to.
    modWinProc::SetTrayForm(this);
    modWinProc::Subclass(hwnd_);
}

void frmSysTray::AddDesktopTrayIcon() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    trayIcon_ = new QSystemTrayIcon(TrayIcon(), this);
    trayIcon_->setToolTip(QStringLiteral("Wendaro"));
    // The desktop's clicks reach the window as the icon's callback message would.
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                winsys::UINT mouse = 0;
                // A double click becomes Quick Apply and the context request becomes the menu.
                // Every other reason maps to WM_LBUTTONUP, which modWinProc ignores.
                switch (reason) {
                    case QSystemTrayIcon::DoubleClick:
                        mouse = winsys::WM_LBUTTONDBLCLK;
                        break;
                    case QSystemTrayIcon::Context:
                        mouse = winsys::WM_RBUTTONUP;
                        break;
                    default:
                        mouse = winsys::WM_LBUTTONUP;
                        break;
                }
                (void)winsys::SendMessageA(hwnd_, kTrayCallbackMessage, notifyIconData_.uID,
                                           static_cast<winsys::LPARAM>(mouse));
            });
    trayIcon_->show();
}

winsys::DWORD frmSysTray::SetNotifyIconDataSize() {
    // The test is "at least", so the highest version must be tried first. With a major version of
    // 6, testing 5 first would pick the V2 size.
    if (IsShellVersion(6)) {
        return winsys::NOTIFYICONDATAA_V3_SIZE;
    }
    if (IsShellVersion(5)) {
        return winsys::NOTIFYICONDATAA_V2_SIZE;
    }
    return winsys::NOTIFYICONDATAA_V1_SIZE;
}

bool frmSysTray::IsShellVersion(int version) {
    return winsys::ShellMajorVersion() >= version;
}

void frmSysTray::LoadRecentFiles() {
    const ui::HourglassGuard hourglass;
    std::size_t count = 0;
    if (!m_MainFound) {
        mnuQuickApply_->setEnabled(false);
    } else {
        platform::clsMRUList list;
        list.GetRecentList();
        const auto& files = list.FileList();
        // The list is capped at kRecentItems: with 7 files, items 1 to 5 show. With 3 files, items
        // 1 to 3 show and the loop below hides 4 and 5.
        count = std::min<std::size_t>(files.size(), kRecentItems);
        mnuQuickApply_->setEnabled(!files.empty());
        sepRecent_->setVisible(!files.empty());
        for (std::size_t i = 0; i < count; ++i) {
            // The path is kept with the item, so a click opens what the caption named when the
            // list was loaded.
            recentPaths_[i] = files[i];
            mnuFileRecent_[i]->setText(
                QStringLiteral("&%1. ").arg(i + 1) +
                ui::LiteralMenuText(ui::ToQString(list.GetFileName(files[i]))));
            mnuFileRecent_[i]->setVisible(true);
        }
    }
    // When the main program is missing, count stays 0 and every recent item is hidden, while the
    // separator keeps its hidden state from BuildMenu.
    for (std::size_t i = count; i < kRecentItems; ++i) {
        mnuFileRecent_[i]->setVisible(false);
    }
}

void frmSysTray::PopupConfigureMenu() {
    mnuConfigure_->popup(QCursor::pos());
}

void frmSysTray::ShowQuickApply() {
    frmQuickApply dialog(this);
    (void)ui::RunDialog(dialog);
}

void frmSysTray::mnuOpen_Click() {
    (void)CurrentStarter().Start(OpenCommandLine(mainPath_), vbNormalFocus);
}

void frmSysTray::mnuQuickApply_Click() {
    ShowQuickApply();
}

void frmSysTray::mnuFileRecent_Click(int index) {
    // The index is 1-based, as BuildMenu numbers the items. A slot with no recent file holds an
    // empty path, so its click does nothing.
    if (index < 1 || index > kRecentItems) {
        return;
    }
    const ui::HourglassGuard hourglass;
    const std::string& path = recentPaths_[static_cast<std::size_t>(index - 1)];
    if (path.empty()) {
        return;
    }
    // On false nothing starts.
    if (!CheckProfileToStart(path)) {
        return;
    }
    (void)CurrentStarter().Start(OpenProfileCommandLine(mainPath_, path), vbNormalFocus);
}

void frmSysTray::mnuClose_Click() {
    (void)winsys::PostMessageA(hwnd_, winsys::WM_CLOSE, 0, 0);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void frmSysTray::mnuCloseDisable_Click() {
    util::SaveRegSetting(kApp, "Options", "TrayIcon", "0");
    platform::clsEasyRegistry registry;
    // With errors suppressed, a Run value that is absent or cannot be deleted does not stop the
    // close that follows.
    registry.SuppressErrors(true);
    registry.Cd("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    registry.DeleteValue("WdoSysTray");
    mnuClose_Click();
}

void frmSysTray::mnuAbout_Click() {
    // Not modal and without owner; a second click brings the open one forward.
    about_ = ui::frmAbout::ShowModeless();
}

void frmSysTray::EndProgram() {
    // The About box is closed before the unload, so main's Unloaded handler finds no visible About
    // box and quits.
    if (about_ != nullptr) {
        about_->close();
    }
    mnuClose_Click();
}

void frmSysTray::Form_QueryUnload(bool& cancel, int unloadMode) {
    // Only the end of the session asks anything, and only when AutoShutdown is "1". For any other
    // unload mode, cancel keeps the caller's false.
    if (unloadMode != vbAppWindows ||
        util::GetRegSetting(kApp, "Options", "AutoShutdown", "0") != "1") {
        return;
    }
    if (platform::MsgBox(kSessionQuestion, platform::vbYesNo + platform::vbQuestion, "Wendaro") !=
        platform::vbYes) {
        return;
    }
    // Only a main program that is running can keep the user's session worth refusing its end.
    if (CurrentStarter().Start(OpenCommandLine(mainPath_), vbNormalFocus) != 0) {
        cancel = true;
    }
}

void frmSysTray::Form_Unload() {
    // The destructor, closeEvent and EndProgram can each reach here; the flag makes every call
    // after the first do nothing.
    if (unloaded_) {
        return;
    }
    unloaded_ = true;
    (void)winsys::Shell_NotifyIconA(winsys::NIM_DELETE, &notifyIconData_);
    if (trayIcon_ != nullptr) {
        trayIcon_->hide();
    }
    // The steps run in reverse of Form_Load: modWinProc's procedure comes out before the form is
    // cleared and the window destroyed.
    modWinProc::Unsubclass(hwnd_);
    modWinProc::SetTrayForm(nullptr);
    (void)winsys::DestroyWindow(hwnd_);
    // Another copy still shows its icon: the tray program still runs.
    if (winsys::FindWindowA(kWindowClass, nullptr) == 0) {
        util::SaveRegSetting(kApp, "Options", "TrayIconActive", "0");
    }
    if (gForm == this) {
        gForm = nullptr;
        winsys::SetMessageDispatcher({});
    }
    emit Unloaded();
}

void frmSysTray::closeEvent(QCloseEvent* event) {
    // Once the session is ending, or the window has already unloaded, the question is skipped and
    // the close goes straight to the unload.
    if (!unloaded_ && !sessionEnding_) {
        bool cancel = false;
        Form_QueryUnload(cancel, vbFormControlMenu);
        if (cancel) {
            event->ignore();
            return;
        }
    }
    Form_Unload();
    event->accept();
}

winsys::LRESULT frmSysTray::FormWindowProc(winsys::HWND window, winsys::UINT message,
                                           winsys::WPARAM wParam, winsys::LPARAM lParam) {
    frmSysTray* form = gForm;
    // Messages for any other window go to the default procedure.
    if (form == nullptr || window != form->hwnd_) {
        return winsys::DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == winsys::WM_QUERYENDSESSION) {
        bool cancel = false;
        form->Form_QueryUnload(cancel, vbAppWindows);
        // TRUE lets the session end and FALSE refuses it, following Form_QueryUnload's cancel.
        return cancel ? winsys::FALSE : winsys::TRUE;
    }
    // A wParam of 0 means the session goes on after all, and the window stays.
    if (message == winsys::WM_ENDSESSION && wParam != 0) {
        // The session ends: the window unloads without being asked again.
        form->sessionEnding_ = true;
        form->close();
        return 0;
    }
    return winsys::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace tray
