// The window's fills (opening a profile, View > Refresh) give the same window, the same saved
// profile and the same apply whichever tab is in front when they run: the tab strip disables
// the frames of the tabs not shown, and a section switched off disables its whole page, but
// neither may change what a fill shows, keeps or enables. A refresh shows what a fresh start
// shows, whatever the window showed before.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/MessageBox.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/AnsiText.h"
#include "winsys/Folders.h"

namespace {

using app_testing::MainWindowHarness;

const char* const kXpCard =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\"
    "{6E3F2C11-1111-4A11-9111-000000000001}";

// Everything a person and the machine see of one run.
struct Outcome {
    std::map<std::string, std::string> controls;  // per tab: each control's state and value
    bool unsaved = false;
    std::string saved;    // the profile a save without edits writes
    std::string applied;  // the registry and the journal after an apply
};

// Replaces the run's own folder, which differs from run to run, in a text.
std::string WithoutFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "<machine>");
    return text;
}

std::string ControlState(QWidget* control) {
    std::string state = control->isEnabled() ? "on " : "off ";
    if (auto* field = qobject_cast<QLineEdit*>(control))
        return state + ui::FromQString(field->text());
    if (auto* list = qobject_cast<QComboBox*>(control))
        return state + std::to_string(list->currentIndex()) + " " +
               ui::FromQString(list->currentText());
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return state + (button->isChecked() ? "ticked" : "clear");
    return state;
}

Outcome Observe(MainWindowHarness& harness) {
    app::frmMain& window = harness.Window();
    Outcome outcome;
    outcome.unsaved = window.HasUnsavedChanges();
    // Each tab as a person sees it when they bring it to the front.
    QTabWidget* tabs = window.SSTab();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const std::string page = "tab " + std::to_string(tab) + " ";
        if (!tabs->isTabEnabled(tab)) {
            outcome.controls[page] = "off";
            continue;
        }
        tabs->setCurrentIndex(tab);
        for (QWidget* control : tabs->widget(tab)->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(control) != nullptr && control->objectName().isEmpty())
                continue;  // the line edit inside an editable list
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QAbstractButton*>(control))
                outcome.controls[page + control->objectName().toStdString()] =
                    ControlState(control);
        }
    }
    tabs->setCurrentIndex(0);

    const std::string folder = harness.Machine().Folder().string();
    const std::string file = harness.HostFile("saved.wdo");
    outcome.saved = window.SaveConfigurationFile(file)
                        ? WithoutFolder(testing_support::ReadFile(file), folder)
                        : "not saved";

    const auto journalBefore = winsys::ReadJournal(harness.Machine().Get()).size();
    harness.Boxes().Answer(platform::vbYes);
    window.ApplyCurrentConfiguration();
    for (const char* key : {"HKEY_LOCAL_MACHINE\\SYSTEM", "HKEY_CURRENT_USER"})
        outcome.applied += app_testing::RegExport(harness.Machine().Get(), key);
    const auto journal = winsys::ReadJournal(harness.Machine().Get());
    for (auto entry = journal.begin() + static_cast<std::ptrdiff_t>(journalBefore);
         entry != journal.end(); ++entry) {
        outcome.applied += entry->event;
        for (const auto& [key, value] : entry->details)
            outcome.applied += "\t" + key + "=" + value;
        outcome.applied += "\n";
    }
    char windows[260] = {};
    winsys::GetWindowsDirectoryA(windows, sizeof windows);
    outcome.applied +=
        testing_support::ReadFile(harness.Machine().HostPath(std::string(windows) + "\\WIN.INI"));
    for (const std::string& prompt : harness.Prompts())
        outcome.applied += "asked: " + prompt + "\n";
    outcome.applied = WithoutFolder(outcome.applied, folder);
    return outcome;
}

// The lines of `text` that `other` lacks.
std::vector<std::string> LinesNotIn(const std::string& text, const std::string& other) {
    auto lines = [](const std::string& all) {
        std::multiset<std::string> found;
        std::istringstream in(all);
        for (std::string line; std::getline(in, line);)
            found.insert(line);
        return found;
    };
    const auto mine = lines(text);
    const auto theirs = lines(other);
    std::vector<std::string> missing;
    std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                        std::back_inserter(missing));
    return missing;
}

void ExpectSameText(const std::string& seen, const std::string& expected, const char* what) {
    const auto more = LinesNotIn(seen, expected);
    const auto fewer = LinesNotIn(expected, seen);
    EXPECT_EQ(more, std::vector<std::string>{}) << what << " has more";
    EXPECT_EQ(fewer, std::vector<std::string>{}) << what << " lacks";
    if (more.empty() && fewer.empty()) {
        EXPECT_TRUE(seen == expected) << what << " differs in order";
    }
}

void ExpectSame(const Outcome& seen, const Outcome& expected) {
    for (const auto& [control, state] : expected.controls) {
        const auto found = seen.controls.find(control);
        EXPECT_EQ(found != seen.controls.end() ? found->second : "missing", state) << control;
    }
    EXPECT_EQ(seen.controls.size(), expected.controls.size());
    EXPECT_EQ(seen.unsaved, expected.unsaved);
    ExpectSameText(seen.saved, expected.saved, "the saved profile");
    ExpectSameText(seen.applied, expected.applied, "the machine after the apply");
}

using Edits = std::vector<std::tuple<const char*, const char*, const char*>>;

// A profile of the machine with the General tab's values changed, as a person edits a saved
// profile.
const Edits kProfileEdits = {
    {"Advanced", "AutoApply", "0"},     {"Network", "IPAddress", "192.168.10.99"},
    {"Network", "HostName", "newhost"}, {"Network", "DefaultGateway", "192.168.10.1"},
    {"Network", "DHCP", "0"},           {"Printer", "EnableDefaultPrinter", "1"},
};

struct MachineCase {
    const char* name;
    const char* templateName;
    std::function<void()> prepare;  // before the window starts
};

void PrintTo(const MachineCase& machine, std::ostream* os) {
    *os << machine.name;
}

void ShowTab(app::frmMain& window, int tab) {
    window.SSTab()->setCurrentIndex(tab);
    QApplication::processEvents();
}

void Open(MainWindowHarness& harness, const Edits& edits) {
    const std::string path = harness.HostFile("edited.wdo");
    app_testing::MakeProfile(path, edits);
    ASSERT_TRUE(harness.Window().OpenConfigurationFile(path));
}

void Refresh(MainWindowHarness& harness) {
    ASSERT_TRUE(gui_testing::TriggerAction(&harness.Window(), QStringLiteral("mnuView(0)")));
}

// What a person does after the start, with the tab they bring to the front.
using Step = std::function<void(MainWindowHarness&, int tab)>;

Outcome RunOn(const MachineCase& machine, const Step& step, int tab) {
    MainWindowHarness harness(machine.templateName);
    // The restart an apply may call for is not made.
    harness.Dialogs().AllowUnexpected = true;
    machine.prepare();
    EXPECT_TRUE(harness.Start());
    harness.Window().show();
    step(harness, tab);
    return Observe(harness);
}

class ShownTabFillTest : public ::testing::TestWithParam<MachineCase> {};
class RefreshFillTest : public ::testing::TestWithParam<MachineCase> {};

TEST_P(ShownTabFillTest, OpeningAndRefreshingBehindAnyTabIsAsFromTheGeneralTab) {
    const std::pair<const char*, Step> steps[] = {
        {"open",
         [](MainWindowHarness& harness, int tab) {
             ShowTab(harness.Window(), tab);
             Open(harness, kProfileEdits);
         }},
        {"refresh",
         [](MainWindowHarness& harness, int tab) {
             ShowTab(harness.Window(), tab);
             Refresh(harness);
         }},
        {"refresh of an open profile",
         [](MainWindowHarness& harness, int tab) {
             Open(harness, kProfileEdits);
             ShowTab(harness.Window(), tab);
             Refresh(harness);
         }},
    };
    for (const auto& [name, step] : steps) {
        const Outcome expected = RunOn(GetParam(), step, 0);
        for (int tab = 1; tab <= 4; ++tab) {
            SCOPED_TRACE(std::string(name) + " behind tab " + std::to_string(tab));
            ExpectSame(RunOn(GetParam(), step, tab), expected);
        }
    }
}

// A refresh shows the running system as a fresh start does, whatever the window showed
// before, behind the General tab and behind the Advanced tab (which is never switched off); a
// profile that switched a section off disabled that tab's page until then.
TEST_P(RefreshFillTest, RefreshingShowsWhatAFreshStartShows) {
    const Outcome expected = RunOn(
        GetParam(), [](MainWindowHarness&, int) {}, 0);
    struct Before {
        std::string name;
        std::function<void(MainWindowHarness&)> act;
        int offTab;  // the tab the profile switches off, which nobody can bring forward
    };
    std::vector<Before> befores = {
        {"the start", [](MainWindowHarness&) {}, -1},
        {"a refresh", Refresh, -1},
        {"an edited profile", [](MainWindowHarness& harness) { Open(harness, kProfileEdits); }, -1},
    };
    const char* const sections[] = {"General", "Internet Explorer", "Netscape Navigator", "Opera"};
    for (int tab = 0; tab < 4; ++tab)
        befores.push_back({std::string(sections[tab]) + " off",
                           [section = sections[tab]](MainWindowHarness& harness) {
                               Open(harness, {{"Enabled Sections", section, "0"}});
                           },
                           tab});
    for (const Before& before : befores) {
        for (int tab : {0, 4}) {
            if (tab == before.offTab)
                continue;
            SCOPED_TRACE("after " + before.name + ", refresh behind tab " + std::to_string(tab));
            const Step step = [&before](MainWindowHarness& harness, int shown) {
                before.act(harness);
                ShowTab(harness.Window(), shown);
                Refresh(harness);
            };
            ExpectSame(RunOn(GetParam(), step, tab), expected);
        }
    }
}

const MachineCase kMachines[] = {
    {"xp", "xp", [] {}},
    {"xpOnDhcp", "xp",
     [] {
         testing_support::ImportReg(std::string("[") + kXpCard +
                                    "]\n\"EnableDHCP\"=dword:00000001\n");
     }},
    {"98", "98", [] {}},
    {"nt4", "nt4", [] {}},
};

INSTANTIATE_TEST_SUITE_P(Machines, ShownTabFillTest, ::testing::ValuesIn(kMachines),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Machines, RefreshFillTest, ::testing::ValuesIn(kMachines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
