#include "tests/app/MainWindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

#include "platform/modUtilities.h"

namespace app_testing {

MainWindowHarness::MainWindowHarness(const std::string& templateName) : machine_(templateName) {}

MainWindowHarness::~MainWindowHarness() {
    window_.reset();
    QApplication::processEvents();
}

bool MainWindowHarness::Start(const std::string& commandLine) {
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
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", section, key, value));
}

std::string MainWindowHarness::HostFile(const std::string& name) const {
    return (machine_.Folder() / name).string();
}

bool IsShown(const QObject* object) {
    if (const auto* action = qobject_cast<const QAction*>(object))
        return action->isVisible();
    if (const auto* widget = qobject_cast<const QWidget*>(object))
        return !widget->isHidden();
    return false;
}

}  // namespace app_testing
