// Every edit a user can make marks the window changed and is applied: each usable text box,
// check box, option button and list of every tab, one at a time, on the running system of an
// XP and a 98 machine, and the dialogs that edit the document. After the apply (and the
// restart that follows sooner or later) the window reads the system again and shows the
// edit, and the way back likewise. The profile's own options go through a save and an open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/clsWdoConfig.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "ui/AnsiText.h"
#include "ui/FormSupport.h"

namespace {

using app_testing::IsShown;
using app_testing::MainWindowHarness;

// The proxies' port boxes of the three browsers.
bool IsPort(int index) {
    static const std::set<int> ports = {16, 18, 20, 22, 24, 29, 31, 33,
                                        35, 37, 39, 46, 47, 48, 49, 55};
    return ports.count(index) > 0;
}

// What a person types into box `index`: a value valid for it.
QString TypedValue(int index) {
    switch (index) {
        case 0:
            return QStringLiteral("wdohost7");
        case 1:
        case 6:
            return QStringLiteral("lab7.example");
        case 2:
            return QStringLiteral("192.168.10.77");
        case 3:
            return QStringLiteral("255.255.0.0");
        case 4:
            return QStringLiteral("192.168.10.254");
        case 5:
            return QStringLiteral("192.168.10.53");
        case 7:
            return QStringLiteral("192.168.10.57");
        case 8:
            return QStringLiteral("192.168.10.58");
        case 9:
            return QStringLiteral("scope7");
        case 10:
            return QStringLiteral("WDOPC7");
        case 11:
            return QStringLiteral("desk 7");
        case 12:
            return QStringLiteral("LAB7DOM");
        case 13:
            return QStringLiteral("LAB7");
        case 42:
            return QStringLiteral("bench 7");
        default:
            break;
    }
    return IsPort(index) ? QStringLiteral("3128") : QStringLiteral("seven.example");
}

// One control as the user sees it: what it shows. Windows keeps the computer's names in
// capitals, whatever case they were typed in.
std::string Shown(QWidget* control) {
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        QString array;
        int index = 0;
        ui::SplitArrayName(field->objectName(), &array, &index);
        // A browser keeps an empty port as 0.
        if (IsPort(index) && field->text() == QLatin1String("0"))
            return {};
        return (index == 0 || index == 10 ? field->text().toUpper() : field->text()).toStdString();
    }
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? "ticked" : "clear";
    if (auto* option = qobject_cast<QRadioButton*>(control))
        return option->isChecked() ? "chosen" : "not chosen";
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentText().toStdString();
    return {};
}

// The user's edit of the control; false when it offers none (an option already chosen, a
// list with one entry).
bool Edit(app::frmMain& window, QWidget* control) {
    const QString name = control->objectName();
    if (qobject_cast<QLineEdit*>(control) != nullptr) {
        QString array;
        int index = 0;
        ui::SplitArrayName(name, &array, &index);
        return gui_testing::Type(&window, name, TypedValue(index));
    }
    if (auto* option = qobject_cast<QRadioButton*>(control)) {
        if (option->isChecked())
            return false;
        return gui_testing::Click(&window, name);
    }
    if (qobject_cast<QCheckBox*>(control) != nullptr) {
        if (!gui_testing::Click(&window, name))
            return false;
        // A configuration script is used only with its address.
        if (name == QLatin1String("chkOption(8)"))
            return gui_testing::Type(&window, QStringLiteral("txtField(14)"),
                                     QStringLiteral("http://seven.example/proxy.pac"));
        return true;
    }
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        if (list->count() < 2)
            return false;
        // What choosing another entry from the open list does.
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        return true;
    }
    return false;
}

// The controls of a tab page a user can edit now, in their order on the page.
std::vector<QString> UsableControls(app::frmMain& window, int tab) {
    std::vector<QString> names;
    for (QWidget* control : window.SSTab()->widget(tab)->findChildren<QWidget*>()) {
        const bool editable = qobject_cast<QLineEdit*>(control) != nullptr ||
                              qobject_cast<QCheckBox*>(control) != nullptr ||
                              qobject_cast<QRadioButton*>(control) != nullptr ||
                              qobject_cast<QComboBox*>(control) != nullptr;
        if (editable && gui_testing::IsUsable(control))
            names.push_back(control->objectName());
    }
    return names;
}

// The options of the profile itself: saved with it, never applied to the system.
const std::set<QString> kProfileOptions = {
    QStringLiteral("chkOption(6)"), QStringLiteral("chkOption(13)"),
    QStringLiteral("chkOption(14)"), QStringLiteral("txtField(42)")};

// What the system test leaves to others on a machine of the template, and why; nothing when
// it tests the control.
const char* NotHere(const QString& name, const std::string& templateName) {
    if (name == QLatin1String("cboList(0)"))
        return "choosing an adapter shows its settings and edits none";
    if (name == QLatin1String("cboList(1)"))
        return "choosing an entry shows another address and edits none";
    if (name == QLatin1String("chkOption(0)"))
        return "a domain join needs the domain and its account (ApplyTest joins one)";
    if (name == QLatin1String("chkOption(1)") && templateName == "xp")
        return "2000/XP keep no DNS switch of their own: the apply reports it not applied";
    return nullptr;
}

class ChangeStateTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The restart dialog of a change that needs one takes its default: restart later.
        harness_.Dialogs().AllowUnexpected = true;
        ASSERT_TRUE(harness_.Start());
        app_testing::ShowActive(Window());
    }
    app::frmMain& Window() { return harness_.Window(); }
    QWidget* Control(const QString& name) { return gui_testing::Find<QWidget>(&Window(), name); }
    void Refresh(int tab) {
        ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuView(0)")));
        Window().SSTab()->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    // The toolbar's Apply, answering its question; false when it found nothing to apply.
    // Then the machine restarts, as a person restarts it sooner or later: names and the
    // DNS domain take effect only then.
    bool Apply() {
        const std::size_t before = harness_.Prompts().size();
        harness_.Boxes().Answer(platform::vbYes);
        EXPECT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("tlbApply")));
        const auto prompts = harness_.Prompts();
        std::string reboot = "1";
        EXPECT_NE(platform::modUtilities::ResetPC(reboot), 0);
        return std::find(prompts.begin() + static_cast<long>(before), prompts.end(),
                         platform::modLocalization::GetMessageText(8)) == prompts.end();
    }

    MainWindowHarness harness_{GetParam()};
};

// What the tab's text boxes and check boxes show, by name.
std::map<QString, std::string> State(app::frmMain& window, int tab) {
    std::map<QString, std::string> state;
    for (auto* field : window.SSTab()->widget(tab)->findChildren<QLineEdit*>())
        state[field->objectName()] = field->text().toStdString();
    for (auto* box : window.SSTab()->widget(tab)->findChildren<QCheckBox*>())
        state[box->objectName()] = Shown(box);
    return state;
}

// The user's way back to what the tab showed before the edit: the control itself, then the
// check boxes and boxes that changed on the way (a proxy switched off clears the switches
// of its protocols, WINS switched off empties its servers).
void Undo(app::frmMain& window, int tab, QWidget* control,
          const std::map<QString, std::string>& before, QRadioButton* chosen, int entry) {
    const QString name = control->objectName();
    if (qobject_cast<QRadioButton*>(control) != nullptr && chosen != nullptr)
        gui_testing::Click(&window, chosen->objectName());
    else if (qobject_cast<QCheckBox*>(control) != nullptr)
        gui_testing::Click(&window, name);
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setCurrentIndex(entry);
    for (auto* box : window.SSTab()->widget(tab)->findChildren<QCheckBox*>()) {
        if (Shown(box) != before.at(box->objectName()) && gui_testing::IsUsable(box))
            gui_testing::Click(&window, box->objectName());
    }
    for (auto* field : window.SSTab()->widget(tab)->findChildren<QLineEdit*>()) {
        const std::string& text = before.at(field->objectName());
        if (field->text().toStdString() != text && gui_testing::IsUsable(field))
            gui_testing::Type(&window, field->objectName(), QString::fromStdString(text));
    }
}

// The running system's settings on the General and the three browser tabs: each edit marks
// the window changed and, once applied, is what the system shows; so is the way back.
TEST_P(ChangeStateTest, EveryEditOfTheSystemsSettingsMarksTheWindowAndIsApplied) {
    for (int tab = 0; tab <= 3; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        Refresh(tab);
        if (!Window().SSTab()->isTabEnabled(tab))
            continue;
        int edits = 0;
        for (const QString& name : UsableControls(Window(), tab)) {
            if (NotHere(name, GetParam()) != nullptr || kProfileOptions.count(name) > 0)
                continue;
            SCOPED_TRACE(name.toStdString());
            Refresh(tab);
            QWidget* control = Control(name);
            ASSERT_TRUE(gui_testing::IsUsable(control));
            const std::string before = Shown(control);
            const std::map<QString, std::string> state = State(Window(), tab);
            const auto* list = qobject_cast<QComboBox*>(control);
            const int entry = list != nullptr ? list->currentIndex() : -1;
            QRadioButton* chosen = nullptr;
            for (auto* option : control->parentWidget()->findChildren<QRadioButton*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                if (option->isChecked())
                    chosen = option;
            }
            if (!Edit(Window(), control))
                continue;
            ++edits;
            const std::string after = Shown(control);
            EXPECT_TRUE(IsShown(Window().StatusPanel(3))) << "the edit was not reported";
            EXPECT_TRUE(Window().mblnChanged);
            EXPECT_TRUE(Apply()) << "the apply found no change";
            Refresh(tab);
            EXPECT_EQ(Shown(Control(name)), after) << "the edit did not reach the system";

            Undo(Window(), tab, Control(name), state, chosen, entry);
            EXPECT_TRUE(IsShown(Window().StatusPanel(3))) << "the way back was not reported";
            EXPECT_TRUE(Apply()) << "the apply found no change";
            Refresh(tab);
            EXPECT_EQ(Shown(Control(name)), before) << "the way back did not reach the system";
        }
        EXPECT_GT(edits, 0) << "the tab offered nothing to edit";
    }
}

// The profile's own options: each edit marks the window changed, is saved with the profile
// and shown again when the profile is opened.
TEST_P(ChangeStateTest, EveryEditOfTheProfilesOptionsMarksTheWindowAndIsSaved) {
    for (const QString& name : kProfileOptions) {
        SCOPED_TRACE(name.toStdString());
        const int tab = name == QLatin1String("chkOption(6)") ? 0 : 4;
        Refresh(tab);
        // The automatic restart asks first.
        if (name == QLatin1String("chkOption(14)"))
            harness_.Boxes().Answer(platform::vbYes);
        ASSERT_TRUE(Edit(Window(), Control(name)));
        const std::string edited = Shown(Control(name));
        EXPECT_TRUE(IsShown(Window().StatusPanel(3))) << "the edit was not reported";
        const std::string file = harness_.HostFile("options.wdo");
        Window().mobjConfig->ConfFile(file);
        ASSERT_EQ(Window().SaveFile(), app::frmMain::SaveOutcome::Saved);
        Refresh(tab);
        ASSERT_NE(Shown(Control(name)), edited);
        ASSERT_TRUE(Window().OpenConfigurationFile(file));
        EXPECT_EQ(Shown(Control(name)), edited) << "the edit did not reach the profile";
    }
}

// The dialogs that edit the document: the advanced printer settings and, for Netscape up to
// 4.8, its e-mail account. What OK takes back marks the window changed, is applied, and the
// dialog opened after the system was read again shows it.
TEST_P(ChangeStateTest, TheDialogsThatEditTheDocumentMarkTheWindowAndAreApplied) {
    struct Dialog {
        const char* button;
        int tab;
        const char* field;
        const char* value;
    };
    const Dialog dialogs[] = {{"cmdButton(0)", 0, "cboField(0)", "LPT2:"},
                              {"cmdButton(1)", 2, "txtFullName", "Seven Smith"}};
    for (const Dialog& each : dialogs) {
        SCOPED_TRACE(each.button);
        Refresh(each.tab);
        const QString button = QString::fromLatin1(each.button);
        if (!gui_testing::IsUsable(Control(button)))
            continue;
        const QString field = QString::fromLatin1(each.field);
        const QString value = QString::fromLatin1(each.value);
        bool shown = false;
        harness_.Dialogs().Expect([&](QDialog& dialog) {
            shown = true;
            // The printer's settings are edited once they are enabled.
            auto* enable = dialog.findChild<QCheckBox*>(QStringLiteral("chkOption(0)"));
            if (enable != nullptr && !enable->isChecked())
                gui_testing::Click(&dialog, QStringLiteral("chkOption(0)"));
            if (auto* list = dialog.findChild<QComboBox*>(field)) {
                list->setCurrentIndex(list->findText(value));
                EXPECT_EQ(list->currentText(), value);
            } else {
                gui_testing::Type(&dialog, field, value);
            }
            gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)"));
        });
        ASSERT_TRUE(gui_testing::Click(&Window(), button));
        if (!shown)
            continue;  // Netscape from 6.0 on keeps its account elsewhere (message 24)
        EXPECT_TRUE(IsShown(Window().StatusPanel(3))) << "the dialog's change was not reported";
        EXPECT_TRUE(Apply()) << "the apply found no change";
        Refresh(each.tab);
        QString reopened;
        harness_.Dialogs().Expect([&](QDialog& dialog) {
            if (auto* list = dialog.findChild<QComboBox*>(field))
                reopened = list->currentText();
            else
                reopened = gui_testing::Find<QLineEdit>(&dialog, field)->text();
            gui_testing::Click(&dialog, QStringLiteral("cmdButton(1)"));
        });
        ASSERT_TRUE(gui_testing::Click(&Window(), button));
        EXPECT_EQ(reopened, value) << "the dialog's change did not reach the system";
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ChangeStateTest, ::testing::Values("xp", "98"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
