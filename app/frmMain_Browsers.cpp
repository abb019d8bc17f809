// What the three browser tabs share: building their controls and the dispatch rule by
// which every change of a control reaches its browser part and the status bar.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/frmMain.h"
#include "netconfig/INetConfig.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;

template <typename T>
T* Lookup(const std::map<int, T*>& controls, int index) {
    const auto found = controls.find(index);
    return found == controls.end() ? nullptr : found->second;
}

void LogClick(const char* handler, int index) {
    LogMessage(std::string("frmMain - ") + handler + "[" + std::to_string(index) + "]", LOG_DEBUG);
}

}  // namespace

void frmMain::BuildBrowserTabs() {
    BuildIETab();
    BuildNetscapeTab();
    BuildOperaTab();
}

QLineEdit* frmMain::BrowserField(int index) const {
    return Lookup(mtxtBrowser, index);
}

QCheckBox* frmMain::BrowserCheck(int index) const {
    return Lookup(mchkBrowser, index);
}

QRadioButton* frmMain::BrowserOption(int index) const {
    return Lookup(moptBrowser, index);
}

QComboBox* frmMain::BrowserList(int index) const {
    return Lookup(mcboBrowser, index);
}

std::int32_t frmMain::BrowserEditStatus(std::int32_t code) const {
    if (mobjNetConfig && mobjNetConfig->ResetRequired())
        return kStatusChangedRestart;
    return code;
}

QLineEdit* frmMain::MakeBrowserField(int index, QWidget* parent,
                                     std::function<void(const std::string&)> store) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(ui::ArrayName(QStringLiteral("txtField"), index));
    mtxtBrowser[index] = field;
    connect(field, &QLineEdit::textChanged, this,
            [this, store = std::move(store)](const QString& text) {
                store(ui::FromQString(text));
                UpdateStatusBar(BrowserEditStatus(kStatusChanged));
            });
    return field;
}

QCheckBox* frmMain::MakeBrowserCheck(int index, const QString& caption, QWidget* parent,
                                     std::function<std::int32_t(bool)> row) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(ui::ArrayName(QStringLiteral("chkOption"), index));
    mchkBrowser[index] = box;
    connect(box, &QCheckBox::toggled, this, [this, index, row = std::move(row)](bool ticked) {
        LogClick("chkOption_Click", index);
        UpdateStatusBar(BrowserEditStatus(row(ticked)));
    });
    return box;
}

QRadioButton* frmMain::MakeBrowserOption(int index, const QString& caption, QWidget* parent,
                                         QButtonGroup* group, std::function<void()> row) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(ui::ArrayName(QStringLiteral("optOption"), index));
    moptBrowser[index] = option;
    group->addButton(option, index);
    // The group reports the option switched off as well; only the one switched on acts.
    connect(option, &QRadioButton::toggled, this, [this, index, row = std::move(row)](bool on) {
        if (!on)
            return;
        LogClick("optOption_Click", index);
        row();
        UpdateStatusBar(kStatusChanged);
    });
    return option;
}

QComboBox* frmMain::MakeBrowserList(int index, QWidget* parent, std::function<void()> row) {
    auto* list = new QComboBox(parent);
    list->setObjectName(ui::ArrayName(QStringLiteral("cboList"), index));
    list->setEditable(false);
    mcboBrowser[index] = list;
    connect(list, &QComboBox::currentIndexChanged, this,
            [this, index, row = std::move(row)](int position) {
                // A list left without a selection has nothing to store.
                if (position < 0)
                    return;
                LogClick("cboList_Click", index);
                row();
                if (mobjNetConfig && mobjNetConfig->ResetRequired() && !mblnRefreshing)
                    UpdateStatusBar(kStatusChangedRestart);
            });
    return list;
}

QLabel* frmMain::MakeBrowserLabel(const QString& name, int index, const QString& caption,
                                  QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(ui::ArrayName(name, index));
    return label;
}

}  // namespace app
