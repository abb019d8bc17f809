#pragma once
// The main program's window and its first object: creating and loading it starts the
// program, unloading it ends it. One class split into a file per concern:
//   frmMain.cpp             layout, start-up, life cycle, refresh, localization
//   frmMain_Status.cpp      UpdateStatusBar and the four panels
//   frmMain_General.cpp     General tab               frmMain_Apply.cpp     applying
//   frmMain_Address.cpp     address entry and checks  frmMain_Report.cpp    settings report
//   frmMain_File.cpp        open, save, recent files  frmMain_Menus.cpp     commands wiring
//   frmMain_CommandLine.cpp command-line switches
//   frmMain_Browsers.cpp, frmMain_IE.cpp, frmMain_Netscape.cpp, frmMain_Opera.cpp
//                           browser tabs
//   frmMain_Advanced.cpp    Advanced tab              frmMain_AddIns.cpp    add-ins
//   frmMain_Updates.cpp     options dialog, update check
//
// Controls carry their names as objectName: menus `mnuMain(0..3)`, menu items
// `mnuFile(i)`, `mnuView(i)`, `mnuAddIns(i)`, `mnuAddInTools(i)`, `mnuHelp(i)` (QAction),
// toolbar `tbarTools` with its buttons named by key (`tlbOpen`, `tlbApply`...), the tab
// strip `SSTab` with `picContainer(0..4)` and the frames `fraFrame(0..14)`, the status bar
// `sbStatus` with the panels `sbStatusPanel(1..4)`. A menu item whose command is not wired
// yet stays disabled.
//
// The window registers itself in the machine's window table (class kWindowClass), so that
// a second copy finds the first through the same calls as any other program's window.

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DomainAccount.h"
#include "app/IAddIn.h"
#include "winsys/WinUser.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;

namespace platform {
class clsMRUList;
}
namespace netconfig {
class INetConfig;
}
namespace winsys {
class ApplyLock;
}
namespace browsers {
class InternetExplorerLib;
class NavigatorLib;
class OperaLib;
}  // namespace browsers

namespace app {

class clsWdoConfig;
struct CommandSwitch;
namespace modIPAddress {
struct AddressPairs;
}

class frmMain : public QMainWindow {
    Q_OBJECT

public:
    // The window class under which the main window stands in the machine's window table.
    static constexpr const char* kWindowClass = "WdoMainWindow";
    // What every caption of the main window ends with.
    static constexpr const char* kTitleSuffix = "- Wendaro";

    // Builds the controls (menus, toolbar, tabs, status bar); loads nothing.
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // ------------------------------------------------------------------------------------
    // --- Start-up and life cycle ---
    // ------------------------------------------------------------------------------------

    // The command line after the program path, as ProcessCommandLineSwitches sees it.
    void SetCommandLine(const std::string& commandLine) { mstrCommandLine = commandLine; }
    const std::string& CommandLine() const { return mstrCommandLine; }

    // The load step. False when the program ends without showing the window (unsupported
    // system, switches that end the program); the window has then been unloaded.
    bool Form_Load();
    // The first activation: a second copy gives way to the first and closes.
    void Form_Activate();
    // The closing question. True when the window may close.
    bool Form_QueryUnload();
    // Writes the recent files back and lets go of the document and the parts.
    void Form_Unload();
    // True once the window has been unloaded (it then only waits to be destroyed).
    bool IsUnloaded() const { return mblnUnloaded; }

    void InitializeMenu();
    void InitializeForm();
    void RefreshDisplay();
    void EnableNextTab();
    void LocalizeForm();
    // Shows the language dialog; on OK the captions change at once.
    void SelectLanguage();
    // Makes the profile document of InitializeForm (tests put failures in here); the
    // default reads the running system.
    using DocumentFactory = std::function<std::unique_ptr<clsWdoConfig>()>;
    void SetDocumentFactory(DocumentFactory factory) { mDocumentFactory = std::move(factory); }
    // The handle of this window in the machine's window table (0 before the load).
    winsys::HWND WindowHandle() const { return mhWnd; }

    // ------------------------------------------------------------------------------------
    // --- Change state and status bar ---
    // ------------------------------------------------------------------------------------
    // Codes: 0 saved, 1 applied, 3 changed, 4 restart needed, 5 changed and restart needed.
    static constexpr std::int32_t kStatusSaved = 0;
    static constexpr std::int32_t kStatusApplied = 1;
    static constexpr std::int32_t kStatusChanged = 3;
    static constexpr std::int32_t kStatusRestart = 4;
    static constexpr std::int32_t kStatusChangedRestart = 5;
    void UpdateStatusBar(std::int32_t code);
    // Panel 3 (unsaved changes) and panel 4 (restart needed) are shown.
    bool HasUnsavedChanges() const;
    bool NeedsRestart() const;

    // ------------------------------------------------------------------------------------
    // --- Controls: access by index as the other parts address them ---
    // ------------------------------------------------------------------------------------
    QMenu* mnuMain(int index) const;
    QAction* mnuFile(int index) const;  // 13 and up: the recent files (null when not made)
    QAction* mnuView(int index) const;
    QAction* mnuAddInTools(int index) const;
    QAction* mnuHelp(int index) const;
    QMenu* AddInsMenu() const { return mmnuAddIns; }
    QToolBar* tbarTools() const { return mtbarTools; }
    // A toolbar button by its key ("tlbSave") or its number 1..11.
    QAction* ToolButton(const QString& key) const;
    QAction* ToolButton(int number) const;
    QTabWidget* SSTab() const { return mSSTab; }
    // The container of a tab page (0..4), where the tab's controls go.
    QWidget* picContainer(int tab) const;
    QGroupBox* fraFrame(int index) const;
    QLabel* StatusPanel(int panel) const;  // 1..4

    // ------------------------------------------------------------------------------------
    // --- Shared state of the window's parts ---
    // Public so that the parts' tests can read it; only the window's procedures write it.
    // ------------------------------------------------------------------------------------
    std::unique_ptr<clsWdoConfig> mobjConfig;
    std::shared_ptr<netconfig::INetConfig> mobjNetConfig;
    std::shared_ptr<browsers::InternetExplorerLib> mobjIE;
    std::shared_ptr<browsers::NavigatorLib> mobjNN;
    std::shared_ptr<browsers::OperaLib> mobjOpera;
    std::unique_ptr<platform::clsMRUList> mobjMRU;
    AddInCollection mcolAddIns;
    bool mblnRefreshing = false;
    bool mblnLoading = false;
    bool mblnAutoReset = false;
    bool mblnChanged = false;
    bool mblnAdapterAvailable = false;
    bool mblnExitAfterSwitches = false;
    bool mblnShowNICWarning = false;
    bool mblnActivated = false;
    std::string mstrOSTag;

    // ------------------------------------------------------------------------------------
    // --- General tab ---
    // ------------------------------------------------------------------------------------
    // Makes the General tab's controls in fraFrame(0) and fraFrame(1).
    void BuildGeneralTab();
    // Fills the General tab from mobjNetConfig; clears the part's marks unless loading.
    void InitializeNICControls();
    void NICSelected();
    // While a profile loads: shows the running values of the adapter it chose, when that is
    // another one than the adapter shown, and leaves the part as the profile made it.
    void ShowChosenAdapterAsItRuns(netconfig::INetConfig& net);
    void EnableNICControls(bool enable);
    void ShowDHCPAndWINS(netconfig::INetConfig& net);
    void HoldStaticAddresses();
    void DHCPToggled(bool on);
    void WINSToggled(bool on);
    void DefaultPrinterSelected();
    void PrinterOptions();
    void ModifyCredentials();
    void IPAddressIndexSelected();

    // The handlers of the window's control arrays, shared by every tab: one per array, the
    // row of the index, then the status-bar update (text and check boxes: 3, or 5 while the
    // network part needs a restart; options: 3; lists: 5 only while a restart is needed).
    void txtField_Change(int index);
    void chkOption_Click(int index);
    void optOption_Click(int index);
    void cboList_Click(int index);
    void cmdButton_Click(int index);
    void txtField_GotFocus(int index);
    void txtField_LostFocus(int index);

    // The document's network part; throws std::logic_error when there is none (after the
    // window was unloaded), which the handlers log instead of writing.
    netconfig::INetConfig& NetworkPart() const;

    // Members of the control arrays (null when the index has none).
    QLineEdit* txtField(int index) const;
    QCheckBox* chkOption(int index) const;
    QComboBox* cboList(int index) const;
    QPushButton* cmdButton(int index) const;
    QRadioButton* optOption(int index) const;

    // A tab makes the members of the control arrays through these, giving the row that the
    // array's handler runs for the index. A text box's `limit` bounds what the user can type
    // (0: none); text set by code is shown whole. A check box's row returns the status code
    // it passes (normally 3).
    QLineEdit* AddTextField(QWidget* parent, int index, int limit,
                            std::function<void(const std::string&)> row);
    QCheckBox* AddCheckBox(QWidget* parent, int index, const QString& caption,
                           std::function<std::int32_t(bool)> row);
    QRadioButton* AddOption(QWidget* parent, int index, const QString& caption,
                            std::function<void()> row);
    QComboBox* AddList(QWidget* parent, int index, std::function<void()> row);
    // A list of names the machine brings (adapters, printers, dial-up entries, Netscape
    // profiles): its longest name does not widen the window.
    QComboBox* AddNameList(QWidget* parent, int index, std::function<void()> row);
    QComboBox* AddList(QComboBox* list, int index, std::function<void()> row);
    QPushButton* AddButton(QWidget* parent, int index, const QString& caption,
                           std::function<void()> row);
    // Replaces the row of a button (the advanced printer settings dialog plugs in here).
    void SetButtonRow(int index, std::function<void()> row);

    // The addresses, masks, gateways and DNS servers that an apply or a save would write
    // are valid, as the network part holds them. Otherwise shows the message of the first
    // invalid one, brings its entry and box forward with the focus and returns false:
    // nothing may be applied or saved until it is corrected. Values in boxes the tab keeps
    // disabled, and all of them while the General section is off, are not checked.
    bool CheckNetworkAddresses();
    // The entry of the IP lists (from 0, as cboList(1) counts) that shows entry `listEntry`
    // of the network part's lists.
    int ShownEntry(int listEntry) const;

    // Rows 2, 3 and 4 of txtField_Change: the shown IP entry, mask entry and gateways.
    void IPAddressChanged(std::string text);
    void IPMaskChanged(std::string text);
    void GatewayChanged(std::string text);
    // Forgets the lists held while DHCP is on (an address or mask box changed).
    void DropHeldIPLists();
    // The entry of the IP lists chosen in cboList(1), from 0.
    int SelectedIPEntry() const;
    // Writes the joined IP address and mask lists into the network part.
    void JoinIPLists(bool addressEdited);
    // After a refill from a loaded profile: writes the profile's IP address and mask lists
    // into the network part, marked for the apply, when they differ from `shownBefore`, the
    // lists the tab held before the refill.
    void MarkLoadedIPLists(const modIPAddress::AddressPairs& shownBefore);

    std::vector<std::string> mvarIPAddresses;
    std::vector<std::string> mvarIPMasks;
    std::string mstrSavedIPAddress;
    std::string mstrSavedIPMask;
    std::string mstrSavedGateway;
    // The whole address and mask lists held with the saved texts while DHCP is on: a fill
    // or adapter selection replaces the arrays from the part's emptied lists meanwhile.
    // Dropped when an address or mask box changes, as the saved texts are replaced then.
    std::vector<std::string> mvarHeldIPAddresses;
    std::vector<std::string> mvarHeldIPMasks;
    // Set while InitializeNICControls runs, whose adapter selections end in its own marks.
    bool mblnFillingNICControls = false;
    // --- end General tab ---

    // ------------------------------------------------------------------------------------
    // --- Applying ---
    // ------------------------------------------------------------------------------------
    // The interactive apply (File > Apply Configuration, the toolbar, a profile that applies
    // itself when opened): questions, the domain account, the apply, the restart decision.
    void ApplyCurrentConfiguration();
    // Lets the document apply and, when every part and add-in wrote what it was given,
    // records LastFileApplied and LastNICApplied; true when an add-in asks for a restart.
    // Applies nothing while an address value is invalid.
    bool ApplyConfiguration();
    // Asks for the domain account for one apply; nothing when the user cancelled.
    std::optional<DomainAccount> PromptForCredentials();
    // For a "{Prompt}" account: asks for it and lends it to the network part in `lent`.
    // False when nobody gave one (cancelled, or no display): nothing may be applied then.
    bool LendPromptedAccount(std::optional<PromptedAccount>& lent);
    // What the last ApplyConfiguration could not write, by the names the user sees: the
    // captions of the settings on their tabs, a browser tab's caption for a whole part, an
    // add-in's name. Empty when everything was written.
    std::vector<std::string> mvarNotApplied;
    // The last ApplyConfiguration stopped on an error or refused an invalid address.
    bool mblnApplyFailed = false;
    // The last ApplyConfiguration wrote a network setting that needs a restart, or an add-in
    // asked for one.
    bool mblnApplyLeftRestart = false;
    // The window's apply left its restart to the command line's switches: nobody was there
    // to answer the restart dialog.
    bool mblnRestartLeftToSwitches = false;
    // Tells that Windows refused what `mode` (a restart mode) asked of it, which answered
    // `result` (0: refused): a failure of the command line's run, and a message unless the
    // run is a hidden one. Nothing when the mode asks Windows for nothing ("0").
    void ReportRefusedRestart(const std::string& mode, std::int32_t result);
    // --- end Applying ---

    // ------------------------------------------------------------------------------------
    // --- Files, menus, the settings report and the command line ---
    // ------------------------------------------------------------------------------------
    // How a save asked for by the closing question ended.
    enum class SaveOutcome { Saved, Cancelled, Failed };
    // Saves the document to its file (Save As when it has none). Failed: an error was
    // shown (message 19) and the file was not written; Cancelled: the Save As dialog was
    // cancelled.
    SaveOutcome SaveFile();
    SaveOutcome SaveFileAs();
    // The open dialog, then OpenConfigurationFile.
    void OpenFile();
    // Opens the recent file at `position` (1 = the most recent).
    void OpenMRUFile(int position);
    // Loads the profile into the document and shows it on every tab; true when it was
    // opened (its own auto-apply included). A bare name is taken from the current folder.
    bool OpenConfigurationFile(std::string path);
    // Writes the document to `path`, completed as an open completes it; true when it was
    // written (message 19 otherwise).
    bool SaveConfigurationFile(std::string path);
    void ExitApplication();

    // The settings report: the menu front ends, and the report of the
    // document as it stands, raising what fails.
    void ExportSettings();
    void PrintSetup();
    void PrintConfiguration();
    void ExportReport(const std::string& file);
    void PrintReport();

    // Connects the menu items and toolbar buttons to their commands and enables them.
    void InitializeCommands();
    void mnuFile_Click(int index);
    void mnuView_Click(int index);
    void mnuHelp_Click(int index);
    void tbarTools_ButtonClick(const QString& key);
    // Enables the frames of the tab now shown; `previousTab` is the tab shown before.
    void SSTab_Click(int previousTab);
    // The section switches of the View menu (the toolbar has its own path).
    void EnableGeneralTab();
    void EnableIETab();
    void EnableNetscapeTab();
    void EnableOperaTab();
    void DisplayHelpContents();
    void DisplayWhatsThisHelp();
    bool InWhatsThisMode() const;
    void DisplayAboutDialog();

    // The command line: the program hands over its argument vector, whose tokens keep host
    // paths whole; without one the text of SetCommandLine is read the Windows way.
    void SetCommandArguments(std::vector<std::string> arguments) {
        mCommandArguments = std::move(arguments);
    }
    std::vector<std::string> GetCommandLineArgs(std::size_t maxArgs = 10);
    std::string GetSwitch(std::string_view name, const std::vector<std::string>& args);
    // Splits the command line and runs its switches; may set mblnExitAfterSwitches.
    void ProcessCommandLineSwitches();
    // The program's exit status after a run that ended after its switches: 1 when one of
    // them failed, else 0.
    int CommandLineExitCode() const;
    // What the switches of this run could not do, in order.
    const std::vector<std::string>& CommandLineFailures() const { return mCommandFailures; }

private:
    class WhatsThisState;
    // The document and its network part; raise error 91 when the window holds none (a
    // display that could not be built, an unloaded window).
    clsWdoConfig& Document() const;
    netconfig::INetConfig& NetPart() const;
    // Where the file dialogs start. FileDialogFolder: the open profile's folder, or the
    // user's documents folder, with no name offered; for files that are no profile (the
    // report's export), whose dialog must never offer the profile itself to be written over.
    // ProfileDialogStart: the open profile itself, offered in its folder (Open, Save As).
    std::string FileDialogFolder() const;
    std::string ProfileDialogStart() const;
    void ShowSectionFlags();
    void SetSectionFlag(int section, bool enabled);
    bool SectionFlag(int section) const;
    void SectionFromMenu(int section);
    void SectionFromToolbar(int section);
    void RecordCommandFailure(const std::string& what);
    // Writes what failed to standard error, one "Wdo: " line each.
    void SayCommandFailures() const;
    // False when a profile that load was to open was not opened. `restartNeeded`: what the
    // restart switches act on was due, not only asked for by force.
    bool RunSwitch(const CommandSwitch& row, const std::string& value, bool* force,
                   bool restartNeeded);
    void ApplyFromCommandLine();
    // The machine's apply lock, taken for this program's apply; the debug log says when
    // another program's apply is waited for. Once a wait of this run has run out, the later
    // ones try once: a command line waits for another program's apply once, not per step.
    void LockMachineForApply(std::optional<winsys::ApplyLock>& lock);
    bool mblnApplyTurnMissed = false;
    bool LoadFromCommandLine(const std::string& path);
    void ReportApplyFailures();
    void ReportSaveWithoutAddIns();
    void ReportSaveWithoutUnreadSettings();
    std::string NotLoadedAddIns() const;
    // "a, b, c"
    static std::string JoinNames(const std::vector<std::string>& names);
    // The restart dialog; `restartDue` tells it whether an apply or a loaded profile needs
    // the restart, or the switch force asked for it. A request Windows refused is told.
    // True when nobody could answer it (no display): the restart is still due.
    bool ShowRestartDialog(bool restartDue);
    // What this run's applies left to the restart switches: the restart that the apply
    // switch's apply left due, or one that a profile's own apply left to them because nobody
    // could answer its restart dialog.
    bool RestartLeftByApplies(bool applySwitchRan) const;
    // The run ends on a system the program does not serve: what the command line asked
    // for counts as failed.
    void RefuseCommandLine();
    // Ends a run whose arguments hold some that no switch takes, before any switch acts;
    // true when it did.
    bool RefuseStrayArguments();

    std::optional<std::vector<std::string>> mCommandArguments;
    std::vector<std::string> mCommandFailures;
    bool mblnRunningSwitches = false;
    int mintShownTab = 0;
    WhatsThisState* mWhatsThis = nullptr;

public:
    // --- end Files, menus and command line ---

    // ------------------------------------------------------------------------------------
    // --- Browser tabs ---
    // Each control of the three tabs stores every change of its shown value at once in its
    // browser part (through the shared handlers of the control arrays), also while a fill
    // writes it; a fill compares first and writes only what differs. Controls:
    // txtField(14..55), chkOption(7..12, 15..22), optOption(0..6), cboList(3..5),
    // cmdButton(1), lblLabel(12..35), lblLabelSep(0..15).
    // ------------------------------------------------------------------------------------
    void InitializeIEControls();
    void InitializeNetscapeControls();
    void LoadNNProfiles();
    void InitializeOperaControls();
    // Builds the controls of the three tabs into their frames (run once by the constructor).
    void BuildBrowserTabs();
    // The proxy box of the Internet Explorer tab; returns the status code 3.
    std::int32_t IEProxyToggled(bool enable);
    void IEEnableProtocols(bool enable);
    void IEDUNSelected();
    void EnableNNProtocols(bool enable);
    void NNMailOptions();
    void NNProfileSelected();
    void OperaEnableProtocols(bool enable);
    std::int32_t OperaProxyToggled(bool enable);
    void OperaUserAgentSelected();

private:
    void BuildIETab();
    void BuildNetscapeTab();
    void BuildOperaTab();
    QLabel* MakeBrowserLabel(const QString& name, int index, const QString& caption,
                             QWidget* parent);

    // The profile list's entry shown before the current choice, to go back to it when the
    // user keeps the changes of the shown profile.
    int mintNNProfileShown = -1;
    bool mblnNNProfileReverting = false;
    // The Netscape part's editable values as the profile list's last choice read them from
    // the profile's preferences; empty when they came from elsewhere (a profile file).
    std::vector<std::string> mvarNNProfileRead;

public:
    // --- end Browser tabs ---

    // ------------------------------------------------------------------------------------
    // --- Advanced tab, options, add-ins ---
    // ------------------------------------------------------------------------------------
    // Builds the Advanced tab's controls and the version checker ctlTarnwick1, and connects
    // the Options, Add-In Manager and update commands; once, by the constructor.
    void InitializeAdvancedPart();
    // Fills the Advanced tab from the document.
    void InitializeMiscControls();
    // The restart box's row: asks message 25 unless a profile is being loaded; code 3.
    std::int32_t AutoRebootToggled(bool ticked);
    // Loads the active add-ins into mcolAddIns and lists them in the Add-Ins menu; one that
    // `keep` holds under its name, of the same class, keeps its object.
    void InitializeAddIns(const AddInCollection& keep = {});
    // The active add-ins of this system that the last InitializeAddIns could not load, by
    // name: their sections are neither saved nor applied.
    std::vector<std::string> mvarAddInsNotLoaded;
    // Element `index` of the add-in items (mnuAddIns(index)), or null.
    QAction* mnuAddIns(int index) const;
    QAction* AddInMenuItem(int index);
    void mnuAddIns_Click(int index);
    void mnuAddInTools_Click(int index);
    void DisplayAddInManager();
    // View > Options: the options dialog; after OK the automatic reset and the recent files
    // are read again.
    void DisplayOptions();
    // Help > Check for Program Updates: hands the Updates settings to ctlTarnwick1. The
    // command is disabled while the check runs; nothing is checked once the window unloaded.
    void CheckForUpdates();
    // Ends a running check without showing its outcome (the window unloads).
    void CancelUpdateCheck();
    // --- end Advanced tab, options, add-ins ---

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildTabs();
    void BuildStatusBar();
    void RegisterWindow();
    void SyncWindowTable();
    void OnWindowTableChanged();
    void SetBrowserSection(bool installed, int tab, const QString& button, int viewItem);
    QAction* AddMenuItem(QMenu* menu, const QString& name, int index, const QString& caption,
                         int helpTopic);

    std::string mstrCommandLine;
    DocumentFactory mDocumentFactory;
    bool mblnUnloaded = false;
    bool mblnSyncingTable = false;
    bool mblnWasForeground = false;
    winsys::HWND mhWnd = 0;

    std::vector<QMenu*> mmnuMain;
    std::map<int, QAction*> mmnuFile;
    std::vector<QAction*> mmnuView;
    std::vector<QAction*> mmnuAddInTools;
    std::map<int, QAction*> mmnuHelp;
    QMenu* mmnuFileMenu = nullptr;
    QMenu* mmnuAddIns = nullptr;
    QToolBar* mtbarTools = nullptr;
    std::vector<QAction*> mtoolButtons;  // 1..11 at index 0..10
    QTabWidget* mSSTab = nullptr;
    std::vector<QWidget*> mpicContainer;
    std::vector<QGroupBox*> mfraFrame;
    std::vector<QLabel*> mpnlStatus;  // panels 1..4 at index 0..3
    QFileSystemWatcher* mWindowTableWatcher = nullptr;

    // --- General tab: the members of the control arrays and their rows ---
    std::map<int, QLineEdit*> mtxtField;
    std::map<int, QCheckBox*> mchkOption;
    std::map<int, QRadioButton*> moptOption;
    std::map<int, QComboBox*> mcboList;
    std::map<int, QPushButton*> mcmdButton;
    std::map<int, std::function<void(const std::string&)>> mtxtFieldRows;
    std::map<int, std::function<std::int32_t(bool)>> mchkOptionRows;
    std::map<int, std::function<void()>> moptOptionRows;
    std::map<int, std::function<void()>> mcboListRows;
    std::map<int, std::function<void()>> mcmdButtonRows;
    // An address check is reporting a value: its message box and its return of the focus
    // are no leave or entry of a box by the user.
    bool mblnCheckingField = false;
    // --- end General tab ---
};

}  // namespace app
