/*
 * Supplies the main-window test harness and the helpers the window tests share. MainWindowHarness
 * owns a simulated machine built from a template, plus the window. Start creates a fresh frmMain,
 * passes it the command line and runs Form_Load, and destruction drops the window before flushing
 * pending Qt events. FakeAddIn records every call, can be told to throw from apply, load or save,
 * and reads and writes its value through the program's add-in services. MakeProfile,
 * BundledLanguageFile, IsShown and CaptionsOf build profile files, locate a language file and
 * inspect widgets, and CaptionsOf keys each visible text by an object path.
 */
#include "tests/app/MainWindowTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "app/AddInHostServices.h"
#include "app/clsWdoConfig.h"
#include "platform/RaisedError.h"
#include "platform/modUtilities.h"
#include "winsys/Ini.h"

namespace app_testing {

MainWindowHarness::MainWindowHarness(const std::string& templateName) : machine_(templateName) {}

MainWindowHarness::~MainWindowHarness() {
    // Members such as the machine are destroyed only after this body, so events posted while the
    // window is torn down are handled while they still exist.
    window_.reset();
    QApplication::processEvents();
}

bool MainWindowHarness::Start(const std::string& commandLine) {
    // Each call replaces any earlier window, and the result is Form_Load's, which is false when
    // start-up ends early, as on an unsupported system.
    window_ = std::make_unique<app::frmMain>();
    window_->SetCommandLine(commandLine);
    return window_->Form_Load();
}

bool MainWindowHarness::Close() {
    return window_->close();
}

std::vector<std::string> MainWindowHarness::Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& shown : boxes_.ShownBoxes())
        prompts.push_back(shown.prompt);
    return prompts;
}

void MainWindowHarness::SaveSetting(const std::string& section, const std::string& key,
                                    const std::string& value) {
    // ASSERT_TRUE here returns only from this helper, so a failed save does not by itself stop the
    // calling test.
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", section, key, value));
}

std::string MainWindowHarness::HostFile(const std::string& name) const {
    return (machine_.Folder() / name).string();
}

void FakeAddIn::Initialize(const std::string& options) {
    Record("Initialize(" + options + ")");
}

void FakeAddIn::ApplySettings() {
    Record("ApplySettings()");
    // The call is recorded before the failure check, so a failing call still appears in the log.
    if (failApply)
        throw platform::RaisedError(5, "add-in could not apply", name_ + ":ApplySettings");
}

bool FakeAddIn::Restart() const {
    Record("Restart()");
    return answerRestart;
}

void FakeAddIn::LoadSettings(const std::string& file) {
    Record("LoadSettings()");
    if (failLoad)
        throw platform::RaisedError(5, "add-in could not load", name_ + ":LoadSettings");
    // As an add-in library does, through the program's services.
    char buffer[4096] = {};
    const int length = app::AddInHostServices()->GetProfileValue(
        file.c_str(), name_.c_str(), "Value", "", buffer, static_cast<int>(sizeof buffer));
    loadedValue.assign(buffer, static_cast<std::size_t>(length));
}

void FakeAddIn::SaveSettings(const std::string& file) {
    Record("SaveSettings()");
    if (failSave)
        throw platform::RaisedError(5, "add-in could not save", name_ + ":SaveSettings");
    // A zero result from the host is raised as the same error type as an injected failure, so
    // callers see one kind of error either way.
    if (app::AddInHostServices()->WriteProfileValue(file.c_str(), name_.c_str(), "Value",
                                                    value.c_str()) == 0)
        throw platform::RaisedError(5, "add-in could not write", name_ + ":SaveSettings");
}

void MakeProfile(const std::string& path,
                 const std::vector<std::tuple<const char*, const char*, const char*>>& edits) {
    // A blank document with no add-ins is saved first so the file has the program's layout; edits
    // then apply in order, so a key that is written twice keeps the last value.
    app::clsWdoConfig document;
    app::AddInCollection none;
    ASSERT_EQ(document.SaveConfigurationFile(path, none), app::clsWdoConfig::kSaveDone);
    for (const auto& [section, key, value] : edits)
        ASSERT_TRUE(winsys::WritePrivateProfileStringA(section, key, value, path.c_str()));
}

std::filesystem::path BundledLanguageFile() {
    // WENDARO_TEST_DATA is tests/app/data of the source tree; the files live in lang/.
    return std::filesystem::path(WENDARO_TEST_DATA).parent_path().parent_path().parent_path() /
           "lang" / "de-DE.wlf";
}

// An action counts as shown by isVisible, but a widget only by not being hidden itself, so a
// widget inside a hidden parent still counts; any other object counts as not shown.
bool IsShown(const QObject* object) {
    if (const auto* action = qobject_cast<const QAction*>(object))
        return action->isVisible();
    if (const auto* widget = qobject_cast<const QWidget*>(object))
        return !widget->isHidden();
    return false;
}

namespace {

// The object names from the form down to the object; an object without a name is counted
// among its parent's children.
std::string PathOf(const QObject* object) {
    std::string path;
    // Walks up to the root and puts each name in front, so an unnamed QLabel that is child 2 of
    // "fraFrame" under "frmMain" gives "frmMain/fraFrame/QLabel#2"; an unnamed root adds an empty
    // segment.
    for (const QObject* walk = object; walk != nullptr; walk = walk->parent()) {
        std::string name = walk->objectName().toStdString();
        if (name.empty() && walk->parent() != nullptr)
            name = std::string(walk->metaObject()->className()) + "#" +
                   std::to_string(walk->parent()->children().indexOf(const_cast<QObject*>(walk)));
        path = name + (path.empty() ? "" : "/" + path);
    }
    return path;
}

}  // namespace

Captions CaptionsOf(QWidget* form) {
    Captions captions;
    // Blank or whitespace-only texts are skipped, and a later add with the same key overwrites the
    // earlier one.
    auto add = [&captions](const QObject* object, const std::string& what, const QString& text) {
        if (!text.trimmed().isEmpty())
            captions[PathOf(object) + what] = text.toStdString();
    };
    add(form, " title", form->windowTitle());
    // findChildren searches recursively, so nested widgets, menus and actions are all visited.
    for (QObject* object : form->findChildren<QObject*>()) {
        if (auto* label = qobject_cast<QLabel*>(object)) {
            add(label, "", label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            // A toolbar's buttons show their actions, which come below.
            if (qobject_cast<QToolButton*>(button) == nullptr)
                add(button, "", button->text());
        } else if (auto* frame = qobject_cast<QGroupBox*>(object)) {
            add(frame, " title", frame->title());
        } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                add(tabs, " tab " + std::to_string(tab), tabs->tabText(tab));
        } else if (auto* menu = qobject_cast<QMenu*>(object)) {
            add(menu, " title", menu->title());
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            // A toolbar action is recorded only by its tooltip.
            if (qobject_cast<QToolBar*>(action->parent()) != nullptr) {
                add(action, " tip", action->toolTip());
                continue;
            }
            // A menu shows the text after a tab in place of the shortcut's own name.
            const QString text = action->text();
            // For "&Save\tCtrl+S" the caption is "&Save" and the shortcut "Ctrl+S"; with no tab,
            // left(-1) keeps the whole text and the shortcut comes from the key sequence in native
            // text, skipped if empty.
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            add(action, "", text.left(tab));
            add(action, " shortcut",
                tab >= 0 ? text.mid(tab + 1)
                         : action->shortcut().toString(QKeySequence::NativeText));
        }
    }
    return captions;
}

}  // namespace app_testing
