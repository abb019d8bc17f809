// The command surface of the main window: the File, View and Help menus, the toolbar, the
// tab strip, the section switches, What's This mode and the About box. Every handler only
// dispatches; the work belongs to the procedures it calls. A handler logs and swallows
// what those raise, so the window stays usable.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <exception>

#include "app/CaughtError.h"
#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"
#include "ui/frmAbout.h"

namespace app {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

namespace {

// The index of a control-array member from its object name; -1 for another object.
int IndexOf(const QObject* object, const QString& arrayName) {
    if (object == nullptr)
        return -1;
    QString name;
    int index = 0;
    ui::SplitArrayName(object->objectName(), &name, &index);
    return name == arrayName && object->objectName() != arrayName ? index : -1;
}

// The first and last frame of each tab page.
constexpr int kTabFrameRange[5][2] = {{0, 1}, {2, 5}, {6, 9}, {12, 14}, {10, 11}};

// The help topic of what was clicked: its own, else that of the toolbar button's command,
// else that of the nearest parent that has one.
int TopicAt(QWidget* widget) {
    for (QWidget* walk = widget; walk != nullptr; walk = walk->parentWidget()) {
        if (const int topic = ui::HelpTopic(walk); topic > 0)
            return topic;
        if (auto* button = qobject_cast<QToolButton*>(walk);
            button != nullptr && button->defaultAction() != nullptr) {
            if (const int topic = button->defaultAction()->whatsThis().toInt(); topic > 0)
                return topic;
        }
    }
    return 0;
}

// Text boxes claim some of the menus' keys for themselves before any shortcut sees them
// (Ctrl+A selects all in a line edit). The menus' shortcuts act from anywhere in the window,
// so for exactly the keys of an enabled menu item the claim is refused and the item runs;
// every other key stays with the control that has the focus.
class MenuKeyKeeper : public QObject {
public:
    explicit MenuKeyKeeper(QMainWindow& window) : QObject(&window), window_(window) {
        qApp->installEventFilter(this);
    }
    ~MenuKeyKeeper() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != &window_)
            return false;
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        const auto items = window_.menuBar()->findChildren<QAction*>();
        const bool menuKey = std::any_of(items.begin(), items.end(), [&](const QAction* item) {
            return item->isEnabled() && item->isVisible() && item->shortcuts().contains(keys);
        });
        if (!menuKey)
            return false;
        event->ignore();  // not claimed: the shortcut goes to the menu item
        return true;
    }

private:
    QMainWindow& window_;
};

}  // namespace

// The window's side of What's This mode: the next click on one of its controls opens that
// control's topic through the machine's help call; Escape or a click outside ends it.
class frmMain::WhatsThisState : public QObject, public platform::modUtilities::IWhatsThisWindow {
public:
    explicit WhatsThisState(frmMain& window) : QObject(&window), window_(window) {}
    ~WhatsThisState() override { Leave(); }

    void WhatsThisMode() override {
        if (active_)
            return;
        active_ = true;
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
        qApp->installEventFilter(this);
    }
    bool Active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            Leave();
            return true;
        }
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        const int topic = widget->window() == &window_ ? TopicAt(widget) : 0;
        Leave();
        if (topic > 0)
            platform::modUtilities::ShowHelpTopic(window_.WindowHandle(), topic);
        return true;
    }

private:
    void Leave() {
        if (!active_)
            return;
        active_ = false;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }

    frmMain& window_;
    bool active_ = false;
};

void frmMain::InitializeCommands() {
    // One handler per menu and one for the toolbar, dispatching by index or key, so that
    // items made later (the recent files) reach their command too.
    connect(mnuMain(0), &QMenu::triggered, this, [this](QAction* item) {
        if (const int index = IndexOf(item, QStringLiteral("mnuFile")); index >= 0)
            mnuFile_Click(index);
    });
    connect(mnuMain(1), &QMenu::triggered, this, [this](QAction* item) {
        if (const int index = IndexOf(item, QStringLiteral("mnuView")); index >= 0)
            mnuView_Click(index);
    });
    connect(mnuMain(3), &QMenu::triggered, this, [this](QAction* item) {
        if (const int index = IndexOf(item, QStringLiteral("mnuHelp")); index >= 0)
            mnuHelp_Click(index);
    });
    connect(tbarTools(), &QToolBar::actionTriggered, this,
            [this](QAction* button) { tbarTools_ButtonClick(button->objectName()); });
    mintShownTab = SSTab()->currentIndex();
    connect(SSTab(), &QTabWidget::currentChanged, this, [this](int shown) {
        const int previous = mintShownTab;
        mintShownTab = shown;
        SSTab_Click(previous);
    });
    mWhatsThis = new WhatsThisState(*this);
    new MenuKeyKeeper(*this);

    // The commands this window carries out; the others stay disabled until theirs exist.
    for (int index : {0, 1, 2, 4, 6, 7, 9, 11})
        mnuFile(index)->setEnabled(true);
    for (int index : {0, 2, 3, 4, 5, 7})
        mnuView(index)->setEnabled(true);
    for (int index : {0, 1, 7})
        mnuHelp(index)->setEnabled(true);
    for (const char* key : {"tlbOpen", "tlbSave", "tlbApply", "tlbEnableGeneral", "tlbEnableIE",
                            "tlbEnableNetscape", "tlbEnableOpera", "tlbWhatsThis"})
        ToolButton(QString::fromLatin1(key))->setEnabled(true);
}

void frmMain::mnuFile_Click(int index) {
    LogMessage("frmMain - mnuFile_Click[" + std::to_string(index) + "]", LOG_DEBUG);
    try {
        switch (index) {
            case 0:
                OpenFile();
                break;
            case 1:
                (void)SaveFile();
                break;
            case 2:
                (void)SaveFileAs();
                break;
            case 4:
                ExportSettings();
                break;
            case 6:
                PrintSetup();
                break;
            case 7:
                PrintConfiguration();
                break;
            case 9:
                ApplyCurrentConfiguration();
                break;
            case 11:
                ExitApplication();
                break;
            default:
                if (index >= 13 && index <= 1000)
                    OpenMRUFile(index - 12);
                break;
        }
    } catch (const std::exception& error) {
        LogCaught("frmMain:mnuFile_Click", error);
    }
}

void frmMain::mnuView_Click(int index) {
    LogMessage("frmMain - mnuView_Click[" + std::to_string(index) + "]", LOG_DEBUG);
    try {
        switch (index) {
            case 0:
                RefreshDisplay();
                break;
            case 2:
                EnableGeneralTab();
                break;
            case 3:
                EnableIETab();
                break;
            case 4:
                EnableNetscapeTab();
                break;
            case 5:
                EnableOperaTab();
                break;
            case 7:
                SelectLanguage();
                break;
            case 8:
                DisplayOptions();
                break;
            default:
                break;
        }
    } catch (const std::exception& error) {
        LogCaught("frmMain:mnuView_Click", error);
    }
}

void frmMain::mnuHelp_Click(int index) {
    LogMessage("frmMain - mnuHelp_Click[" + std::to_string(index) + "]", LOG_DEBUG);
    try {
        switch (index) {
            case 0:
                DisplayHelpContents();
                break;
            case 1:
                DisplayWhatsThisHelp();
                break;
            case 5:
                CheckForUpdates();
                break;
            case 7:
                DisplayAboutDialog();
                break;
            default:
                break;
        }
    } catch (const std::exception& error) {
        LogCaught("frmMain:mnuHelp_Click", error);
    }
}

void frmMain::tbarTools_ButtonClick(const QString& key) {
    LogMessage("frmMain - tbarTools_ButtonClick[" + key.toStdString() + "]", LOG_DEBUG);
    try {
        if (key == QLatin1String("tlbOpen")) {
            OpenFile();
        } else if (key == QLatin1String("tlbSave")) {
            (void)SaveFile();
        } else if (key == QLatin1String("tlbApply")) {
            ApplyCurrentConfiguration();
        } else if (key == QLatin1String("tlbEnableGeneral")) {
            SectionFromToolbar(0);
        } else if (key == QLatin1String("tlbEnableIE")) {
            SectionFromToolbar(1);
        } else if (key == QLatin1String("tlbEnableNetscape")) {
            SectionFromToolbar(2);
        } else if (key == QLatin1String("tlbEnableOpera")) {
            SectionFromToolbar(3);
        } else if (key == QLatin1String("tlbWhatsThis")) {
            DisplayWhatsThisHelp();
        }
    } catch (const std::exception& error) {
        LogCaught("frmMain:tbarTools_ButtonClick", error);
    }
}

void frmMain::SSTab_Click(int previousTab) {
    LogMessage("frmMain - SSTab_Click[" + std::to_string(previousTab) + "]", LOG_DEBUG);
    try {
        for (int index = 0; index <= 14; ++index)
            fraFrame(index)->setEnabled(false);
        const int shown = SSTab()->currentIndex();
        if (shown < 0 || shown > 4)
            return;
        for (int index = kTabFrameRange[shown][0]; index <= kTabFrameRange[shown][1]; ++index)
            fraFrame(index)->setEnabled(true);
    } catch (const std::exception& error) {
        LogCaught("frmMain:SSTab_Click", error);
    }
}

// --- Section switches -------------------------------------------------------------------

namespace {

struct SectionControls {
    int viewItem;
    const char* button;
    int tab;
};
constexpr SectionControls kSections[4] = {{2, "tlbEnableGeneral", 0},
                                          {3, "tlbEnableIE", 1},
                                          {4, "tlbEnableNetscape", 2},
                                          {5, "tlbEnableOpera", 3}};

}  // namespace

void frmMain::SetSectionFlag(int section, bool enabled) {
    switch (section) {
        case 0:
            Document().ApplyGeneral(enabled);
            break;
        case 1:
            Document().ApplyIE(enabled);
            break;
        case 2:
            Document().ApplyNN(enabled);
            break;
        default:
            Document().ApplyOpera(enabled);
            break;
    }
}

bool frmMain::SectionFlag(int section) const {
    switch (section) {
        case 0:
            return Document().ApplyGeneral();
        case 1:
            return Document().ApplyIE();
        case 2:
            return Document().ApplyNN();
        default:
            return Document().ApplyOpera();
    }
}

// The menu path: the check mark toggles (the item is a check item, so the menu has toggled
// it already) and the button and the tab follow it.
void frmMain::SectionFromMenu(int section) {
    const SectionControls& controls = kSections[section];
    const bool checked = mnuView(controls.viewItem)->isChecked();
    SetSectionFlag(section, checked);
    ToolButton(QString::fromLatin1(controls.button))->setChecked(checked);
    SSTab()->setTabEnabled(controls.tab, SectionFlag(section));
    EnableNextTab();
}

// The toolbar path: the pressed state decides, and the check mark follows it.
void frmMain::SectionFromToolbar(int section) {
    const SectionControls& controls = kSections[section];
    const bool pressed = ToolButton(QString::fromLatin1(controls.button))->isChecked();
    SetSectionFlag(section, pressed);
    SSTab()->setTabEnabled(controls.tab, SectionFlag(section));
    mnuView(controls.viewItem)->setChecked(pressed);
    EnableNextTab();
}

void frmMain::EnableGeneralTab() {
    LogMessage("frmMain - EnableGeneralTab", LOG_DEBUG);
    SectionFromMenu(0);
}

void frmMain::EnableIETab() {
    LogMessage("frmMain - EnableIETab", LOG_DEBUG);
    SectionFromMenu(1);
}

void frmMain::EnableNetscapeTab() {
    LogMessage("frmMain - EnableNetscapeTab", LOG_DEBUG);
    SectionFromMenu(2);
}

void frmMain::EnableOperaTab() {
    LogMessage("frmMain - EnableOperaTab", LOG_DEBUG);
    SectionFromMenu(3);
}

// --- Help -------------------------------------------------------------------------------

void frmMain::DisplayHelpContents() {
    LogMessage("frmMain - DisplayHelpContents", LOG_DEBUG);
    platform::modUtilities::ShowHelpContents(WindowHandle());
}

void frmMain::DisplayWhatsThisHelp() {
    platform::modUtilities::ShowWhatsThis(*mWhatsThis);
}

bool frmMain::InWhatsThisMode() const {
    return mWhatsThis != nullptr && mWhatsThis->Active();
}

void frmMain::DisplayAboutDialog() {
    LogMessage("frmMain - DisplayAboutDialog", LOG_DEBUG);
    ui::frmAbout about(this);
    ui::RunDialog(about);
}

}  // namespace app
