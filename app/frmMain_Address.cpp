// Address entry on the General tab: the IP address and mask boxes show the entry chosen in
// cboList(1) of the network part's two parallel lists, every keystroke goes into the part
// at once, and leaving a box checks what it holds. Address k and mask k are joined back
// pair by pair, so that clearing one address never moves the later ones onto other masks.

#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <exception>

#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "app/modIPAddress.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

using modIPAddress::kNoAddress;

void ShowAddressMessage(int messageId) {
    platform::MsgBox(platform::modLocalization::GetMessageText(messageId), platform::vbOKOnly);
}

}  // namespace

int frmMain::SelectedIPEntry() const {
    return std::max(0, cboList(1)->currentIndex());
}

void frmMain::JoinIPLists(bool addressEdited) {
    const auto joined = modIPAddress::MergeIPPairs(mvarIPAddresses, mvarIPMasks,
                                                   modIPAddress::FamilyDelimiter(mstrOSTag));
    // The address list changes only with an address; the mask list with either.
    if (addressEdited)
        NetworkPart().IPAddress(joined.addresses);
    if (!addressEdited || NetworkPart().IPMask() != joined.masks)
        NetworkPart().IPMask(joined.masks);
}

void frmMain::MarkLoadedIPLists(const modIPAddress::AddressPairs& shownBefore) {
    // The boxes show one pair of the lists: a profile whose lists differ from those shown
    // before only past that pair changes no box, so no handler writes them. They are
    // written here as a whole, both together, so that the apply gives the machine the
    // profile's lists pair by pair.
    const auto loaded = modIPAddress::MergeIPPairs(mvarIPAddresses, mvarIPMasks,
                                                   modIPAddress::FamilyDelimiter(mstrOSTag));
    if (loaded.addresses == shownBefore.addresses && loaded.masks == shownBefore.masks)
        return;
    NetworkPart().IPAddress(loaded.addresses);
    NetworkPart().IPMask(loaded.masks);
    UpdateStatusBar(NetworkPart().ResetRequired() ? kStatusChangedRestart : kStatusChanged);
}

void frmMain::DropHeldIPLists() {
    mvarHeldIPAddresses.clear();
    mvarHeldIPMasks.clear();
}

void frmMain::IPAddressChanged(std::string text) {
    if (text == kNoAddress) {
        ui::SetText(txtField(2), QString());
        text.clear();
    }
    mstrSavedIPAddress = text;
    DropHeldIPLists();
    const auto entry = static_cast<std::size_t>(SelectedIPEntry());
    if (mvarIPAddresses.size() <= entry)
        mvarIPAddresses.resize(entry + 1);
    mvarIPAddresses[entry] = text;
    JoinIPLists(true);
}

void frmMain::IPMaskChanged(std::string text) {
    if (text == kNoAddress) {
        ui::SetText(txtField(3), QString());
        text.clear();
    }
    mstrSavedIPMask = text;
    DropHeldIPLists();
    const auto entry = static_cast<std::size_t>(SelectedIPEntry());
    if (mvarIPMasks.size() <= entry)
        mvarIPMasks.resize(entry + 1);
    mvarIPMasks[entry] = text;
    JoinIPLists(false);
}

void frmMain::GatewayChanged(std::string text) {
    if (text == kNoAddress) {
        ui::SetText(txtField(4), QString());
        text.clear();
    }
    mstrSavedGateway = text;
    NetworkPart().DefaultGateway(text);
}

void frmMain::IPAddressIndexSelected() {
    platform::modLogging::LogMessage("frmMain - IPAddressIndexSelected",
                                     platform::modLogging::LOG_DEBUG);
    const int entry = cboList(1)->currentIndex();
    if (entry >= 0 && entry < static_cast<int>(mvarIPAddresses.size()))
        ui::SetText(txtField(2), ui::ToQString(mvarIPAddresses[entry]));
    if (entry >= 0 && entry < static_cast<int>(mvarIPMasks.size()))
        ui::SetText(txtField(3), ui::ToQString(mvarIPMasks[entry]));
}

void frmMain::txtField_GotFocus(int index) {
    QLineEdit* field = txtField(index);
    // A mask is offered to a person entering the empty box, never when a check brings the
    // box forward: nobody has seen it then, and it would pass the very check that found the
    // mask missing.
    if (index == 3 && field->text().isEmpty() && !mblnCheckingField) {
        // The second and third entries start from the mask of the entry before.
        const auto entry = static_cast<std::size_t>(SelectedIPEntry());
        std::string mask = "255.255.255.0";
        if (entry > 0)
            mask = entry - 1 < mvarIPMasks.size() ? mvarIPMasks[entry - 1] : std::string();
        ui::SetText(field, ui::ToQString(mask));
    }
    field->selectAll();
}

void frmMain::txtField_LostFocus(int index) {
    // The message box itself takes the focus away; that is no second leave.
    if (mblnCheckingField)
        return;
    QLineEdit* field = txtField(index);
    const int messageId = modIPAddress::LeaveCheckMessage(index, ui::FromQString(field->text()));
    if (messageId == 0)
        return;
    mblnCheckingField = true;
    ShowAddressMessage(messageId);
    mblnCheckingField = false;
    field->setFocus();
    txtField_GotFocus(index);
}

bool frmMain::CheckNetworkAddresses() {
    // Neither the apply nor the save writes the network part while its section is off.
    if (mobjNetConfig == nullptr || mobjConfig == nullptr || !mobjConfig->ApplyGeneral())
        return true;
    // A box the tab keeps disabled (no adapter, DHCP on, DNS off) holds a value that is not
    // in effect and that the user cannot correct there: it is left as it stands.
    auto usable = [this](int box) { return ui::IsOwnEnabled(txtField(box)); };
    const std::string delimiter = modIPAddress::FamilyDelimiter(mstrOSTag);
    const auto problem = modIPAddress::FirstInvalidAddress(*mobjNetConfig, delimiter,
                                                           {usable(2), usable(5), usable(7)});
    if (!problem.has_value())
        return true;
    platform::modLogging::LogMessage(
        "frmMain - CheckNetworkAddresses: invalid value in box " + std::to_string(problem->field),
        platform::modLogging::LOG_WARNING);
    // From the message on until the focus is in the box, no box is left or entered by the
    // user: an empty mask box brought forward stays empty, so that the check never puts a
    // value of its own into the document.
    const QScopedValueRollback<bool> checking(mblnCheckingField, true);
    ShowAddressMessage(problem->messageId);

    // Bring the value forward where the user can correct it: the General tab, and for an
    // address or mask the entry that holds it, the list growing for an entry past the third.
    if (SSTab()->isTabEnabled(0))
        SSTab()->setCurrentIndex(0);
    QLineEdit* field = txtField(problem->field);
    if (problem->entry >= 0) {
        const int entry = ShownEntry(problem->entry);
        QComboBox* entries = cboList(1);
        while (entries->count() <= entry)
            entries->addItem(QStringLiteral("IP: %1").arg(entries->count() + 1));
        ui::SetIndex(entries, entry);
        // A value whose blanks the split took away is shown as it would be written.
        if (!problem->text.empty() && ui::FromQString(field->text()) != problem->text)
            ui::SetText(field, ui::ToQString(problem->text));
    }
    field->setFocus();
    txtField_GotFocus(problem->field);
    return false;
}

int frmMain::ShownEntry(int listEntry) const {
    // Once an edit has joined the shown entries into the part, its lists skip the entries
    // without an address; until then they are the lists the entries were split from.
    const auto joined = modIPAddress::MergeIPPairs(mvarIPAddresses, mvarIPMasks,
                                                   modIPAddress::FamilyDelimiter(mstrOSTag));
    if (joined.addresses != mobjNetConfig->IPAddress() || joined.masks != mobjNetConfig->IPMask())
        return listEntry;
    int counted = -1;
    for (std::size_t entry = 0; entry < mvarIPAddresses.size(); ++entry) {
        if (!mvarIPAddresses[entry].empty() && ++counted == listEntry)
            return static_cast<int>(entry);
    }
    return listEntry;
}

}  // namespace app
