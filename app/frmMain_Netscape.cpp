// The Netscape tab: the user profile, the connection method (direct, manual proxies,
// automatic proxy configuration), the proxy servers with the SOCKS version, the
// exceptions, the home page and the e-mail dialog, all stored at once in mobjNN.

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <exception>
#include <vector>

#include "app/frmMain.h"
#include "app/frmNNMail.h"
#include "browsers/NavigatorLib.h"
#include "platform/Collection.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"
#include "winsys/Text.h"

namespace app {

namespace {

using browsers::NavigatorLib;
using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

using TextGetter = std::string (NavigatorLib::*)() const;
using TextSetter = void (NavigatorLib::*)(const std::string&);

struct NNTextBinding {
    int index;
    TextGetter get;
    TextSetter set;
    int helpTopic;
};

// The text boxes in the order the fill writes them.
const NNTextBinding kNNTexts[] = {
    {28, &NavigatorLib::HTTPAddress, &NavigatorLib::HTTPAddress, 10270},
    {29, &NavigatorLib::HTTPPort, &NavigatorLib::HTTPPort, 10320},
    {32, &NavigatorLib::FTPAddress, &NavigatorLib::FTPAddress, 10290},
    {33, &NavigatorLib::FTPPort, &NavigatorLib::FTPPort, 10340},
    {34, &NavigatorLib::GopherAddress, &NavigatorLib::GopherAddress, 10300},
    {35, &NavigatorLib::GopherPort, &NavigatorLib::GopherPort, 10350},
    {30, &NavigatorLib::SecureAddress, &NavigatorLib::SecureAddress, 10280},
    {31, &NavigatorLib::SecurePort, &NavigatorLib::SecurePort, 10330},
    {36, &NavigatorLib::SocksAddress, &NavigatorLib::SocksAddress, 10310},
    {37, &NavigatorLib::SocksPort, &NavigatorLib::SocksPort, 10360},
    {38, &NavigatorLib::WAISAddress, &NavigatorLib::WAISAddress, 10490},
    {39, &NavigatorLib::WAISPort, &NavigatorLib::WAISPort, 10500},
    {40, &NavigatorLib::ProxyExceptions, &NavigatorLib::ProxyExceptions, 10385},
    {27, &NavigatorLib::AutoConfigURL, &NavigatorLib::AutoConfigURL, 10470},
    {41, &NavigatorLib::DefaultHomePage, &NavigatorLib::DefaultHomePage, 10410},
};

const NNTextBinding* NNText(int index) {
    for (const NNTextBinding& binding : kNNTexts) {
        if (binding.index == index)
            return &binding;
    }
    return nullptr;
}

// The version from which Netscape is Mozilla-based: SOCKS version, no WAIS, no e-mail
// dialog.
constexpr float kMozillaVersion = 6.0f;

// The question asked before another Netscape profile replaces the shown one's changes.
constexpr int kMsgDiscardNNChanges = 80;
constexpr int kMsgNNMailUnavailable = 24;

// Every value of the part that the tab or the e-mail dialog can change.
std::vector<std::string> EditableValues(const NavigatorLib& nn) {
    std::vector<std::string> values;
    for (const NNTextBinding& binding : kNNTexts)
        values.push_back((nn.*binding.get)());
    const TextGetter others[] = {&NavigatorLib::SocksVersion,     &NavigatorLib::EMailFullName,
                                 &NavigatorLib::EMailAddr,        &NavigatorLib::EMailReplyToAddr,
                                 &NavigatorLib::EMailPOP3Server,  &NavigatorLib::EMailPOP3Login,
                                 &NavigatorLib::EMailSMTPServer,  &NavigatorLib::EMailSMTPLogin,
                                 &NavigatorLib::EMailOrganization};
    for (const TextGetter get : others)
        values.push_back((nn.*get)());
    for (const bool flag : {nn.ProxyEnabled(), nn.ConnectViaLAN(), nn.EMailLeaveMailOnServer()})
        values.push_back(flag ? "1" : "0");
    return values;
}

// The position of the profile `name` in the profile list, or -1. The document takes a name
// that differs from a listed profile only in case for that profile (its list compares names
// without regard to case), so the list must show that profile: its preferences are the ones
// read and written.
int ProfilePosition(const QComboBox* list, const std::string& name) {
    for (int position = 0; position < list->count(); ++position) {
        if (winsys::EqualsNoCase(ui::FromQString(list->itemText(position)), name))
            return position;
    }
    return -1;
}

}  // namespace

void frmMain::BuildNetscapeTab() {
    const auto field = [this](int index, QWidget* parent) {
        const NNTextBinding* binding = NNText(index);
        QLineEdit* box = AddTextField(parent, index, 0, [this, binding](const std::string& value) {
            if (mobjNN)
                ((*mobjNN).*(binding->set))(value);
        });
        ui::SetHelpTopic(box, binding->helpTopic);
        return box;
    };
    const auto label = [this](int index, const char* caption, QWidget* parent, QWidget* buddy) {
        QLabel* made = MakeBrowserLabel(QStringLiteral("lblLabel"), index,
                                        QString::fromLatin1(caption), parent);
        made->setBuddy(buddy);
        ui::SetHelpTopic(made, ui::HelpTopic(buddy));
        return made;
    };

    // User profile.
    QGroupBox* profile = fraFrame(6);
    auto* profileGrid = new QGridLayout(profile);
    QComboBox* profiles = AddNameList(profile, 4, [this] { NNProfileSelected(); });
    ui::SetHelpTopic(profiles, 10430);
    profileGrid->addWidget(label(20, "&Profile:", profile, profiles), 0, 0);
    profileGrid->addWidget(profiles, 0, 1);
    profileGrid->setColumnStretch(1, 1);

    // Connection method.
    QGroupBox* connection = fraFrame(7);
    auto* connectionGrid = new QGridLayout(connection);
    struct Mode {
        int index;
        const char* caption;
        int helpTopic;
        bool proxy;
        bool lan;
        bool location;
    };
    const Mode kModes[] = {{2, "Direct &connection to the Internet", 10440, false, true, false},
                           {3, "&Manual proxy configuration", 10450, true, false, false},
                           {4, "Automatic pro&xy configuration", 10460, false, false, true}};
    int line = 0;
    for (const Mode& mode : kModes) {
        QRadioButton* option =
            AddOption(connection, mode.index, QString::fromLatin1(mode.caption), [this, mode] {
                EnableNNProtocols(mode.proxy);
                ui::SetFieldEnabled(txtField(27), mode.location);
                if (mobjNN) {
                    mobjNN->ProxyEnabled(mode.proxy);
                    mobjNN->ConnectViaLAN(mode.lan);
                }
            });
        ui::SetHelpTopic(option, mode.helpTopic);
        connectionGrid->addWidget(option, line++, 0, 1, 2);
    }
    QLineEdit* location = field(27, connection);
    connectionGrid->addWidget(label(21, "Configuration &location: ", connection, location), line,
                              0);
    connectionGrid->addWidget(location, line, 1);

    // Proxy servers: one row per protocol, the exceptions to the right.
    QGroupBox* proxy = fraFrame(8);
    auto* proxyGrid = new QGridLayout(proxy);
    struct Row {
        int label;
        const char* caption;
        int address;
        int port;
    };
    const Row kRows[] = {{22, "H&TTP:", 28, 29},  {23, "Sec&ure:", 30, 31},
                         {24, "&FTP:", 32, 33},   {25, "&Gopher:", 34, 35},
                         {26, "S&OCKS:", 36, 37}, {27, "&WAIS:", 38, 39}};
    line = 0;
    for (const Row& row : kRows) {
        QLineEdit* address = field(row.address, proxy);
        proxyGrid->addWidget(label(row.label, row.caption, proxy, address), line, 0);
        proxyGrid->addWidget(address, line, 1);
        proxyGrid->addWidget(
            MakeBrowserLabel(QStringLiteral("lblLabelSep"), 5 + line, QStringLiteral(":"), proxy),
            line, 2);
        QLineEdit* port = field(row.port, proxy);
        port->setMaximumWidth(70);
        proxyGrid->addWidget(port, line, 3);
        ++line;
    }
    QLineEdit* exceptions = field(40, proxy);
    QLabel* exceptionsLabel =
        label(28, "&Do not use proxy server for addresses beginning with:", proxy, exceptions);
    ui::SetHelpTopic(exceptionsLabel, 10380);
    exceptionsLabel->setWordWrap(true);
    proxyGrid->addWidget(exceptionsLabel, 0, 4, 2, 2);
    proxyGrid->addWidget(exceptions, 2, 4, 1, 2);
    const std::pair<int, const char*> kSocks[] = {{5, "SOCKS v&4"}, {6, "SOCKS v&5"}};
    int column = 4;
    for (const auto& [index, caption] : kSocks) {
        const std::string version = index == 5 ? "4" : "5";
        QRadioButton* option =
            AddOption(proxy, index, QString::fromLatin1(caption), [this, version] {
                if (mobjNN)
                    mobjNN->SocksVersion(version);
            });
        ui::SetHelpTopic(option, 10365);
        proxyGrid->addWidget(option, 4, column++);
    }

    // Miscellaneous.
    QGroupBox* misc = fraFrame(9);
    auto* miscGrid = new QGridLayout(misc);
    QLineEdit* home = field(41, misc);
    miscGrid->addWidget(label(29, "Default &home page:", misc, home), 0, 0);
    miscGrid->addWidget(home, 0, 1);
    QPushButton* mail =
        AddButton(misc, 1, QStringLiteral("&E-Mail..."), [this] { NNMailOptions(); });
    ui::SetHelpTopic(mail, 10480);
    miscGrid->addWidget(mail, 0, 2);

    // Before any fill the tab shows a direct connection: every proxy box and the location
    // greyed, SOCKS v4 chosen but disabled.
    for (int index : {2, 5}) {
        const QSignalBlocker designState(optOption(index));
        optOption(index)->setChecked(true);
    }
    for (int index = 27; index <= 40; ++index)
        ui::SetFieldEnabled(txtField(index), false);
    ui::SetFieldEnabled(home, true);
    optOption(5)->setEnabled(false);
    optOption(6)->setEnabled(false);
}

void frmMain::LoadNNProfiles() {
    LogMessage("frmMain - LoadNNProfiles", LOG_DEBUG);
    QComboBox* list = cboList(4);
    try {
        if (!mobjNN)
            return;
        QStringList names;
        if (const platform::Collection* profiles = mobjNN->ProfileList()) {
            for (long i = 1; i <= profiles->Count(); ++i)
                names << ui::ToQString(profiles->Item(i));
        }
        ui::FillItems(list, names);
        mintNNProfileShown = -1;
        // The list was empty: selecting the current profile runs NNProfileSelected.
        ui::SetIndex(list, ProfilePosition(list, mobjNN->CurrentProfile()));
    } catch (const std::exception& error) {
        platform::modLogging::LogError("frmMain:LoadNNProfiles", 0, error.what());
    }
}

void frmMain::InitializeNetscapeControls() {
    LogMessage("frmMain - InitializeNetscapeControls", LOG_DEBUG);
    if (!mobjNN)
        return;
    const NavigatorLib& nn = *mobjNN;

    // A loaded profile names its Netscape profile; the list is not rebuilt, and its click
    // does nothing while loading, so the values just loaded stay.
    if (mblnLoading) {
        mvarNNProfileRead.clear();
        QComboBox* list = cboList(4);
        const int position = ProfilePosition(list, nn.CurrentProfile());
        if (position >= 0)
            ui::SetIndex(list, position);
    }

    for (const NNTextBinding& binding : kNNTexts)
        ui::SetText(txtField(binding.index), ui::ToQString((nn.*binding.get)()));

    if (nn.ConnectViaLAN())
        ui::SetChecked(optOption(2), true);
    else if (nn.ProxyEnabled())
        ui::SetChecked(optOption(3), true);
    else
        ui::SetChecked(optOption(4), true);

    if (nn.SocksVersion() == "4")
        ui::SetChecked(optOption(5), true);
    else if (nn.SocksVersion() == "5")
        ui::SetChecked(optOption(6), true);
}

void frmMain::EnableNNProtocols(bool enable) {
    LogMessage("frmMain - EnableNNProtocols", LOG_DEBUG);
    const bool mozilla = mobjNN && mobjNN->Version() >= kMozillaVersion;
    for (int index = 28; index <= 37; ++index)
        ui::SetFieldEnabled(txtField(index), enable);
    ui::SetFieldEnabled(txtField(40), enable);
    // Mozilla-based versions have no WAIS proxy, the older ones no SOCKS version.
    ui::SetFieldEnabled(txtField(38), enable && !mozilla);
    ui::SetFieldEnabled(txtField(39), enable && !mozilla);
    optOption(5)->setEnabled(enable && mozilla);
    optOption(6)->setEnabled(enable && mozilla);
}

void frmMain::NNProfileSelected() {
    QComboBox* list = cboList(4);
    const int chosen = list->currentIndex();
    if (mblnLoading || mblnNNProfileReverting || !mobjNN || chosen < 0) {
        mintNNProfileShown = chosen;
        return;
    }
    const std::string name = ui::FromQString(list->currentText());
    const std::string previous = mobjNN->CurrentProfile();
    // Reading another profile's preferences replaces the values shown; changes made to the
    // shown profile (or loaded from a profile file) and not yet applied would be lost
    // without a word. Values just read from the shown profile's own preferences are none,
    // and the entry of a profile named in another case is that profile, no other.
    const bool unapplied = mobjNN->IsModified() && EditableValues(*mobjNN) != mvarNNProfileRead;
    if (!mblnRefreshing && unapplied && !winsys::EqualsNoCase(name, previous)) {
        const int answer = platform::MsgBox(
            platform::modLocalization::GetMessageText(kMsgDiscardNNChanges, previous, name),
            platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
        if (answer != platform::vbYes) {
            mblnNNProfileReverting = true;
            ui::SetIndex(list, mintNNProfileShown);
            mblnNNProfileReverting = false;
            return;
        }
    }
    mintNNProfileShown = chosen;
    mobjNN->CurrentProfile(name);
    InitializeNetscapeControls();
    mvarNNProfileRead = EditableValues(*mobjNN);
}

void frmMain::NNMailOptions() {
    if (!mobjNN)
        return;
    if (mobjNN->Version() < kMozillaVersion) {
        frmNNMail dialog(this);
        dialog.Configuration(mobjNN.get());
        ui::RunDialog(dialog);
        if (dialog.Changed())
            UpdateStatusBar(kStatusChanged);
    } else {
        platform::MsgBox(platform::modLocalization::GetMessageText(kMsgNNMailUnavailable),
                         platform::vbInformation);
    }
}

}  // namespace app
