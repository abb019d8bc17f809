// The Opera tab: automatic proxy configuration, the proxy-servers switch with one switch,
// address and port per protocol, the exceptions, the home page and the browser
// identification, all stored at once in mobjOpera.

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "app/frmMain.h"
#include "browsers/OperaLib.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

using browsers::OperaLib;
using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

using TextGetter = std::string (OperaLib::*)() const;
using TextSetter = void (OperaLib::*)(const std::string&);
using FlagGetter = bool (OperaLib::*)() const;
using FlagSetter = void (OperaLib::*)(bool);

struct OperaTextBinding {
    int index;
    TextGetter get;
    TextSetter set;
};

// The proxy text boxes in the order the fill writes them.
const OperaTextBinding kOperaProxyTexts[] = {
    {54, &OperaLib::HTTPAddress, &OperaLib::HTTPAddress},
    {55, &OperaLib::HTTPPort, &OperaLib::HTTPPort},
    {52, &OperaLib::FTPAddress, &OperaLib::FTPAddress},
    {48, &OperaLib::FTPPort, &OperaLib::FTPPort},
    {51, &OperaLib::GopherAddress, &OperaLib::GopherAddress},
    {47, &OperaLib::GopherPort, &OperaLib::GopherPort},
    {53, &OperaLib::SecureAddress, &OperaLib::SecureAddress},
    {49, &OperaLib::SecurePort, &OperaLib::SecurePort},
    {50, &OperaLib::WAISAddress, &OperaLib::WAISAddress},
    {46, &OperaLib::WAISPort, &OperaLib::WAISPort},
    {45, &OperaLib::ProxyExceptions, &OperaLib::ProxyExceptions},
};
const OperaTextBinding kOperaHomePage = {44, &OperaLib::DefaultHomePage,
                                         &OperaLib::DefaultHomePage};
const OperaTextBinding kOperaScript = {43, &OperaLib::AutoConfigURL, &OperaLib::AutoConfigURL};

struct OperaProtocol {
    int check;
    const char* caption;
    int address;
    int separator;
    int port;
    FlagGetter get;
    FlagSetter set;
};

// The rows of the proxy frame, top to bottom.
const OperaProtocol kOperaProtocols[] = {
    {17, "H&TTP:", 54, 15, 55, &OperaLib::HTTPProxyEnabled, &OperaLib::HTTPProxyEnabled},
    {18, "&HTTPS:", 53, 14, 49, &OperaLib::SecureProxyEnabled, &OperaLib::SecureProxyEnabled},
    {20, "&FTP:", 52, 13, 48, &OperaLib::FTPProxyEnabled, &OperaLib::FTPProxyEnabled},
    {21, "&Gopher:", 51, 12, 47, &OperaLib::GopherProxyEnabled, &OperaLib::GopherProxyEnabled},
    {22, "&WAIS:", 50, 11, 46, &OperaLib::WAISProxyEnabled, &OperaLib::WAISProxyEnabled},
};

// The address and port boxes in the order they are switched.
constexpr int kOperaProtocolFields[] = {54, 55, 52, 48, 53, 49, 51, 47, 50, 46};

QStringList Entries(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

}  // namespace

void frmMain::BuildOperaTab() {
    const auto field = [this](const OperaTextBinding& binding, QWidget* parent) {
        const TextSetter set = binding.set;
        return AddTextField(parent, binding.index, 0, [this, set](const std::string& value) {
            if (mobjOpera)
                ((*mobjOpera).*set)(value);
        });
    };

    // Automatic configuration.
    QGroupBox* automatic = fraFrame(12);
    auto* automaticGrid = new QGridLayout(automatic);
    automaticGrid->addWidget(
        AddCheckBox(automatic, 15, QStringLiteral("Use automatic configuration &script"),
                    [this](bool ticked) {
                        ui::SetFieldEnabled(txtField(43), ticked);
                        if (mobjOpera)
                            mobjOpera->UseAutoConfigURL(ticked);
                        return kStatusChanged;
                    }),
        0, 0, 1, 2);
    QLineEdit* script = field(kOperaScript, automatic);
    QLabel* scriptLabel =
        MakeBrowserLabel(QStringLiteral("lblLabel"), 33, QStringLiteral("Add&ress:"), automatic);
    scriptLabel->setBuddy(script);
    automaticGrid->addWidget(scriptLabel, 1, 0);
    automaticGrid->addWidget(script, 1, 1);

    // Proxy servers.
    QGroupBox* proxy = fraFrame(14);
    auto* proxyGrid = new QGridLayout(proxy);
    proxyGrid->addWidget(AddCheckBox(proxy, 19, QStringLiteral("Enable pro&xy servers"),
                                     [this](bool ticked) { return OperaProxyToggled(ticked); }),
                         0, 0, 1, 4);
    int line = 1;
    for (const OperaProtocol& protocol : kOperaProtocols) {
        const FlagSetter set = protocol.set;
        proxyGrid->addWidget(
            AddCheckBox(proxy, protocol.check, QString::fromLatin1(protocol.caption),
                        [this, set](bool ticked) {
                            if (mobjOpera)
                                ((*mobjOpera).*set)(ticked);
                            return kStatusChanged;
                        }),
            line, 0);
        for (const OperaTextBinding& binding : kOperaProxyTexts) {
            if (binding.index == protocol.address)
                proxyGrid->addWidget(field(binding, proxy), line, 1);
        }
        proxyGrid->addWidget(MakeBrowserLabel(QStringLiteral("lblLabelSep"), protocol.separator,
                                              QStringLiteral(":"), proxy),
                             line, 2);
        for (const OperaTextBinding& binding : kOperaProxyTexts) {
            if (binding.index == protocol.port) {
                QLineEdit* port = field(binding, proxy);
                port->setMaximumWidth(70);
                proxyGrid->addWidget(port, line, 3);
            }
        }
        ++line;
    }
    proxyGrid->addWidget(
        AddCheckBox(proxy, 16, QStringLiteral("&Do not use proxy for these addresses"),
                    [this](bool ticked) {
                        if (mobjOpera)
                            mobjOpera->ProxyExceptionsEnabled(ticked);
                        ui::SetFieldEnabled(txtField(45), ticked);
                        return kStatusChanged;
                    }),
        1, 4);
    proxyGrid->addWidget(field(kOperaProxyTexts[10], proxy), 2, 4, 2, 1);

    // Miscellaneous, below the proxy servers.
    QGroupBox* misc = fraFrame(13);
    if (auto* frames = qobject_cast<QBoxLayout*>(picContainer(3)->layout())) {
        frames->removeWidget(misc);
        frames->insertWidget(frames->indexOf(proxy) + 1, misc);
    }
    auto* miscGrid = new QGridLayout(misc);
    QLineEdit* home = field(kOperaHomePage, misc);
    QLabel* homeLabel = MakeBrowserLabel(QStringLiteral("lblLabel"), 34,
                                         QStringLiteral("Default &home page:"), misc);
    homeLabel->setBuddy(home);
    miscGrid->addWidget(homeLabel, 0, 0);
    miscGrid->addWidget(home, 0, 1);
    QComboBox* agents = AddList(misc, 5, [this] { OperaUserAgentSelected(); });
    QLabel* agentLabel = MakeBrowserLabel(QStringLiteral("lblLabel"), 35,
                                          QStringLiteral("&Browser Identification:"), misc);
    agentLabel->setBuddy(agents);
    miscGrid->addWidget(agentLabel, 1, 0);
    miscGrid->addWidget(agents, 1, 1);

    // Before any fill: the switches off, every proxy field and the script address greyed,
    // the protocol boxes disabled; the exceptions box and the home page usable.
    ui::SetFieldEnabled(script, false);
    ui::SetFieldEnabled(txtField(45), false);
    for (int index : kOperaProtocolFields)
        ui::SetFieldEnabled(txtField(index), false);
    for (const OperaProtocol& protocol : kOperaProtocols)
        chkOption(protocol.check)->setEnabled(false);
    ui::SetFieldEnabled(home, true);
}

void frmMain::InitializeOperaControls() {
    LogMessage("frmMain - InitializeOperaControls", LOG_DEBUG);
    if (!mobjOpera)
        return;
    const OperaLib& opera = *mobjOpera;
    const auto fillText = [this, &opera](const OperaTextBinding& binding) {
        ui::SetText(txtField(binding.index), ui::ToQString((opera.*binding.get)()));
    };

    ui::SetChecked(chkOption(19), opera.ProxyEnabled());
    for (const OperaTextBinding& binding : kOperaProxyTexts)
        fillText(binding);
    ui::SetChecked(chkOption(16), opera.ProxyExceptionsEnabled());
    fillText(kOperaHomePage);
    ui::SetChecked(chkOption(15), opera.UseAutoConfigURL());
    fillText(kOperaScript);
    for (int check : {17, 18, 20, 21, 22}) {
        for (const OperaProtocol& protocol : kOperaProtocols) {
            if (protocol.check == check)
                ui::SetChecked(chkOption(check), (opera.*protocol.get)());
        }
    }
    // The protocol boxes' handlers make the part's switch the OR of the five; a profile
    // does not carry the switch itself, so the box follows the part once more.
    ui::SetChecked(chkOption(19), opera.ProxyEnabled());

    // The five labels never change: the list is built once, and a fill that finds the
    // identification already selected runs no handler.
    QComboBox* agents = cboList(5);
    QStringList labels;
    for (const std::string& label : opera.GetUserAgents())
        labels << ui::ToQString(label);
    if (Entries(agents) != labels)
        ui::FillItems(agents, labels);
    ui::SetIndex(agents, labels.indexOf(ui::ToQString(opera.CurrentUserAgent())));
}

std::int32_t frmMain::OperaProxyToggled(bool enable) {
    LogMessage("frmMain - OperaProxyToggled", LOG_DEBUG);
    chkOption(16)->setEnabled(enable);
    OperaEnableProtocols(enable);
    ui::SetFieldEnabled(txtField(45), enable && chkOption(16)->isChecked());
    if (mobjOpera)
        mobjOpera->ProxyEnabled(enable);
    return kStatusChanged;
}

void frmMain::OperaEnableProtocols(bool enable) {
    LogMessage("frmMain - OperaEnableProtocols", LOG_DEBUG);
    for (int index : kOperaProtocolFields)
        ui::SetFieldEnabled(txtField(index), enable);
    if (!enable) {
        for (int check : {17, 18, 20, 21, 22})
            ui::SetChecked(chkOption(check), false);
    }
    for (int check : {17, 18, 20, 21, 22})
        chkOption(check)->setEnabled(enable);
}

void frmMain::OperaUserAgentSelected() {
    // A profile being opened keeps the identification it names; a list left without a
    // choice has none to store.
    if (mblnLoading || cboList(5)->currentIndex() < 0)
        return;
    if (mobjOpera)
        mobjOpera->CurrentUserAgent(ui::FromQString(cboList(5)->currentText()));
    UpdateStatusBar(kStatusChanged);
}

}  // namespace app
