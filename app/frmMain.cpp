#include "app/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <iostream>
#include <optional>

#include "app/CaughtError.h"
#include "app/clsWdoConfig.h"
#include "browsers/BrowserText.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/clsMRUList.h"
#include "platform/modAPI.h"
#include "platform/modFindPartEnum.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"
#include "ui/StandardIcon.h"
#include "ui/frmLanguage.h"
#include "winsys/ApplyLock.h"
#include "winsys/Machine.h"
#include "winsys/Text.h"

namespace app {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;
namespace loc = platform::modLocalization;

namespace {

constexpr const char* kApp = "Wendaro";

// The frames of each tab page (fraFrame indexes), in the order they stand on the page.
const std::vector<std::vector<int>> kTabFrames = {
    {0, 1}, {2, 3, 4, 5}, {6, 7, 8, 9}, {12, 13, 14}, {10, 11}};
const char* const kFrameCaptions[15] = {
    "Network Settings",        "Printer Settings", "Connection Method", "Automatic Configuration",
    "Proxy Settings",          "Miscellaneous",    "User Profile",      "Connection Method",
    "Proxy Settings",          "Miscellaneous",    "Advanced",          "Comments",
    "Automatic Configuration", "Miscellaneous",    "Proxy Settings"};
const char* const kTabCaptions[5] = {"General", "Internet Explorer", "Netscape", "Opera",
                                     "Advanced"};

std::string Description(const std::exception& error) {
    if (const auto* raised = dynamic_cast<const platform::RaisedError*>(&error))
        return raised->Description();
    return error.what();
}

// A 24 x 24 picture for a status panel: a coloured disc with a letter.
QPixmap PanelPicture(const QColor& colour, const QString& letter) {
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 20, 20);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, letter);
    return picture;
}

// A toolbar button as the localization service sets its tool tip.
class ToolTipTarget : public platform::ILocalizableToolbarButton {
public:
    explicit ToolTipTarget(QAction* action) : action_(action) {}
    void SetToolTip(const std::string& text) override { action_->setToolTip(ui::ToQString(text)); }

private:
    QAction* action_;
};

// The members of a control array anywhere in the window (not in a dialog it owns), as the
// localization sees them, each with its design caption back.
class ControlArrays {
public:
    // One walk over the window's controls sorts the members of the named arrays.
    ControlArrays(QWidget* root, std::initializer_list<QString> names) : arrays_(names.size()) {
        const std::vector<QString> wanted(names);
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            QString objectName;
            int index = 0;
            ui::SplitArrayName(widget->objectName(), &objectName, &index);
            const auto found = std::find(wanted.begin(), wanted.end(), objectName);
            if (found == wanted.end() || widget->objectName() == objectName ||
                widget->window() != root)
                continue;
            ui::RestoreDesignCaption(widget);
            arrays_[static_cast<std::size_t>(found - wanted.begin())].push_back(
                std::make_unique<ui::LocalizableObject>(widget));
        }
    }
    // The members of the array named `at` in the constructor's list.
    std::vector<platform::ILocalizableControl*> Controls(std::size_t at) const {
        std::vector<platform::ILocalizableControl*> controls;
        for (const auto& item : arrays_[at])
            controls.push_back(item.get());
        return controls;
    }

private:
    std::vector<std::vector<std::unique_ptr<ui::LocalizableObject>>> arrays_;
};

// An Alt key that both a menu title and a label's access key use opens the menu. Qt would
// take turns between the two, and the turn that goes to the label enters its box with all of
// its text selected, for the next letter (the menu item's) to replace.
class MenuKeysFirst : public QObject {
public:
    explicit MenuKeysFirst(QMenuBar* bar) : QObject(bar), bar_(bar) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Shortcut)
            return false;
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (!shortcut->isAmbiguous())
            return false;
        for (QAction* action : bar_->actions()) {
            if (action->isVisible() && action->isEnabled() &&
                QKeySequence::mnemonic(action->text()) == shortcut->key()) {
                bar_->setActiveAction(action);
                // As the menu bar's own key does: the first item it can choose is current.
                if (QMenu* menu = action->menu()) {
                    for (QAction* item : menu->actions()) {
                        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
                            menu->setActiveAction(item);
                            break;
                        }
                    }
                }
                return true;
            }
        }
        return false;
    }

private:
    QMenuBar* bar_;
};

// The caption while the window shows the running system, in the language chosen.
QString RunningSystemCaption() {
    return ui::ToQString("[" + loc::GetMessageText(60) + "] " + frmMain::kTitleSuffix);
}

}  // namespace

// --- Building the controls --------------------------------------------------------------

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Wendaro"));
    resize(640, 520);
    BuildMenus();
    BuildToolbar();
    BuildTabs();
    BuildGeneralTab();
    BuildBrowserTabs();
    BuildStatusBar();
    InitializeCommands();
    InitializeAdvancedPart();
    auto* menuKeysFirst = new MenuKeysFirst(menuBar());
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() != nullptr)
            label->installEventFilter(menuKeysFirst);
    }

    // Waiting for a browser to close keeps this window's events running under the hourglass.
    platform::modUtilities::WindowCloseWait wait = platform::modUtilities::GetWindowCloseWait();
    wait.doEvents = [] { QApplication::processEvents(); };
    wait.busyPointer = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    platform::modUtilities::SetWindowCloseWait(wait);
}

frmMain::~frmMain() {
    if (!mblnUnloaded)
        Form_Unload();
}

QAction* frmMain::AddMenuItem(QMenu* menu, const QString& name, int index, const QString& caption,
                              int helpTopic) {
    QAction* action = nullptr;
    if (caption == QLatin1String("-")) {
        action = menu->addSeparator();
    } else {
        action = menu->addAction(caption);
        // Enabled by the command wiring once the command exists.
        action->setEnabled(false);
    }
    action->setObjectName(ui::ArrayName(name, index));
    if (helpTopic > 0)
        action->setWhatsThis(QString::number(helpTopic));
    return action;
}

void frmMain::BuildMenus() {
    const QString mainCaptions[4] = {QStringLiteral("&File"), QStringLiteral("&View"),
                                     QStringLiteral("&Add-Ins"), QStringLiteral("&Help")};
    const int mainTopics[4] = {210, 300, 360, 380};
    for (int i = 0; i < 4; ++i) {
        QMenu* menu = menuBar()->addMenu(mainCaptions[i]);
        menu->setObjectName(ui::ArrayName(QStringLiteral("mnuMain"), i));
        menu->menuAction()->setWhatsThis(QString::number(mainTopics[i]));
        mmnuMain.push_back(menu);
    }

    struct Item {
        int index;
        const char* caption;
        QKeySequence shortcut;
        int topic;
    };
    mmnuFileMenu = mmnuMain[0];
    const Item fileItems[] = {
        {0, "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), 220},
        {1, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), 230},
        {2, "Sa&ve As...", {}, 240},
        {3, "-", {}, 0},
        {4, "&Export...", {}, 250},
        {5, "-", {}, 0},
        {6, "Pr&int Setup...", {}, 260},
        {7, "&Print", QKeySequence(Qt::CTRL | Qt::Key_P), 270},
        {8, "-", {}, 0},
        {9, "&Apply Configuration", QKeySequence(Qt::CTRL | Qt::Key_A), 280},
        {10, "-", {}, 0},
        {11, "E&xit", {}, 290},
        {12, "-", {}, 0},
    };
    for (const Item& item : fileItems) {
        QAction* action = AddMenuItem(mmnuFileMenu, QStringLiteral("mnuFile"), item.index,
                                      QString::fromLatin1(item.caption), item.topic);
        action->setShortcut(item.shortcut);
        mmnuFile[item.index] = action;
    }
    mmnuFile[12]->setVisible(false);

    const Item viewItems[] = {
        {0, "&Refresh", QKeySequence(Qt::Key_F5), 310},
        {1, "-", {}, 0},
        {2, "Enable &General Properties", {}, 320},
        {3, "Enable &Internet Explorer Properties", {}, 330},
        {4, "Enable &Netscape Properties", {}, 340},
        {5, "Enable O&pera Properties", {}, 0},
        {6, "-", {}, 0},
        {7, "&Languages...", {}, 345},
        {8, "&Options...", {}, 350},
    };
    for (const Item& item : viewItems) {
        QAction* action = AddMenuItem(mmnuMain[1], QStringLiteral("mnuView"), item.index,
                                      QString::fromLatin1(item.caption), item.topic);
        action->setShortcut(item.shortcut);
        if (item.index >= 2 && item.index <= 5) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        mmnuView.push_back(action);
    }

    // The add-ins' own items come after the hidden, empty first item at run time.
    QAction* addInsAnchor = mmnuMain[2]->addAction(QString());
    addInsAnchor->setObjectName(QStringLiteral("mnuAddIns(0)"));
    addInsAnchor->setVisible(false);
    mmnuAddIns = mmnuMain[2];
    mmnuAddInTools.push_back(
        AddMenuItem(mmnuMain[2], QStringLiteral("mnuAddInTools"), 0, QStringLiteral("-"), 0));
    mmnuAddInTools[0]->setVisible(false);
    mmnuAddInTools.push_back(AddMenuItem(mmnuMain[2], QStringLiteral("mnuAddInTools"), 1,
                                         QStringLiteral("&Add-In Manager..."), 370));

    const Item helpItems[] = {
        {0, "Wendaro &Help Topics", {}, 390},
        {1, "&What's This? Help", {}, 0},
        {2, "-", {}, 0},
        {5, "&Check for Program Updates...", {}, 400},
        {6, "-", {}, 0},
        {7, "&About Wendaro", {}, 410},
    };
    for (const Item& item : helpItems) {
        mmnuHelp[item.index] = AddMenuItem(mmnuMain[3], QStringLiteral("mnuHelp"), item.index,
                                           QString::fromLatin1(item.caption), item.topic);
    }
}

void frmMain::BuildToolbar() {
    mtbarTools = addToolBar(QStringLiteral("Tools"));
    mtbarTools->setObjectName(QStringLiteral("tbarTools"));
    mtbarTools->setMovable(false);
    // The toolbar is always shown: the window offers no menu to hide it.
    mtbarTools->toggleViewAction()->setVisible(false);
    mtbarTools->setIconSize(QSize(16, 16));
    struct Button {
        const char* key;
        const char* toolTip;
        QStyle::StandardPixmap picture;
        bool check;
    };
    const Button buttons[11] = {
        {"tlbOpen", "Open configuration (Ctrl+O)", QStyle::SP_DialogOpenButton, false},
        {"tlbSave", "Save configuration (Ctrl+S)", QStyle::SP_DialogSaveButton, false},
        {nullptr, nullptr, QStyle::SP_CustomBase, false},
        {"tlbApply", "Apply configuration (Ctrl+A)", QStyle::SP_DialogApplyButton, false},
        {nullptr, nullptr, QStyle::SP_CustomBase, false},
        {"tlbEnableGeneral", "Enable General properties", QStyle::SP_DriveNetIcon, true},
        {"tlbEnableIE", "Enable Internet Explorer properties", QStyle::SP_DirHomeIcon, true},
        {"tlbEnableNetscape", "Enable Netscape properties", QStyle::SP_DirLinkIcon, true},
        {"tlbEnableOpera", "Enable Opera properties", QStyle::SP_DirOpenIcon, true},
        {nullptr, nullptr, QStyle::SP_CustomBase, false},
        {"tlbWhatsThis", "What's This?", QStyle::SP_TitleBarContextHelpButton, false},
    };
    for (int i = 0; i < 11; ++i) {
        const Button& button = buttons[i];
        QAction* action = nullptr;
        if (button.key == nullptr) {
            action = mtbarTools->addSeparator();
            action->setObjectName(QStringLiteral("tlbSeparator%1").arg(i + 1));
        } else {
            action = mtbarTools->addAction(ui::StandardIcon(button.picture),
                                           QString::fromLatin1(button.toolTip));
            action->setObjectName(QString::fromLatin1(button.key));
            action->setToolTip(QString::fromLatin1(button.toolTip));
            action->setCheckable(button.check);
            action->setChecked(button.check);
            action->setEnabled(false);
        }
        mtoolButtons.push_back(action);
    }
}

void frmMain::BuildTabs() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("picMain"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 0, 4, 4);
    // The etched line between the toolbar and the tabs.
    auto* etched = new QFrame(central);
    etched->setObjectName(QStringLiteral("linEtched"));
    etched->setFrameShape(QFrame::HLine);
    etched->setFrameShadow(QFrame::Sunken);
    layout->addWidget(etched);

    mSSTab = new QTabWidget(central);
    mSSTab->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(mSSTab, 1);
    setCentralWidget(central);

    mfraFrame.assign(15, nullptr);
    for (int tab = 0; tab < 5; ++tab) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("SSTabPage%1").arg(tab));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        auto* container = new QWidget(page);
        container->setObjectName(ui::ArrayName(QStringLiteral("picContainer"), tab));
        pageLayout->addWidget(container);
        auto* frames = new QVBoxLayout(container);
        // Each tab's part gives its frames their own layout and controls.
        for (int index : kTabFrames[static_cast<std::size_t>(tab)]) {
            auto* frame = new QGroupBox(QString::fromLatin1(kFrameCaptions[index]), container);
            frame->setObjectName(ui::ArrayName(QStringLiteral("fraFrame"), index));
            frames->addWidget(frame);
            mfraFrame[static_cast<std::size_t>(index)] = frame;
        }
        frames->addStretch(1);
        mpicContainer.push_back(container);
        mSSTab->addTab(page, QString::fromLatin1(kTabCaptions[tab]));
    }
}

void frmMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatus"));
    bar->setSizeGripEnabled(true);
    for (int panel = 1; panel <= 4; ++panel) {
        auto* label = ui::NewLabel(QString(), bar);
        label->setObjectName(ui::ArrayName(QStringLiteral("sbStatusPanel"), panel));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        mpnlStatus.push_back(label);
    }
    mpnlStatus[2]->setPixmap(PanelPicture(QColor(0x1f, 0x5f, 0xbf), QStringLiteral("*")));
    mpnlStatus[2]->setToolTip(QStringLiteral("The current configuration has unsaved changes"));
    mpnlStatus[3]->setPixmap(PanelPicture(QColor(0xbf, 0x3f, 0x1f), QStringLiteral("!")));
    mpnlStatus[3]->setToolTip(QStringLiteral("The current configuration requires a reset"));
    bar->addWidget(mpnlStatus[0], 1);
    bar->addWidget(mpnlStatus[1]);
    bar->addPermanentWidget(mpnlStatus[2]);
    bar->addPermanentWidget(mpnlStatus[3]);
    mpnlStatus[2]->setVisible(false);
    mpnlStatus[3]->setVisible(false);
}

// --- Access by index --------------------------------------------------------------------

QMenu* frmMain::mnuMain(int index) const {
    return index >= 0 && index < static_cast<int>(mmnuMain.size()) ? mmnuMain[index] : nullptr;
}

QAction* frmMain::mnuFile(int index) const {
    auto found = mmnuFile.find(index);
    return found != mmnuFile.end() ? found->second : nullptr;
}

QAction* frmMain::mnuView(int index) const {
    return index >= 0 && index < static_cast<int>(mmnuView.size()) ? mmnuView[index] : nullptr;
}

QAction* frmMain::mnuAddInTools(int index) const {
    return index >= 0 && index < static_cast<int>(mmnuAddInTools.size()) ? mmnuAddInTools[index]
                                                                         : nullptr;
}

QAction* frmMain::mnuHelp(int index) const {
    auto found = mmnuHelp.find(index);
    return found != mmnuHelp.end() ? found->second : nullptr;
}

QAction* frmMain::ToolButton(const QString& key) const {
    for (QAction* action : mtoolButtons) {
        if (action->objectName() == key)
            return action;
    }
    return nullptr;
}

QAction* frmMain::ToolButton(int number) const {
    return number >= 1 && number <= static_cast<int>(mtoolButtons.size()) ? mtoolButtons[number - 1]
                                                                          : nullptr;
}

QWidget* frmMain::picContainer(int tab) const {
    return tab >= 0 && tab < static_cast<int>(mpicContainer.size()) ? mpicContainer[tab] : nullptr;
}

QGroupBox* frmMain::fraFrame(int index) const {
    return index >= 0 && index < static_cast<int>(mfraFrame.size()) ? mfraFrame[index] : nullptr;
}

QLabel* frmMain::StatusPanel(int panel) const {
    return panel >= 1 && panel <= 4 ? mpnlStatus[static_cast<std::size_t>(panel - 1)] : nullptr;
}

// --- Start-up ---------------------------------------------------------------------------

bool frmMain::Form_Load() {
    try {
        // The start asks about the installed browsers in several places: one look serves
        // them all, up to the command line's work.
        std::optional<platform::modAPI::DetectionScope> browsers(std::in_place);
        try {
            platform::modLogging::WriteLogHeader();
        } catch (const std::exception& error) {
            // A program folder the user cannot write (an installation for all users) loses
            // the trace, never the program's work: a hidden apply would otherwise do nothing
            // and end as if it had worked.
            std::cerr << "Wendaro: the debug log cannot be written: "
                      << winsys::AnsiToUtf8(error.what()) << '\n';
        }
        LogMessage("frmMain - Form_Load", LOG_DEBUG);
        ui::HourglassGuard hourglass;
        mblnActivated = false;
        RegisterWindow();
        LocalizeForm();

        mstrOSTag = browsers::TrimBlanks(platform::modAPI::GetCurrentOSTag());
        if (mstrOSTag.empty()) {
            // Hidden first, so that closing asks nothing.
            StatusPanel(3)->setVisible(false);
            platform::MsgBox(
                "The current operating system is not supported by this version of Wendaro.  "
                "Please check the Wendaro web site to see if there is an updated version "
                "available.",
                platform::vbCritical, "Non-Supported Operating System");
            RefuseCommandLine();
            Form_Unload();
            return false;
        }

        platform::modUtilities::SetHelpFile();
        mblnAutoReset =
            platform::modUtilities::GetRegSetting(kApp, "Options", "AutoReset", "0") == "1";
        // A command line is one apply for the other programs, from the reading of the
        // running system to its last switch: a profile that applies itself on loading and
        // the apply switch after it are never split by another program's apply, and what
        // this run leaves as it is, is what that apply left.
        std::optional<winsys::ApplyLock> applying;
        if (!mstrCommandLine.empty())
            LockMachineForApply(applying);
        mobjMRU = std::make_unique<platform::clsMRUList>();
        mobjMRU->GetRecentList();
        InitializeMenu();
        InitializeForm();
        InitializeAddIns();
        browsers.reset();

        if (!mstrCommandLine.empty()) {
            ProcessCommandLineSwitches();
            if (mblnExitAfterSwitches) {
                Form_Unload();
                return false;
            }
        }
    } catch (const UnsupportedSystem&) {
        RefuseCommandLine();
        Form_Unload();
        return false;
    } catch (const std::exception& error) {
        LogCaught("frmMain:Form_Load", error);
    }
    return true;
}

void frmMain::InitializeForm() {
    LogMessage("frmMain - InitializeForm", LOG_DEBUG);
    ui::HourglassGuard hourglass;
    // A failed build of the display must not leave the guards set: every later edit would
    // then be ignored.
    const bool wasRefreshing = mblnRefreshing;
    const bool wasLoading = mblnLoading;
    const bool wasChanged = mblnChanged;
    try {
        mblnShowNICWarning =
            platform::modUtilities::GetRegSetting(kApp, "Options", "NICWarning", "0") == "0";
        LogMessage(std::string("frmMain - InitializeForm: mblnShowNICWarning = ") +
                       (mblnShowNICWarning ? "True" : "False"),
                   LOG_DEBUG);
        setWindowTitle(RunningSystemCaption());
        mblnRefreshing = true;
        mblnLoading = false;
        mblnChanged = false;

        mobjConfig = mDocumentFactory ? mDocumentFactory() : std::make_unique<clsWdoConfig>();

        ToolButton(QStringLiteral("tlbSave"))->setEnabled(true);
        mnuFile(1)->setEnabled(true);
        mnuFile(2)->setEnabled(true);

        if (mobjConfig->IEInstalled()) {
            LogMessage("frmMain - InitializeForm: Internet Explorer is Installed", LOG_DEBUG);
            mobjIE = mobjConfig->GetIEConfig();
        }
        if (mobjConfig->NNInstalled()) {
            LogMessage("frmMain - InitializeForm: Netscape Navigator/Mozilla is Installed",
                       LOG_DEBUG);
            mobjNN = mobjConfig->GetNNConfig();
        }
        if (mobjConfig->OperaInstalled()) {
            LogMessage("frmMain - InitializeForm: Opera is Installed", LOG_DEBUG);
            mobjOpera = mobjConfig->GetOperaConfig();
        }

        mobjNetConfig = mobjConfig->GetNetConfig();
        InitializeNICControls();
        InitializeMiscControls();

        if (mobjConfig->IEInstalled())
            InitializeIEControls();
        SetBrowserSection(mobjConfig->IEInstalled(), 1, QStringLiteral("tlbEnableIE"), 3);
        mobjConfig->ApplyIE(mobjConfig->IEInstalled());
        if (mobjConfig->NNInstalled()) {
            InitializeNetscapeControls();
            LoadNNProfiles();
        }
        SetBrowserSection(mobjConfig->NNInstalled(), 2, QStringLiteral("tlbEnableNetscape"), 4);
        mobjConfig->ApplyNN(mobjConfig->NNInstalled());
        if (mobjConfig->OperaInstalled())
            InitializeOperaControls();
        SetBrowserSection(mobjConfig->OperaInstalled(), 3, QStringLiteral("tlbEnableOpera"), 5);
        mobjConfig->ApplyOpera(mobjConfig->OperaInstalled());

        mSSTab->setTabEnabled(0, true);
        ToolButton(QStringLiteral("tlbEnableGeneral"))->setChecked(true);
        mnuView(2)->setChecked(true);
        mobjConfig->ApplyGeneral(true);

        EnableNextTab();

        StatusPanel(3)->setVisible(false);
        StatusPanel(4)->setVisible(false);
        StatusPanel(1)->setText(
            ui::ToQString("Last file applied: " + platform::modUtilities::GetRegSetting(
                                                      kApp, "Options", "LastFileApplied", "None")));
        StatusPanel(2)->setText(QStringLiteral("Debug Version"));

        // Showing the values wrote them through the setters; nothing is pending yet.
        if (mobjIE)
            mobjIE->IsModified(false);
        if (mobjNN)
            mobjNN->IsModified(false);
        if (mobjOpera)
            mobjOpera->IsModified(false);

        mblnRefreshing = false;
        mblnChanged = false;
        LogMessage("frmMain - InitializeForm - Done.", LOG_DEBUG);
    } catch (const UnsupportedSystem&) {
        mblnRefreshing = wasRefreshing;
        mblnLoading = wasLoading;
        mblnChanged = wasChanged;
        throw;
    } catch (const std::exception& error) {
        mblnRefreshing = wasRefreshing;
        mblnLoading = wasLoading;
        mblnChanged = wasChanged;
        LogCaught("frmMain:InitializeForm", error);
        platform::MsgBox(Description(error), platform::vbExclamation, "Error");
    }
}

// The tab, the toolbar button and the View item show the section on exactly when the
// browser is installed; a browser that is not is locked off in all three.
void frmMain::SetBrowserSection(bool installed, int tab, const QString& button, int viewItem) {
    QAction* toolButton = ToolButton(button);
    mSSTab->setTabEnabled(tab, installed);
    toolButton->setEnabled(installed);
    toolButton->setChecked(installed);
    mnuView(viewItem)->setChecked(installed);
    mnuView(viewItem)->setEnabled(installed);
}

void frmMain::InitializeMenu() {
    LogMessage("frmMain - InitializeMenu", LOG_DEBUG);
    ui::HourglassGuard hourglass;
    try {
        for (auto& [index, item] : mmnuFile) {
            if (index >= 12)
                item->setVisible(false);
        }
        if (!mobjMRU)
            return;
        const auto& files = mobjMRU->FileList();
        const long maxFile = platform::clsMRUList::StoredMaxFile();
        const long count = std::min(static_cast<long>(files.size()), maxFile);
        if (!files.empty() && count >= 1) {
            mmnuFile[12]->setVisible(true);
            for (long i = 1; i <= count; ++i) {
                const int index = 12 + static_cast<int>(i);
                QAction* item = mnuFile(index);
                if (item == nullptr) {
                    item = mmnuFileMenu->addAction(QString());
                    item->setObjectName(ui::ArrayName(QStringLiteral("mnuFile"), index));
                    mmnuFile[index] = item;
                }
                // Opening a recent file is the Open command's work: the item is usable
                // exactly when that command is.
                item->setEnabled(mnuFile(0)->isEnabled());
                item->setVisible(true);
                item->setText(ui::ToQString("&" + std::to_string(i) + ". ") +
                              ui::LiteralMenuText(ui::ToQString(
                                  mobjMRU->GetFileName(files[static_cast<std::size_t>(i - 1)]))));
            }
        }
    } catch (const std::exception& error) {
        LogCaught("frmMain:InitializeMenu", error);
    }
}

void frmMain::RefreshDisplay() {
    LogMessage("frmMain - RefreshDisplay", LOG_DEBUG);
    mobjConfig.reset();
    InitializeForm();
    InitializeAddIns();
    mblnChanged = false;
}

void frmMain::EnableNextTab() {
    LogMessage("frmMain - EnableNextTab", LOG_DEBUG);
    for (int tab = 0; tab < mSSTab->count(); ++tab) {
        if (mSSTab->isTabEnabled(tab)) {
            mSSTab->setCurrentIndex(tab);
            SSTab_Click(0);
            return;
        }
    }
}

void frmMain::LocalizeForm() {
    LogMessage("frmMain - LocalizeForm", LOG_DEBUG);
    // Dozens of lookups: the language is found once for all of them.
    const loc::LanguageScope language;
    // Another language chosen later starts from the design captions again.
    auto localizeMenu = [](const std::vector<QObject*>& objects, const char* prefix) {
        std::vector<std::unique_ptr<ui::LocalizableObject>> items;
        std::vector<platform::ILocalizableControl*> controls;
        for (QObject* object : objects) {
            ui::RestoreDesignCaption(object);
            items.push_back(std::make_unique<ui::LocalizableObject>(object));
            controls.push_back(items.back().get());
        }
        loc::SetControlArrayCaption(controls, "Menus", prefix, false);
        // The name of an item's shortcut, from [Shortcuts] like its caption; the menu shows
        // the text after a tab in place of the key's own name.
        for (const auto& item : items) {
            auto* action = qobject_cast<QAction*>(item->Object());
            if (action == nullptr || action->shortcut().isEmpty())
                continue;
            const std::string shown =
                loc::GetLocalizedValue(item->Index(), "Shortcuts", prefix, "");
            if (!shown.empty())
                action->setText(action->text() + QLatin1Char('\t') + ui::ToQString(shown));
        }
    };
    localizeMenu({mmnuMain.begin(), mmnuMain.end()}, "Main");
    std::vector<QObject*> fileItems;
    for (auto& [index, item] : mmnuFile) {
        if (index <= 12)
            fileItems.push_back(item);
    }
    localizeMenu(fileItems, "File");
    localizeMenu({mmnuView.begin(), mmnuView.end()}, "View");
    localizeMenu({mmnuAddInTools.begin(), mmnuAddInTools.end()}, "AddInTools");
    std::vector<QObject*> helpItems;
    for (auto& [index, item] : mmnuHelp)
        helpItems.push_back(item);
    localizeMenu(helpItems, "Help");

    std::vector<std::unique_ptr<ToolTipTarget>> tips;
    std::vector<platform::ILocalizableToolbarButton*> buttons;
    for (QAction* action : mtoolButtons) {
        ui::RestoreDesignCaption(action);
        tips.push_back(std::make_unique<ToolTipTarget>(action));
        buttons.push_back(tips.back().get());
    }
    loc::SetToolbarTooltips(buttons, "ToolbarTips", "Main");

    // The Opera tab keeps its name in every language.
    const std::pair<int, int> tabs[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}};
    for (auto [tab, key] : tabs) {
        mSSTab->setTabText(
            tab, ui::ToQString(loc::GetLocalizedValue(key, "Tabs", "Main", kTabCaptions[tab])));
    }

    const ControlArrays arrays(this, {QStringLiteral("fraFrame"), QStringLiteral("lblLabel"),
                                      QStringLiteral("chkOption"), QStringLiteral("optOption")});
    loc::SetControlArrayCaption(arrays.Controls(0), "Frames", "Main", false);
    loc::SetControlArrayCaption(arrays.Controls(1), "Labels", "Main", true);
    loc::SetControlArrayCaption(arrays.Controls(2), "Checkboxes", "Main", false);
    loc::SetControlArrayCaption(arrays.Controls(3), "RadioButtons", "Main", false);
    if (auto* button = findChild<QObject*>(QStringLiteral("cmdButton(1)"))) {
        ui::RestoreDesignCaption(button);
        ui::LocalizableObject target(button);
        loc::SetControlCaption(target, 4, "Buttons", "");
    }
}

void frmMain::SelectLanguage() {
    LogMessage("frmMain - SelectLanguage", LOG_DEBUG);
    try {
        // The running system's caption is the one caption made of a message; a profile's
        // names its file.
        const bool systemShown = windowTitle() == RunningSystemCaption();
        ui::frmLanguage dialog(this);
        (void)ui::RunDialog(dialog);
        // The dialog has stored the language; the other windows take it when they open.
        if (!dialog.Cancelled()) {
            LocalizeForm();
            if (systemShown)
                setWindowTitle(RunningSystemCaption());
        }
    } catch (const std::exception& error) {
        LogCaught("frmMain:SelectLanguage", error);
    }
}

// --- Activation, closing, unloading -----------------------------------------------------

void frmMain::Form_Activate() {
    if (mblnUnloaded)
        return;
    if (!mblnActivated) {
        // The running copy is one whose window was registered before this one's and is
        // shown: two copies shown together each see the other, and only the later one gives
        // way. A hidden run's window is never shown, and giving way to it would leave the
        // user with no window at all.
        winsys::HWND otherCopy = 0;
        for (const winsys::WindowInfo& window : winsys::ListWindows()) {
            if (window.className == kWindowClass && window.handle != mhWnd && window.visible &&
                (mhWnd == 0 || window.handle < mhWnd) &&
                (otherCopy == 0 || window.handle < otherCopy))
                otherCopy = window.handle;
        }
        if (otherCopy != 0) {
            mblnActivated = true;
            // A copy that gives way carries no caption, so that nothing takes it for the
            // running one.
            setWindowTitle(QString());
            // The copy found is the one brought forward: a search by its title would miss a
            // title whose end, where the program's name stands, lies beyond what it reads.
            platform::modFindPartEnum::ActivateWindow(otherCopy);
            close();
            return;
        }
    }
    mblnActivated = true;
}

bool frmMain::Form_QueryUnload() {
    LogMessage("frmMain - Form_QueryUnload", LOG_DEBUG);
    if (!HasUnsavedChanges())
        return true;
    switch (
        platform::MsgBox(loc::GetMessageText(3), platform::vbYesNoCancel + platform::vbQuestion)) {
        case platform::vbYes:
            // A save that failed keeps the window, so that the changes are not lost; a
            // Save As dialog cancelled by the user closes it.
            return SaveFile() != SaveOutcome::Failed;
        case platform::vbNo:
            return true;
        default:
            return false;
    }
}

void frmMain::Form_Unload() {
    if (mblnUnloaded)
        return;
    LogMessage("frmMain - Form_Unload", LOG_DEBUG);
    mblnUnloaded = true;
    CancelUpdateCheck();
    if (mobjMRU)
        mobjMRU->SetRecentList();
    mobjMRU.reset();
    mobjIE.reset();
    mobjNN.reset();
    mobjOpera.reset();
    mobjNetConfig.reset();
    mcolAddIns.Clear();
    mobjConfig.reset();
    if (mhWnd != 0) {
        winsys::DestroyWindow(mhWnd);
        mhWnd = 0;
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!mblnUnloaded && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

// --- The machine's window table ---------------------------------------------------------

void frmMain::RegisterWindow() {
    if (mhWnd != 0)
        return;
    try {
        winsys::WindowSpec spec;
        spec.className = kWindowClass;
        spec.title = ui::FromQString(windowTitle());
        spec.visible = isVisible();
        mhWnd = winsys::CreateProgramWindow(spec);
    } catch (const std::exception& error) {
        LogCaught("frmMain:RegisterWindow", error);
    }
}

void frmMain::SyncWindowTable() {
    if (mhWnd == 0 || mblnSyncingTable)
        return;
    mblnSyncingTable = true;
    try {
        const std::string title = ui::FromQString(windowTitle());
        char shown[256] = {};
        winsys::GetWindowTextA(mhWnd, shown, sizeof shown);
        if (title != shown)
            winsys::SetWindowTextA(mhWnd, title.c_str());
        // The table tells other programs what a person sees; each change is journaled, so
        // only real changes are written.
        const bool visible = isVisible();
        const bool minimized = visible && isMinimized();
        if (visible != (winsys::IsWindowVisible(mhWnd) != 0) ||
            minimized != (winsys::IsIconic(mhWnd) != 0)) {
            winsys::ShowWindow(mhWnd, !visible    ? winsys::SW_HIDE
                                      : minimized ? winsys::SW_SHOWMINNOACTIVE
                                                  : winsys::SW_SHOWNOACTIVATE);
        }
    } catch (const std::exception& error) {
        LogCaught("frmMain:SyncWindowTable", error);
    }
    mblnSyncingTable = false;
}

// Another program (a second copy) brought this window forward in the table: the real
// window follows.
void frmMain::OnWindowTableChanged() {
    if (mWindowTableWatcher != nullptr) {
        const QString table =
            QString::fromStdString(winsys::CurrentMachine().StatePath("windows.ini").string());
        if (!mWindowTableWatcher->files().contains(table))
            mWindowTableWatcher->addPath(table);
    }
    if (mhWnd == 0 || mblnSyncingTable || mblnUnloaded)
        return;
    for (const winsys::WindowInfo& window : winsys::ListWindows()) {
        if (window.handle != mhWnd)
            continue;
        if (isMinimized() && !window.minimized)
            showNormal();
        if (window.foreground && !mblnWasForeground) {
            raise();
            activateWindow();
        }
        mblnWasForeground = window.foreground;
    }
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    SyncWindowTable();
    if (mWindowTableWatcher == nullptr && mhWnd != 0) {
        mWindowTableWatcher = new QFileSystemWatcher(this);
        connect(mWindowTableWatcher, &QFileSystemWatcher::fileChanged, this,
                &frmMain::OnWindowTableChanged);
        connect(mWindowTableWatcher, &QFileSystemWatcher::directoryChanged, this,
                &frmMain::OnWindowTableChanged);
        mWindowTableWatcher->addPath(
            QString::fromStdString(winsys::CurrentMachine().Folder().string()));
        OnWindowTableChanged();
    }
    // Some platforms never activate a window nobody sees; the first showing counts then.
    QMetaObject::invokeMethod(
        this, [this] { Form_Activate(); }, Qt::QueuedConnection);
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowStateChange)
        SyncWindowTable();
}

bool frmMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QMainWindow::event(event);
}

}  // namespace app
