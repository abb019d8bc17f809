// The General tab: one adapter's TCP/IP settings, the computer's name and membership, the
// logon options of 95/98/ME and the default printer, all bound to the network part; and
// the handlers of the window's control arrays, which every tab shares.
//
// Every change of a control, by the user or by a fill, runs its handler, which writes the
// value into the network part through its setter (and so marks it) and reports the edit to
// the status bar. The IP address and mask boxes show one entry of the part's two parallel
// lists at a time; the lists are joined back pair by pair (modIPAddress).

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QValidator>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/DomainAccount.h"
#include "app/frmMain.h"
#include "app/frmNICWarning.h"
#include "app/frmPrinter.h"
#include "app/modIPAddress.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/modAPI.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

const QString kNoAdapters = QStringLiteral("No Adapters Installed");
const QString kNoPrinters = QStringLiteral("No Printers Installed");
const QString kUnknownAdapter = QStringLiteral("[Unknown Adapter Type]");

void Log(const std::string& text) {
    LogMessage("frmMain - " + text, LOG_DEBUG);
}

void LogFailure(const std::string& procedure, const std::exception& error) {
    platform::modLogging::LogError("frmMain:" + procedure, 0, error.what());
}

// Runs the window's focus handlers of a text box.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject* parent, std::function<void()> gotFocus, std::function<void()> lostFocus)
        : QObject(parent), gotFocus_(std::move(gotFocus)), lostFocus_(std::move(lostFocus)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool in = event->type() == QEvent::FocusIn;
        if (!in && event->type() != QEvent::FocusOut)
            return false;
        // Another window coming to the front, or a menu opening, leaves the focus where it
        // is: no leave and no entry of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // The box handles its focus first, so that what the handler does to the selection
        // and the focus lasts.
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        watched->installEventFilter(this);
        if (in) {
            gotFocus_();
        } else {
            lostFocus_();
        }
        return true;
    }

private:
    std::function<void()> gotFocus_;
    std::function<void()> lostFocus_;
};

template <typename T>
T* Member(const std::map<int, T*>& array, int index) {
    const auto found = array.find(index);
    return found != array.end() ? found->second : nullptr;
}

bool IsFamily2K(const std::string& tag) {
    return tag == "2K" || tag == "XP" || tag == "2003";
}

QLabel* AddLabel(QWidget* parent, int index, const QString& caption, QWidget* buddy) {
    auto* label = ui::NewLabel(caption, parent);
    label->setObjectName(ui::ArrayName(QStringLiteral("lblLabel"), index));
    if (buddy != nullptr)
        label->setBuddy(buddy);
    return label;
}

}  // namespace

netconfig::INetConfig& frmMain::NetworkPart() const {
    if (mobjNetConfig == nullptr)
        throw std::logic_error("no network part");
    return *mobjNetConfig;
}

// --- The control arrays ------------------------------------------------------------------

QLineEdit* frmMain::txtField(int index) const {
    return Member(mtxtField, index);
}
QCheckBox* frmMain::chkOption(int index) const {
    return Member(mchkOption, index);
}
QComboBox* frmMain::cboList(int index) const {
    return Member(mcboList, index);
}
QPushButton* frmMain::cmdButton(int index) const {
    return Member(mcmdButton, index);
}
QRadioButton* frmMain::optOption(int index) const {
    return Member(moptOption, index);
}

QLineEdit* frmMain::AddTextField(QWidget* parent, int index, int limit,
                                 std::function<void(const std::string&)> row) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(ui::ArrayName(QStringLiteral("txtField"), index));
    // Every box shows the colour of its state, whoever enables or disables it later.
    ui::SetFieldEnabled(field, true);
    ui::KeepAnsiText(field, limit);
    mtxtField[index] = field;
    mtxtFieldRows[index] = std::move(row);
    connect(field, &QLineEdit::textChanged, this, [this, index] { txtField_Change(index); });
    field->installEventFilter(new FocusWatcher(
        field, [this, index] { txtField_GotFocus(index); },
        [this, index] { txtField_LostFocus(index); }));
    return field;
}

QCheckBox* frmMain::AddCheckBox(QWidget* parent, int index, const QString& caption,
                                std::function<std::int32_t(bool)> row) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(ui::ArrayName(QStringLiteral("chkOption"), index));
    // A box never grows beyond its text: a click beside the text must not tick it.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    mchkOption[index] = box;
    mchkOptionRows[index] = std::move(row);
    connect(box, &QCheckBox::toggled, this, [this, index] { chkOption_Click(index); });
    return box;
}

QRadioButton* frmMain::AddOption(QWidget* parent, int index, const QString& caption,
                                 std::function<void()> row) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(ui::ArrayName(QStringLiteral("optOption"), index));
    option->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    moptOption[index] = option;
    moptOptionRows[index] = std::move(row);
    // An option group reports the button switched off too; only the one switched on counts.
    connect(option, &QRadioButton::toggled, this, [this, index](bool on) {
        if (on)
            optOption_Click(index);
    });
    return option;
}

QComboBox* frmMain::AddList(QWidget* parent, int index, std::function<void()> row) {
    return AddList(new QComboBox(parent), index, std::move(row));
}

QComboBox* frmMain::AddNameList(QWidget* parent, int index, std::function<void()> row) {
    return AddList(new ui::NameList(parent), index, std::move(row));
}

QComboBox* frmMain::AddList(QComboBox* list, int index, std::function<void()> row) {
    list->setObjectName(ui::ArrayName(QStringLiteral("cboList"), index));
    mcboList[index] = list;
    mcboListRows[index] = std::move(row);
    connect(list, &QComboBox::currentIndexChanged, this, [this, index] { cboList_Click(index); });
    return list;
}

QPushButton* frmMain::AddButton(QWidget* parent, int index, const QString& caption,
                                std::function<void()> row) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(ui::ArrayName(QStringLiteral("cmdButton"), index));
    button->setAutoDefault(false);
    mcmdButton[index] = button;
    mcmdButtonRows[index] = std::move(row);
    connect(button, &QPushButton::clicked, this, [this, index] { cmdButton_Click(index); });
    return button;
}

void frmMain::SetButtonRow(int index, std::function<void()> row) {
    mcmdButtonRows[index] = std::move(row);
}

// --- The dispatch rule ---------------------------------------------------------------------

void frmMain::txtField_Change(int index) {
    try {
        const std::string text = ui::FromQString(txtField(index)->text());
        if (const auto row = mtxtFieldRows.find(index); row != mtxtFieldRows.end() && row->second)
            row->second(text);
        const bool restart = mobjNetConfig != nullptr && mobjNetConfig->ResetRequired();
        UpdateStatusBar(restart ? kStatusChangedRestart : kStatusChanged);
    } catch (const std::exception& error) {
        LogFailure("txtField_Change", error);
    }
}

void frmMain::chkOption_Click(int index) {
    Log("chkOption_Click[" + std::to_string(index) + "]");
    try {
        const bool ticked = chkOption(index)->isChecked();
        std::int32_t code = kStatusChanged;
        if (const auto row = mchkOptionRows.find(index); row != mchkOptionRows.end() && row->second)
            code = row->second(ticked);
        const bool restart = mobjNetConfig != nullptr && mobjNetConfig->ResetRequired();
        UpdateStatusBar(restart ? kStatusChangedRestart : code);
    } catch (const std::exception& error) {
        LogFailure("chkOption_Click", error);
    }
}

void frmMain::optOption_Click(int index) {
    Log("optOption_Click[" + std::to_string(index) + "]");
    try {
        if (const auto row = moptOptionRows.find(index); row != moptOptionRows.end() && row->second)
            row->second();
        UpdateStatusBar(kStatusChanged);
    } catch (const std::exception& error) {
        LogFailure("optOption_Click", error);
    }
}

void frmMain::cboList_Click(int index) {
    Log("cboList_Click[" + std::to_string(index) + "]");
    try {
        if (const auto row = mcboListRows.find(index); row != mcboListRows.end() && row->second)
            row->second();
        if (mobjNetConfig != nullptr && mobjNetConfig->ResetRequired() && !mblnRefreshing)
            UpdateStatusBar(kStatusChangedRestart);
    } catch (const std::exception& error) {
        LogFailure("cboList_Click", error);
    }
}

void frmMain::cmdButton_Click(int index) {
    Log("cmdButton_Click[" + std::to_string(index) + "]");
    try {
        if (const auto row = mcmdButtonRows.find(index); row != mcmdButtonRows.end() && row->second)
            row->second();
    } catch (const std::exception& error) {
        LogFailure("cmdButton_Click", error);
    }
}

// --- Building the tab ----------------------------------------------------------------------

void frmMain::BuildGeneralTab() {
    using RowText = std::function<void(const std::string&)>;
    auto* network = fraFrame(0);
    auto* grid = new QGridLayout(network);
    auto text = [this, network](int index, int limit, RowText row) {
        auto* field = AddTextField(network, index, limit, std::move(row));
        ui::SetFieldEnabled(field, !(index <= 9 || index == 12));
        return field;
    };
    // The rows write into the network part; without one (after the window was unloaded)
    // the handler logs the failure instead of writing.
    auto net = [this] { return &NetworkPart(); };

    auto* adapters = AddNameList(network, 0, [this] { NICSelected(); });
    grid->addWidget(AddLabel(network, 0, QStringLiteral("Network A&dapter:"), adapters), 0, 0);
    grid->addWidget(adapters, 0, 1, 1, 3);

    auto* host = text(0, 0, [this, net](const std::string& value) {
        if (IsFamily2K(mstrOSTag))
            ui::SetText(txtField(10), ui::ToQString(value));
        net()->Host(value);
    });
    grid->addWidget(AddLabel(network, 1, QStringLiteral("&Host:"), host), 1, 0);
    grid->addWidget(host, 1, 1);
    auto* domain = text(1, 0, [net](const std::string& value) { net()->DomainName(value); });
    grid->addWidget(AddLabel(network, 2, QStringLiteral("D&omain:"), domain), 1, 2);
    grid->addWidget(domain, 1, 3);

    auto* address = text(2, 15, [this](const std::string& value) { IPAddressChanged(value); });
    grid->addWidget(AddLabel(network, 3, QStringLiteral("&IP:"), address), 2, 0);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(address, 1);
    auto* entries = AddList(network, 1, [this] { IPAddressIndexSelected(); });
    ui::FillItems(entries,
                  {QStringLiteral("IP: 1"), QStringLiteral("IP: 2"), QStringLiteral("IP: 3")});
    entries->setEnabled(false);
    addressRow->addWidget(entries);
    grid->addLayout(addressRow, 2, 1);
    auto* mask = text(3, 15, [this](const std::string& value) { IPMaskChanged(value); });
    grid->addWidget(AddLabel(network, 4, QStringLiteral("&Mask:"), mask), 2, 2);
    grid->addWidget(mask, 2, 3);

    auto* gateway = text(4, 0, [this](const std::string& value) { GatewayChanged(value); });
    grid->addWidget(AddLabel(network, 5, QStringLiteral("&Gateway:"), gateway), 3, 0);
    grid->addWidget(gateway, 3, 1, 1, 3);
    auto* dns = text(5, 0, [net](const std::string& value) { net()->DNSServers(value); });
    grid->addWidget(AddLabel(network, 6, QStringLiteral("DNS Ser&vers:"), dns), 4, 0);
    grid->addWidget(dns, 4, 1, 1, 3);
    auto* order = text(6, 0, [net](const std::string& value) { net()->SearchList(value); });
    grid->addWidget(AddLabel(network, 7, QStringLiteral("DNS O&rder:"), order), 5, 0);
    grid->addWidget(order, 5, 1, 1, 3);

    auto* switches = new QHBoxLayout;
    switches->addWidget(
        AddCheckBox(network, 1, QStringLiteral("DNS enab&led"), [this, net](bool ticked) {
            net()->DNSEnabled(ticked);
            for (int box : {0, 1, 5, 6})
                ui::SetFieldEnabled(txtField(box), ticked);
            return kStatusChanged;
        }));
    switches->addWidget(
        AddCheckBox(network, 2, QStringLiteral("DH&CP enabled"), [this, net](bool ticked) {
            DHCPToggled(ticked);
            return kStatusChanged;
        }));
    switches->addWidget(
        AddCheckBox(network, 3, QStringLiteral("&WINS enabled"), [this, net](bool ticked) {
            WINSToggled(ticked);
            return kStatusChanged;
        }));
    switches->addStretch(1);
    grid->addLayout(switches, 6, 0, 1, 4);

    auto* wins1 = text(7, 0, [net](const std::string& value) { net()->WINSServer1(value); });
    auto* wins2 = text(8, 0, [net](const std::string& value) { net()->WINSServer2(value); });
    grid->addWidget(AddLabel(network, 8, QStringLiteral("WINS S&ervers:"), wins1), 7, 0);
    grid->addWidget(wins1, 7, 1);
    grid->addWidget(wins2, 7, 2, 1, 2);
    auto* scope = text(9, 0, [net](const std::string& value) { net()->ScopeID(value); });
    grid->addWidget(AddLabel(network, 9, QStringLiteral("WINS Sco&pe ID:"), scope), 8, 0);
    grid->addWidget(scope, 8, 1, 1, 3);

    auto* computer = text(10, 15, [this, net](const std::string& value) {
        if (IsFamily2K(mstrOSTag))
            ui::SetText(txtField(0), ui::ToQString(value));
        net()->ComputerName(value);
    });
    grid->addWidget(AddLabel(network, 10, QStringLiteral("Comp&uter Name:"), computer), 9, 0);
    grid->addWidget(computer, 9, 1, 1, 3);
    auto* description =
        text(11, 256, [net](const std::string& value) { net()->ComputerDescription(value); });
    grid->addWidget(AddLabel(network, 32, QStringLiteral("De&scription:"), description), 10, 0);
    grid->addWidget(description, 10, 1, 1, 3);

    auto* logon = new QHBoxLayout;
    logon->addWidget(AddCheckBox(network, 4, QStringLiteral("&Quick logon to network"),
                                 [this, net](bool ticked) {
                                     net()->QuickLogon(ticked);
                                     return kStatusChanged;
                                 }));
    logon->addWidget(AddCheckBox(network, 5, QStringLiteral("Disa&ble password cache"),
                                 [this, net](bool ticked) {
                                     net()->DisablePWDCache(ticked);
                                     return kStatusChanged;
                                 }));
    logon->addStretch(1);
    grid->addLayout(logon, 11, 0, 1, 4);

    grid->addWidget(AddCheckBox(network, 0, QStringLiteral("Logon to N&T domain"),
                                [this, net](bool ticked) {
                                    const bool member =
                                        ticked && !platform::modAPI::IsXPHomeEdition();
                                    net()->NTLogonEnabled(member);
                                    ui::SetFieldEnabled(txtField(12), member);
                                    cmdButton(2)->setEnabled(mstrOSTag != "NT" && member);
                                    ui::SetFieldEnabled(txtField(13), !ticked);
                                    return kStatusChanged;
                                }),
                    12, 0, 1, 4);
    auto* ntDomain = text(12, 0, [net](const std::string& value) { net()->NTDomain(value); });
    grid->addWidget(AddLabel(network, 30, QStringLiteral("&NT Domain:"), ntDomain), 13, 0);
    auto* domainRow = new QHBoxLayout;
    domainRow->addWidget(ntDomain, 1);
    auto* account = AddButton(network, 2, QStringLiteral("..."), [this] { ModifyCredentials(); });
    account->setEnabled(false);
    account->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    domainRow->addWidget(account);
    grid->addLayout(domainRow, 13, 1, 1, 3);
    auto* workgroup = text(13, 15, [net](const std::string& value) { net()->Workgroup(value); });
    grid->addWidget(AddLabel(network, 31, QStringLiteral("Wor&kgroup:"), workgroup), 14, 0);
    grid->addWidget(workgroup, 14, 1, 1, 3);

    auto* printer = fraFrame(1);
    auto* printerGrid = new QGridLayout(printer);
    printerGrid->addWidget(AddCheckBox(printer, 6, QStringLiteral("Enable default &printer"),
                                       [this, net](bool ticked) {
                                           cboList(2)->setEnabled(ticked);
                                           cmdButton(0)->setEnabled(ticked);
                                           net()->EnableDefaultPrinter(ticked);
                                           return kStatusChanged;
                                       }),
                           0, 0, 1, 3);
    auto* printers = AddNameList(printer, 2, [this] { DefaultPrinterSelected(); });
    printerGrid->addWidget(AddLabel(printer, 11, QStringLiteral("&Default Printer:"), printers), 1,
                           0);
    printerGrid->addWidget(printers, 1, 1);
    printerGrid->setColumnStretch(1, 1);
    auto* advanced = AddButton(printer, 0, QStringLiteral("..."), [this] { PrinterOptions(); });
    advanced->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    printerGrid->addWidget(advanced, 1, 2);

    // What's This topics of the tab; a label carries the topic of its box.
    for (int index = 0; index <= 13; ++index)
        ui::SetHelpTopic(txtField(index), 10010 + 10 * index);
    for (int index = 0; index <= 6; ++index)
        ui::SetHelpTopic(chkOption(index), 10150 + 10 * index);
    for (int index = 0; index <= 2; ++index)
        ui::SetHelpTopic(cboList(index), 10220 + 10 * index);
    ui::SetHelpTopic(cmdButton(0), 10250);
    ui::SetHelpTopic(cmdButton(2), 10260);
    for (QGroupBox* frame : {network, printer}) {
        for (QLabel* label : frame->findChildren<QLabel*>()) {
            if (label->buddy() != nullptr)
                ui::SetHelpTopic(label, ui::HelpTopic(label->buddy()));
        }
    }
}

// --- Filling ---------------------------------------------------------------------------------

void frmMain::InitializeNICControls() {
    Log("InitializeNICControls");
    const QScopedValueRollback filling(mblnFillingNICControls, true);
    try {
        netconfig::INetConfig& net = NetworkPart();
        if (mblnLoading)
            ShowChosenAdapterAsItRuns(net);
        const std::string delimiter = modIPAddress::FamilyDelimiter(mstrOSTag);
        const auto shownBefore =
            modIPAddress::MergeIPPairs(mvarIPAddresses, mvarIPMasks, delimiter);
        // Back to the first entry with the part's own lists in the arrays, so that the
        // entries shown before never reach the part.
        mvarIPAddresses = modIPAddress::SplitIP(net.IPAddress(), delimiter, 3);
        mvarIPMasks = modIPAddress::SplitIP(net.IPMask(), delimiter, 3);
        ui::SetIndex(cboList(1), 0);
        // An entry past the third is listed only while the check before an apply shows it.
        while (cboList(1)->count() > 3)
            cboList(1)->removeItem(cboList(1)->count() - 1);
        if (net.IPAddress() == modIPAddress::kNoAddress)
            net.IPAddress("");
        if (net.IPMask() == modIPAddress::kNoAddress)
            net.IPMask("");

        QComboBox* adapters = cboList(0);
        if (net.CurrentAdapter() < 0) {
            ui::FillItems(adapters, {kNoAdapters});
            adapters->setEnabled(false);
            ui::SetIndex(adapters, 0);
            mblnAdapterAvailable = false;
        } else {
            QStringList names;
            for (const std::string& name : net.AdapterList().value_or(std::vector<std::string>{}))
                names << ui::ToQString(name);
            ui::FillItems(adapters, names);
            adapters->setEnabled(true);
            ui::SetIndex(adapters, net.CurrentAdapter());
            mblnAdapterAvailable = true;
        }

        mvarIPAddresses = modIPAddress::SplitIP(net.IPAddress(), delimiter, 3);
        mvarIPMasks = modIPAddress::SplitIP(net.IPMask(), delimiter, 3);
        const auto entry = static_cast<std::size_t>(std::max(0, cboList(1)->currentIndex()));
        auto show = [this](int box, const std::string& value) {
            ui::SetText(txtField(box), ui::ToQString(value));
        };
        // Where the host and computer-name boxes mirror each other, the first of the two that
        // differs from what the boxes showed gives both their text. A fill from the running
        // system starts from empty boxes, as the first one did, so that it shows the same
        // names whatever was shown before.
        if (!mblnLoading && IsFamily2K(mstrOSTag)) {
            for (int box : {0, 10}) {
                const QSignalBlocker quiet(txtField(box));
                txtField(box)->clear();
            }
        }
        show(0, net.Host());
        show(1, net.DomainName());
        show(2, mvarIPAddresses.at(entry));
        show(3, mvarIPMasks.at(entry));
        if (mblnLoading)
            MarkLoadedIPLists(shownBefore);
        show(4, net.DefaultGateway());
        show(5, net.DNSServers());
        show(6, net.SearchList());
        show(7, net.WINSServer1());
        show(8, net.WINSServer2());
        show(9, net.ScopeID());
        ui::SetChecked(chkOption(0), net.NTLogonEnabled());
        show(12, net.NTDomain());
        ui::SetChecked(chkOption(1), net.DNSEnabled());
        ui::SetChecked(chkOption(4), net.QuickLogon());
        ShowDHCPAndWINS(net);
        ui::SetChecked(chkOption(5), net.DisablePWDCache());
        show(10, net.ComputerName());
        show(11, net.ComputerDescription());
        show(13, net.Workgroup());

        QComboBox* printers = cboList(2);
        // Choosing a printer in the list takes its port from the running system; filling the
        // list with a profile's printer must keep the port the profile gives.
        const std::string loadedPort = net.PrinterPort();
        const auto printerList = net.PrinterList();
        const bool printerInstalled = printerList.has_value();
        if (!printerInstalled) {
            ui::FillItems(printers, {kNoPrinters});
            printers->setEnabled(false);
            ui::SetIndex(printers, 0);
            ui::SetChecked(chkOption(6), false);
            chkOption(6)->setEnabled(false);
            for (int item : {6, 7}) {
                if (QAction* action = mnuFile(item))
                    action->setEnabled(false);
            }
        } else {
            chkOption(6)->setEnabled(true);
            printers->setEnabled(true);
            QStringList names;
            for (const std::string& name : *printerList)
                names << ui::ToQString(name);
            ui::FillItems(printers, names);
            // Windows knows a printer by its name without regard to case: a profile's
            // "office laser" is the installed "Office Laser".
            const QString wanted = ui::ToQString(net.DefaultPrinter());
            int index = printers->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index < 0)
                index = printers->findText(wanted, Qt::MatchFixedString);
            ui::SetIndex(printers, index);
        }
        if (mblnLoading && net.PrinterPort() != loadedPort)
            net.PrinterPort(loadedPort);
        // The box is enabled exactly when a printer is installed, whichever tab is in front.
        ui::SetChecked(chkOption(6), net.EnableDefaultPrinter() && printerInstalled);
        cmdButton(0)->setEnabled(printerInstalled);

        NICSelected();
        if (!mblnLoading)
            net.ResetFlags();
    } catch (const std::exception& error) {
        LogFailure("InitializeNICControls", error);
    }
}

void frmMain::NICSelected() {
    Log("NICSelected");
    try {
        netconfig::INetConfig& net = NetworkPart();
        const QString shownSystem = QStringLiteral("[%1]").arg(
            ui::ToQString(platform::modLocalization::GetMessageText(60)));
        if (!windowTitle().contains(shownSystem) && !mblnLoading && mblnShowNICWarning) {
            auto* warning = new frmNICWarning(this);
            warning->setAttribute(Qt::WA_DeleteOnClose);
            warning->show();
            mblnShowNICWarning = false;
        }
        const auto selected = static_cast<std::int16_t>(cboList(0)->currentIndex());
        // The boxes' handlers write the adapter's values just read back into the part (as
        // the fill does, "0.0.0.0" as no address), which marks them as if the user had
        // changed them. Outside a fill (which clears every mark at its end) the part keeps
        // the marks it had.
        std::unique_ptr<platform::PartState> asRead;
        if (!mblnLoading) {
            mblnRefreshing = true;
            net.CurrentAdapter(selected);
            if (!mblnFillingNICControls) {
                asRead = net.KeepState();
                // The static texts held while DHCP is on were the adapter shown before:
                // switching DHCP off here must give this adapter's own.
                mstrSavedIPAddress.clear();
                mstrSavedIPMask.clear();
                mstrSavedGateway.clear();
                DropHeldIPLists();
            }
        } else {
            mblnRefreshing = false;
            net.CurrentAdapterNoRefresh(selected);
        }
        const std::string delimiter = modIPAddress::FamilyDelimiter(mstrOSTag);
        mvarIPAddresses = modIPAddress::SplitIP(net.IPAddress(), delimiter, 3);
        mvarIPMasks = modIPAddress::SplitIP(net.IPMask(), delimiter, 3);
        const int entry = cboList(1)->currentIndex();
        // "0.0.0.0" is no address: the boxes store it as empty. The entries not shown now
        // become so here, since an edit of the shown one writes them back with it; the shown
        // one becomes so through its box, which stores the lists.
        for (auto* entries : {&mvarIPAddresses, &mvarIPMasks}) {
            for (std::size_t at = 0; at < entries->size(); ++at) {
                if (static_cast<int>(at) != entry && (*entries)[at] == modIPAddress::kNoAddress)
                    (*entries)[at].clear();
            }
        }
        auto entryOf = [entry](const std::vector<std::string>& entries) {
            return entry >= 0 && entry < static_cast<int>(entries.size()) ? entries[entry]
                                                                          : std::string();
        };
        ui::SetText(txtField(2), ui::ToQString(entryOf(mvarIPAddresses)));
        ui::SetText(txtField(3), ui::ToQString(entryOf(mvarIPMasks)));
        ui::SetText(txtField(5), ui::ToQString(net.DNSServers()));
        ui::SetChecked(chkOption(1), net.DNSEnabled());
        ui::SetText(txtField(4), ui::ToQString(net.DefaultGateway()));
        ui::SetText(txtField(7), ui::ToQString(net.WINSServer1()));
        ui::SetText(txtField(8), ui::ToQString(net.WINSServer2()));
        ShowDHCPAndWINS(net);
        EnableNICControls(cboList(0)->currentText() != kUnknownAdapter);
        if (asRead != nullptr)
            net.RestoreMarks(*asRead);
        if (!mblnLoading)
            mblnRefreshing = false;
    } catch (const std::exception& error) {
        LogFailure("NICSelected", error);
    }
}

// The boxes show what the adapter shown before has; the part's setters mark a setting only
// where a shown value changes. A profile that chose another adapter is therefore first
// compared with that adapter's running values, shown here without any change being kept:
// what the profile holds and that adapter lacks is then marked and applied, whatever the
// adapter shown before had.
void frmMain::ShowChosenAdapterAsItRuns(netconfig::INetConfig& net) {
    const std::int16_t chosen = net.CurrentAdapter();
    QComboBox* adapters = cboList(0);
    if (chosen < 0 || chosen >= adapters->count() || chosen == adapters->currentIndex())
        return;
    const auto loaded = net.KeepState();
    {
        const QScopedValueRollback refreshing(mblnRefreshing, true);
        net.CurrentAdapter(chosen);
        // Choosing the adapter reads its addresses, gateways, DHCP and WINS again, but not
        // what the boxes shown with them hold for the whole machine on 95/98/ME and NT 4.0
        // (the DNS servers and switch), nor the WINS scope, the adapter's own on 98/ME: the
        // part still holds the profile's there, and shown as the adapter's running values
        // they would leave the fill nothing to mark. They are read again; where the machine
        // has no such value, what the boxes showed stands.
        net.DNSServers(ui::FromQString(txtField(5)->text()));
        net.DNSEnabled(chkOption(1)->isChecked());
        net.ScopeID(ui::FromQString(txtField(9)->text()));
        net.GetDNSServers();
        net.GetDNSEnabled();
        net.GetScopeID();
        // While loading, choosing the adapter shows the part's values without reading them.
        ui::SetIndex(adapters, chosen);
        ui::SetText(txtField(9), ui::ToQString(net.ScopeID()));
    }
    net.RestoreState(*loaded);
}

// --- Enabling rules ----------------------------------------------------------------------------

void frmMain::EnableNICControls(bool enable) {
    Log("EnableNICControls");
    const bool k = enable && mblnAdapterAvailable;
    const bool ntFamily = platform::modAPI::IsNTPlatform();
    const bool family2K = IsFamily2K(mstrOSTag);
    auto ticked = [this](int box) { return chkOption(box)->isChecked(); };
    txtField(0)->setEnabled(k && ticked(1));
    txtField(1)->setEnabled(k && ticked(1));
    const bool staticAddress = k && !ticked(2);
    txtField(2)->setEnabled(staticAddress);
    txtField(3)->setEnabled(staticAddress);
    cboList(1)->setEnabled(staticAddress);
    txtField(4)->setEnabled(staticAddress);
    txtField(5)->setEnabled(k && ticked(1));
    txtField(6)->setEnabled(k && ticked(1));
    for (int box : {7, 8, 9})
        txtField(box)->setEnabled(k && ticked(3));
    chkOption(0)->setEnabled(k && mstrOSTag != "NT");
    txtField(12)->setEnabled(k && ticked(0));
    chkOption(1)->setEnabled(k);
    chkOption(4)->setEnabled(enable && !ntFamily);
    Log("EnableNICControls:1");
    chkOption(3)->setEnabled(family2K ? k : k && !ticked(2));
    chkOption(2)->setEnabled(family2K ? k : k && !ticked(3));
    Log("EnableNICControls:2");
    chkOption(5)->setEnabled(enable && !ntFamily);
    txtField(10)->setEnabled(enable);
    txtField(11)->setEnabled(enable);
    txtField(13)->setEnabled(enable && !ticked(0) && mstrOSTag != "NT");
    Log("EnableNICControls:3");
    // A fill runs also while another tab is in front, whose frames alone are enabled: each
    // box keeps its own state.
    for (int box : {0, 1, 4, 2, 3, 13})
        ui::SetFieldEnabled(txtField(box), ui::IsOwnEnabled(txtField(box)));
    Log("EnableNICControls:4");
}

// --- DHCP and WINS -------------------------------------------------------------------------------

// Before 2000 the DHCP and WINS boxes exclude each other as a person ticks them: each one's
// handler switches the other's setting off. Showing the part's own pair must not: the second
// box's handler would switch off what the first one showed (WINS on and DHCP off would end as
// both off, and an apply would then take WINS and its servers away). The boxes' handlers still
// run for what they show; the part keeps its pair.
void frmMain::ShowDHCPAndWINS(netconfig::INetConfig& net) {
    const bool wins = net.WINSEnabled();
    const bool dhcp = net.DHCPEnabled();
    const bool dhcpShownBefore = chkOption(2)->isChecked();
    ui::SetChecked(chkOption(3), wins);
    ui::SetChecked(chkOption(2), dhcp);
    if (net.WINSEnabled() != wins || net.DHCPEnabled() != dhcp) {
        // The handlers changed the settings only, not the boxes, which show the pair already.
        net.WINSEnabled(wins);
        net.DHCPEnabled(dhcp);
    }
    // With the DHCP box ticked already its handler did not run: the static texts just shown
    // are held as a tick would hold them, whatever the box showed before.
    const bool staticShown = !(txtField(2)->text().isEmpty() && txtField(3)->text().isEmpty() &&
                               txtField(4)->text().isEmpty());
    if (dhcp && dhcpShownBefore && staticShown)
        HoldStaticAddresses();
}

// An adapter on DHCP has no static address, mask or gateway of its own: the boxes are emptied
// and their texts held for switching DHCP off again, and the part gets empty lists, not only
// the shown entry emptied. The entries behind it would otherwise be written beside DHCP and
// announced as live, the first pair silently gone. The arrays keep the whole lists, so that
// switching DHCP off in the window gives them back.
void frmMain::HoldStaticAddresses() {
    const std::string address = ui::FromQString(txtField(2)->text());
    const std::string mask = ui::FromQString(txtField(3)->text());
    const std::string gateway = ui::FromQString(txtField(4)->text());
    const auto addresses = mvarIPAddresses;
    const auto masks = mvarIPMasks;
    for (int box : {2, 3, 4})
        ui::SetText(txtField(box), QString());
    mvarIPAddresses = addresses;
    mvarIPMasks = masks;
    netconfig::INetConfig& net = NetworkPart();
    const auto none = modIPAddress::MergeIPPairs({}, {}, modIPAddress::FamilyDelimiter(mstrOSTag));
    if (net.IPAddress() != none.addresses)
        net.IPAddress(none.addresses);
    if (net.IPMask() != none.masks)
        net.IPMask(none.masks);
    if (!net.DefaultGateway().empty())
        net.DefaultGateway("");
    mstrSavedIPAddress = address;
    mstrSavedIPMask = mask;
    mstrSavedGateway = gateway;
    mvarHeldIPAddresses = addresses;
    mvarHeldIPMasks = masks;
}

void frmMain::DHCPToggled(bool on) {
    Log("DHCPToggled");
    const bool exclusive = !IsFamily2K(mstrOSTag);
    NetworkPart().DHCPEnabled(on);
    if (exclusive)
        NetworkPart().WINSEnabled(false);
    const bool editable = !on;
    ui::SetFieldEnabled(txtField(2), editable);
    ui::SetFieldEnabled(txtField(3), editable);
    ui::SetFieldEnabled(txtField(4), editable);
    cboList(1)->setEnabled(editable);
    if (!editable) {
        HoldStaticAddresses();
    } else {
        // Each box's change handling stores into the saved texts: take them first.
        const std::string address = mstrSavedIPAddress;
        const std::string mask = mstrSavedIPMask;
        const std::string gateway = mstrSavedGateway;
        // The entries behind the shown pair come back with it, also after a profile's fill
        // replaced the arrays from the part's emptied lists.
        if (!mvarHeldIPAddresses.empty() || !mvarHeldIPMasks.empty()) {
            mvarIPAddresses = mvarHeldIPAddresses;
            mvarIPMasks = mvarHeldIPMasks;
        }
        ui::SetText(txtField(2), ui::ToQString(address));
        ui::SetText(txtField(3), ui::ToQString(mask));
        ui::SetText(txtField(4), ui::ToQString(gateway));
    }
    if (exclusive)
        chkOption(3)->setEnabled(!chkOption(2)->isChecked());
}

void frmMain::WINSToggled(bool on) {
    Log("WINSToggled");
    NetworkPart().WINSEnabled(chkOption(3)->isChecked());
    if (!IsFamily2K(mstrOSTag)) {
        NetworkPart().DHCPEnabled(false);
        chkOption(2)->setEnabled(!chkOption(3)->isChecked());
    }
    for (int box : {7, 8, 9})
        ui::SetFieldEnabled(txtField(box), on);
}

// --- Printer and domain account ----------------------------------------------------------------

void frmMain::DefaultPrinterSelected() {
    Log("DefaultPrinterSelected");
    const QString name = cboList(2)->currentText();
    if (name == kNoPrinters)
        return;
    UpdateStatusBar(kStatusChanged);
    NetworkPart().DefaultPrinter(ui::FromQString(name));
    NetworkPart().GetAdvPrinterSettings();
}

void frmMain::PrinterOptions() {
    Log("PrinterOptions");
    try {
        frmPrinter dialog(this);
        dialog.oNetConfig(&NetworkPart());
        ui::RunDialog(dialog);
        if (dialog.Changed())
            UpdateStatusBar(kStatusChanged);
    } catch (const std::exception& error) {
        LogFailure("PrinterOptions", error);
    }
}

void frmMain::ModifyCredentials() {
    Log("ModifyCredentials");
    try {
        EditDomainAccount(NetworkPart(), this);
    } catch (const std::exception& error) {
        LogFailure("ModifyCredentials", error);
    }
}

}  // namespace app
