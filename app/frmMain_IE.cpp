// The Internet Explorer tab: connection method and dial-up connection, automatic
// configuration, proxy servers with their exceptions, home page and password cache, all
// stored at once in mobjIE.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/frmMain.h"
#include "browsers/InternetExplorerLib.h"
#include "platform/Collection.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

using browsers::InternetExplorerLib;
using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

using TextGetter = std::string (InternetExplorerLib::*)() const;
using TextSetter = void (InternetExplorerLib::*)(const std::string&);

// Ties a txtField number to the getter and setter of one text property of InternetExplorerLib;
// both members share a name, and the TextGetter and TextSetter types pick the const read or the
// string write.
struct IETextBinding {
    int index;
    TextGetter get;
    TextSetter set;
};

// The text boxes in the order the fill writes them.
const IETextBinding kIETexts[] = {
    {15, &InternetExplorerLib::HTTPAddress, &InternetExplorerLib::HTTPAddress},
    {16, &InternetExplorerLib::HTTPPort, &InternetExplorerLib::HTTPPort},
    {19, &InternetExplorerLib::FTPAddress, &InternetExplorerLib::FTPAddress},
    {20, &InternetExplorerLib::FTPPort, &InternetExplorerLib::FTPPort},
    {21, &InternetExplorerLib::GopherAddress, &InternetExplorerLib::GopherAddress},
    {22, &InternetExplorerLib::GopherPort, &InternetExplorerLib::GopherPort},
    {17, &InternetExplorerLib::SecureAddress, &InternetExplorerLib::SecureAddress},
    {18, &InternetExplorerLib::SecurePort, &InternetExplorerLib::SecurePort},
    {23, &InternetExplorerLib::SocksAddress, &InternetExplorerLib::SocksAddress},
    {24, &InternetExplorerLib::SocksPort, &InternetExplorerLib::SocksPort},
    {25, &InternetExplorerLib::ProxyExceptions, &InternetExplorerLib::ProxyExceptions},
    {26, &InternetExplorerLib::DefaultHomePage, &InternetExplorerLib::DefaultHomePage},
    {14, &InternetExplorerLib::AutoConfigURL, &InternetExplorerLib::AutoConfigURL},
};

// The Secure, FTP, Gopher and SOCKS rows, address and port.
constexpr int kIEProtocolFields[] = {19, 20, 17, 18, 21, 22, 23, 24};

}  // namespace

// Builds the connection, automatic configuration, proxy and miscellaneous frames, with each
// control writing its change straight into mobjIE whenever one is loaded, then greys the script
// and proxy fields until the proxy and script check boxes enable them.
void frmMain::BuildIETab() {
    // Searches kIETexts linearly for the setter of a text box; every index that field passes below
    // appears in the table.
    const auto text = [](int index) -> TextSetter {
        for (const IETextBinding& binding : kIETexts) {
            if (binding.index == index)
                return binding.set;
        }
        return nullptr;
    };
    // Creates text box index under parent and forwards each edit to the matching setter; edits
    // made while mobjIE is null change only the box.
    const auto field = [this, &text](int index, QWidget* parent) {
        const TextSetter set = text(index);
        return AddTextField(parent, index, 0, [this, set](const std::string& value) {
            if (mobjIE)
                ((*mobjIE).*set)(value);
        });
    };
    using BoolSetter = void (InternetExplorerLib::*)(bool);
    // Turns a bool setter into a check box handler that stores the tick state in mobjIE, when
    // present, and reports kStatusChanged.
    const auto storeFlag = [this](BoolSetter set) {
        return [this, set](bool ticked) {
            if (mobjIE)
                ((*mobjIE).*set)(ticked);
            return kStatusChanged;
        };
    };

    // Connection method.
    QGroupBox* connection = fraFrame(2);
    auto* connectionGrid = new QGridLayout(connection);
    // Choosing the modem clears the LAN flag and makes the dial-up list (cboList 3) usable again.
    QRadioButton* modem =
        AddOption(connection, 0, QStringLiteral("Connect to the Internet using a &MODEM"), [this] {
            if (mobjIE)
                mobjIE->ConnectViaLAN(false);
            cboList(3)->setEnabled(true);
        });
    // Selections in the dial-up list go through IEDUNSelected, which ignores them while a profile
    // is loading.
    QComboBox* dialUp = AddNameList(connection, 3, [this] { IEDUNSelected(); });
    // The LAN choice greys the dial-up list, because a connection name has no use without a modem.
    QRadioButton* lan =
        AddOption(connection, 1,
                  QStringLiteral("&Connect to the Internet using a local area network"), [this] {
                      if (mobjIE)
                          mobjIE->ConnectViaLAN(true);
                      cboList(3)->setEnabled(false);
                  });
    connectionGrid->addWidget(modem, 0, 0);
    connectionGrid->addWidget(dialUp, 0, 1);
    connectionGrid->addWidget(lan, 1, 0, 1, 2);
    // The modem is the choice the window starts with; nothing is shown yet to store.
    {
        // Blocking the modem button's signals keeps this initial check from running its handler,
        // so neither mobjIE nor the dial-up list is touched here.
        const QSignalBlocker designState(modem);
        modem->setChecked(true);
    }

    // Automatic configuration.
    QGroupBox* automatic = fraFrame(3);
    auto* automaticGrid = new QGridLayout(automatic);
    automaticGrid->addWidget(
        AddCheckBox(automatic, 7, QStringLiteral("&Automatically detect settings"),
                    storeFlag(&InternetExplorerLib::AutoDetectSettings)),
        0, 0, 1, 2);
    automaticGrid->addWidget(
        AddCheckBox(automatic, 8, QStringLiteral("Use automatic configuration &script"),
                    [this](bool ticked) {
                        // The script address box (txtField 14) is usable only while this box is
                        // ticked.
                        ui::SetFieldEnabled(txtField(14), ticked);
                        if (mobjIE)
                            mobjIE->UseAutoConfigURL(ticked);
                        return kStatusChanged;
                    }),
        1, 0, 1, 2);
    QLabel* scriptLabel =
        MakeBrowserLabel(QStringLiteral("lblLabel"), 12, QStringLiteral("Add&ress:"), automatic);
    QLineEdit* script = field(14, automatic);
    scriptLabel->setBuddy(script);
    automaticGrid->addWidget(scriptLabel, 2, 0);
    automaticGrid->addWidget(script, 2, 1);

    // Proxy servers.
    QGroupBox* proxy = fraFrame(4);
    auto* proxyGrid = new QGridLayout(proxy);
    proxyGrid->addWidget(AddCheckBox(proxy, 9, QStringLiteral("Use pro&xy to access the Internet"),
                                     [this](bool ticked) { return IEProxyToggled(ticked); }),
                         0, 0, 1, 4);
    // Describes one proxy line: the label number, its caption, and the txtField numbers of the
    // address and the port.
    struct Row {
        int label;
        const char* caption;
        int address;
        int port;
    };
    // Screen order is HTTP, Secure, FTP, Gopher, SOCKS, which differs from the order kIETexts
    // fills them in.
    const Row rows[] = {{13, "H&TTP:", 15, 16},
                        {14, "Sec&ure:", 17, 18},
                        {15, "&FTP:", 19, 20},
                        {16, "&Gopher:", 21, 22},
                        {17, "S&OCKS:", 23, 24}};
    // Grid row 0 holds the proxy check box, so the protocol lines take rows 1 to 5; the separator
    // labels get numbers line - 1, that is 0 to 4.
    int line = 1;
    for (const Row& row : rows) {
        QLabel* label = MakeBrowserLabel(QStringLiteral("lblLabel"), row.label,
                                         QString::fromLatin1(row.caption), proxy);
        QLineEdit* address = field(row.address, proxy);
        label->setBuddy(address);
        proxyGrid->addWidget(label, line, 0);
        proxyGrid->addWidget(address, line, 1);
        proxyGrid->addWidget(
            MakeBrowserLabel(QStringLiteral("lblLabelSep"), line - 1, QStringLiteral(":"), proxy),
            line, 2);
        QLineEdit* port = field(row.port, proxy);
        // Keeps the port column narrow next to the stretching address box.
        port->setMaximumWidth(70);
        proxyGrid->addWidget(port, line, 3);
        ++line;
    }
    proxyGrid->addWidget(
        AddCheckBox(proxy, 10, QStringLiteral("Use the same &proxy server for all protocols"),
                    [this](bool ticked) {
                        // The rows stay greyed while no proxy is used at all.
                        IEEnableProtocols(!ticked && chkOption(9)->isChecked());
                        if (mobjIE)
                            mobjIE->UseSameProxy(ticked);
                        return kStatusChanged;
                    }),
        line++, 0, 1, 4);
    proxyGrid->addWidget(
        AddCheckBox(proxy, 11,
                    QStringLiteral("&Bypass proxy server for local (Intranet) addresses"),
                    storeFlag(&InternetExplorerLib::IgnoreLocalAddresses)),
        line++, 0, 1, 4);
    QLabel* exceptionsLabel = MakeBrowserLabel(
        QStringLiteral("lblLabel"), 18,
        QStringLiteral("&Do not use proxy server for addresses beginning with:"), proxy);
    QLineEdit* exceptions = field(25, proxy);
    exceptionsLabel->setBuddy(exceptions);
    proxyGrid->addWidget(exceptionsLabel, line++, 0, 1, 4);
    proxyGrid->addWidget(exceptions, line++, 0, 1, 4);

    // Miscellaneous.
    QGroupBox* misc = fraFrame(5);
    auto* miscGrid = new QGridLayout(misc);
    QLabel* homeLabel = MakeBrowserLabel(QStringLiteral("lblLabel"), 19,
                                         QStringLiteral("Default &home page:"), misc);
    QLineEdit* home = field(26, misc);
    homeLabel->setBuddy(home);
    miscGrid->addWidget(homeLabel, 0, 0);
    miscGrid->addWidget(home, 0, 1);
    miscGrid->addWidget(AddCheckBox(misc, 12, QStringLiteral("Disabl&e password cache"),
                                    storeFlag(&InternetExplorerLib::DisablePWDCache)),
                        1, 0, 1, 2);

    // Before any fill: the script address and every proxy field greyed, both proxy option
    // boxes off; the home page editable.
    for (int index = 14; index <= 25; ++index)
        ui::SetFieldEnabled(txtField(index), false);
    // The loop above covered only 14 to 25, so the home page box (26) is set editable on its own.
    ui::SetFieldEnabled(home, true);
    // Both proxy option boxes stay disabled until IEProxyToggled(true) enables them.
    chkOption(10)->setEnabled(false);
    chkOption(11)->setEnabled(false);
}

// Copies every setting of mobjIE into the tab's controls; with no object loaded it returns at once
// and leaves the controls as they were.
void frmMain::InitializeIEControls() {
    LogMessage("frmMain - InitializeIEControls", LOG_DEBUG);
    if (!mobjIE)
        return;
    const InternetExplorerLib& ie = *mobjIE;
    // Writes the getter's text into txtField index; an index without a binding in kIETexts is left
    // untouched.
    const auto fillText = [this, &ie](int index) {
        for (const IETextBinding& binding : kIETexts) {
            if (binding.index == index)
                ui::SetText(txtField(index), ui::ToQString((ie.*binding.get)()));
        }
    };

    // The proxy flag is shown before the proxy texts, and the script flag (8) before the script
    // address (14).
    ui::SetChecked(chkOption(9), ie.ProxyEnabled());
    // Same order as kIETexts, minus the home page (26) and the script address (14), which are
    // filled after their own check boxes.
    for (int index : {15, 16, 19, 20, 21, 22, 17, 18, 23, 24, 25})
        fillText(index);
    ui::SetChecked(chkOption(10), ie.UseSameProxy());
    ui::SetChecked(chkOption(11), ie.IgnoreLocalAddresses());
    ui::SetChecked(chkOption(12), ie.DisablePWDCache());
    fillText(26);
    ui::SetChecked(chkOption(7), ie.AutoDetectSettings());
    ui::SetChecked(chkOption(8), ie.UseAutoConfigURL());
    fillText(14);

    // The option buttons form one group: selecting one clears the other.
    if (ie.ConnectViaLAN() && optOption(0)->isChecked())
        ui::SetChecked(optOption(1), true);
    else if (!ie.ConnectViaLAN() && !optOption(0)->isChecked())
        ui::SetChecked(optOption(0), true);

    // Rebuilt every time; each entry equal to the current connection is selected in turn,
    // so the last of equal names stays selected.
    QComboBox* dialUp = cboList(3);
    // Collection items are numbered from 1 to Count; without a list from DUNList the names stay
    // empty.
    QStringList names;
    if (const platform::Collection* list = ie.DUNList()) {
        for (long i = 1; i <= list->Count(); ++i)
            names << ui::ToQString(list->Item(i));
    }
    ui::FillItems(dialUp, names);
    // When no entry equals the current connection, this loop selects nothing.
    const QString current = ui::ToQString(ie.CurrentDUN());
    for (int position = 0; position < names.size(); ++position) {
        if (names[position] == current)
            ui::SetIndex(dialUp, position);
    }
}

// Enables or greys the proxy controls and stores the flag; HTTP address and port (15, 16) and the
// exceptions (25) follow enable directly, while the other protocol rows also need the same-proxy
// box unticked.
std::int32_t frmMain::IEProxyToggled(bool enable) {
    LogMessage("frmMain - IEProxyToggled", LOG_DEBUG);
    ui::SetFieldEnabled(txtField(15), enable);
    ui::SetFieldEnabled(txtField(16), enable);
    ui::SetFieldEnabled(txtField(25), enable);
    chkOption(10)->setEnabled(enable);
    chkOption(11)->setEnabled(enable);
    // Example: enable true with box 10 ticked gives IEEnableProtocols(false), so only HTTP takes
    // addresses.
    IEEnableProtocols(enable && !chkOption(10)->isChecked());
    if (mobjIE)
        mobjIE->ProxyEnabled(enable);
    // The check box built in BuildIETab returns this status.
    return kStatusChanged;
}

// Sets the Secure, FTP, Gopher and SOCKS address and port boxes in one step; the HTTP row is
// excluded because it serves every protocol when one proxy is shared.
void frmMain::IEEnableProtocols(bool enable) {
    LogMessage("frmMain - IEEnableProtocols", LOG_DEBUG);
    // kIEProtocolFields lists exactly these eight txtField numbers.
    for (int index : kIEProtocolFields)
        ui::SetFieldEnabled(txtField(index), enable);
}

// Stores the dial-up connection chosen in cboList(3) and marks the form changed.
void frmMain::IEDUNSelected() {
    // A profile being opened keeps the connection it names, also when this computer does
    // not list it.
    if (mblnLoading || cboList(3)->currentIndex() < 0)
        return;
    // Stores the visible text of the selected entry as the current connection name.
    if (mobjIE)
        mobjIE->CurrentDUN(ui::FromQString(cboList(3)->currentText()));
    UpdateStatusBar(kStatusChanged);
}

}  // namespace app
