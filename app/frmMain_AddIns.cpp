// The add-ins of the main window: creating the active ones with their menu items, choosing
// one, and the Add-In Manager.

#include <QAction>
#include <QMenu>

#include "app/AddIn.h"
#include "app/AddInObject.h"
#include "app/AddInSettings.h"
#include "app/clsWdoConfig.h"
#include "app/frmAddIns.h"
#include "app/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

using platform::modLogging::LOG_DEBUG;

void LogFailure(const char* source, const std::exception& error) {
    if (const auto* raised = dynamic_cast<const platform::RaisedError*>(&error))
        platform::modLogging::LogError(source, *raised);
    else
        platform::modLogging::LogError(source, 0, error.what());
}

// Message `id` with its argument, two line breaks and "Please check your Add-Ins.".
void ShowAddInError(int id, const std::string& argument) {
    using platform::modLocalization::GetMessageText;
    platform::MsgBox(GetMessageText(id, argument) + "\r\n\r\n" + GetMessageText(5),
                     platform::vbExclamation);
}

}  // namespace

QAction* frmMain::mnuAddIns(int index) const {
    const QString name = ui::ArrayName(QStringLiteral("mnuAddIns"), index);
    for (QAction* item : AddInsMenu()->actions())
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// Element `index` of the add-in items, made (before the separator) when it does not exist.
QAction* frmMain::AddInMenuItem(int index) {
    if (QAction* item = mnuAddIns(index))
        return item;
    auto* item = new QAction(AddInsMenu());
    item->setObjectName(ui::ArrayName(QStringLiteral("mnuAddIns"), index));
    AddInsMenu()->insertAction(mnuAddInTools(0), item);
    connect(item, &QAction::triggered, this, [this, index] { mnuAddIns_Click(index); });
    return item;
}

void frmMain::InitializeAddIns(const AddInCollection& keep) {
    platform::modLogging::LogMessage("frmMain - InitializeAddIns", LOG_DEBUG);
    mcolAddIns.Clear();
    mvarAddInsNotLoaded.clear();
    for (int index = 0; QAction* item = mnuAddIns(index); ++index)
        item->setVisible(false);
    int shown = 0;
    std::string addInName;
    std::string className;
    try {
        for (const std::string& name : AddInNames()) {
            addInName = name;
            const AddInEntry entry = ReadAddInEntry(name, mstrOSTag);
            if (!entry.active || !IsAddInForSystem(entry, mstrOSTag))
                continue;
            className = entry.className;
            QAction* item = AddInMenuItem(shown);
            // The caption is kept as set: the menu shows a "&" doubled, and choosing the
            // item takes the add-in's name back from the caption.
            const QString caption = ui::ToQString(name + "...");
            item->setData(caption);
            item->setText(ui::LiteralMenuText(caption));
            item->setVisible(true);
            try {
                // An add-in that stays active keeps its object, and with it what it holds.
                auto kept = std::dynamic_pointer_cast<AddIn>(keep.Item(name));
                if (kept != nullptr && kept->ClassName() == className)
                    mcolAddIns.Add(kept);
                else
                    mcolAddIns.Add(std::make_shared<AddIn>(name, AddInObject::Create(className)));
                ++shown;
            } catch (const platform::RaisedError& error) {
                if (error.Number() != kErrCannotCreateObject)
                    throw;
                platform::modLogging::LogError("frmMain:InitializeAddIns", error);
                ShowAddInError(4, className);
                item->setVisible(false);
                mvarAddInsNotLoaded.push_back(name);
            }
        }
        mnuAddInTools(0)->setVisible(shown > 0);
    } catch (const std::exception& error) {
        // Loading ends here; the item of the failing add-in stays without an object.
        LogFailure("frmMain:InitializeAddIns", error);
        ShowAddInError(4, className);
        mvarAddInsNotLoaded.push_back(addInName.empty() ? std::string("Add-Ins") : addInName);
    }
}

void frmMain::mnuAddIns_Click(int index) {
    platform::modLogging::LogMessage("frmMain - mnuAddIns_Click[" + std::to_string(index) + "]",
                                     LOG_DEBUG);
    QAction* item = mnuAddIns(index);
    const std::string caption =
        item != nullptr ? ui::FromQString(item->data().toString()) : std::string();
    try {
        const std::string name = caption.size() >= 3 ? caption.substr(0, caption.size() - 3) : "";
        auto* addIn = dynamic_cast<AddIn*>(mcolAddIns.Item(name).get());
        if (addIn == nullptr)
            throw platform::RaisedError(91, "No add-in object is loaded under '" + name + "'",
                                        "frmMain");
        addIn->Show(mobjConfig != nullptr ? mobjConfig->ConfFile() : std::string());
        if (addIn->Changed())
            UpdateStatusBar(kStatusChanged);
        if (addIn->Restart())
            UpdateStatusBar(kStatusChangedRestart);
    } catch (const std::exception& error) {
        LogFailure("frmMain:mnuAddIns_Click", error);
        ShowAddInError(7, caption);
    }
}

void frmMain::mnuAddInTools_Click(int index) {
    platform::modLogging::LogMessage("frmMain - mnuAddInTools_Click[" + std::to_string(index) + "]",
                                     LOG_DEBUG);
    try {
        if (index == 1)
            DisplayAddInManager();
    } catch (const std::exception& error) {
        LogFailure("frmMain:mnuAddInTools_Click", error);
    }
}

void frmMain::DisplayAddInManager() {
    platform::modLogging::LogMessage("frmMain - DisplayAddInManager", LOG_DEBUG);
    try {
        frmAddIns manager(this);
        ui::RunDialog(manager);
        if (manager.Cancelled())
            return;
        const AddInCollection before = mcolAddIns;
        InitializeAddIns(before);
        // An add-in switched on while a profile is open takes that profile's entries, as if
        // it had been active when the profile was opened; the next save and apply then carry
        // them instead of the running system's.
        const std::string profile = mobjConfig != nullptr ? mobjConfig->ConfFile() : std::string();
        if (profile.empty() || !platform::modUtilities::FileExists(profile))
            return;
        for (const auto& addIn : mcolAddIns) {
            if (before.Item(addIn->Name()) == addIn)
                continue;
            try {
                addIn->LoadSettings(profile);
            } catch (const std::exception& error) {
                LogFailure("frmMain:DisplayAddInManager", error);
                ShowAddInError(7, addIn->Name());
            }
        }
    } catch (const std::exception& error) {
        LogFailure("frmMain:DisplayAddInManager", error);
    }
}

}  // namespace app
