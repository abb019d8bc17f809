// The Options command and the update check of the main window.

#include <QAction>
#include <QPointer>
#include <QScopeGuard>
#include <QUrl>
#include <QVariant>
#include <cmath>
#include <string>

#include "app/ctlTarnwick.h"
#include "app/frmMain.h"
#include "app/frmOptions.h"
#include "platform/RaisedError.h"
#include "platform/clsMRUList.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "winsys/Application.h"

namespace app {

namespace {

constexpr const char* kApp = "Wendaro";

// The text as a 32-bit whole number, rounded; raises "Type mismatch" (13) for a text that
// is no number and "Overflow" (6) for one out of range.
std::int32_t ToLong(const std::string& text) {
    const QString trimmed = ui::ToQString(text).trimmed();
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    // The reader takes "nan" for a number, which no range comparison excludes.
    if (!ok || std::isnan(number))
        throw platform::RaisedError(13, "Type mismatch", "frmMain");
    const double rounded = std::nearbyint(number);
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        throw platform::RaisedError(6, "Overflow", "frmMain");
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

void frmMain::DisplayOptions() {
    platform::modLogging::LogMessage("frmMain - DisplayOptions", platform::modLogging::LOG_DEBUG);
    try {
        frmOptions options(this);
        ui::RunDialog(options);
        if (!options.Cancelled()) {
            mblnAutoReset =
                platform::modUtilities::GetRegSetting(kApp, "Options", "AutoReset", "0") == "1";
            // The list is stored only when the window closes: the files opened since the
            // start go into the settings before the list is read back with its new length.
            if (mobjMRU != nullptr) {
                mobjMRU->SetRecentList();
                mobjMRU->GetRecentList();
            }
            InitializeMenu();
        }
    } catch (const std::exception& error) {
        platform::modLogging::LogError("frmMain:DisplayOptions", 0, error.what());
    }
}

void frmMain::CheckForUpdates() {
    using platform::modUtilities::GetRegSetting;
    platform::modLogging::LogMessage("frmMain - CheckForUpdates", platform::modLogging::LOG_DEBUG);
    if (mblnUnloaded)
        return;
    try {
        const std::string root = ctlTarnwick::kDefaultRootURL;
        const std::string host = GetRegSetting(kApp, "Updates", "Host", ctlTarnwick::kDefaultHost);
        const std::string updateUrl = GetRegSetting(kApp, "Updates", "UpdateURL", root);
        // Without a Port the scheme's own port: 443 for https, else 80.
        std::string port = GetRegSetting(kApp, "Updates", "Port", "");
        if (port.empty())
            port = QUrl(ui::ToQString(updateUrl).trimmed()).scheme().toLower() == "https" ? "443"
                                                                                          : "80";
        const std::string homePage = GetRegSetting(kApp, "Updates", "HomePageURL", root);
        const std::string userName = GetRegSetting(kApp, "Updates", "UserName", "");
        const std::string password = GetRegSetting(kApp, "Updates", "Password", "");
        const int version =
            winsys::AppMajor() * 10000 + winsys::AppMinor() * 100 + winsys::AppRevision();

        ctlTarnwick* control = findChild<ctlTarnwick*>(QStringLiteral("ctlTarnwick1"));
        if (control == nullptr)
            throw platform::RaisedError(91, "The version checker is missing", "frmMain");
        if (control->IsChecking())
            return;
        auto set = [control](const char* property, const QVariant& value) {
            if (!control->setProperty(property, value))
                throw platform::RaisedError(
                    438, std::string("The version checker refused ") + property, "ctlTarnwick");
        };
        set("ServerHost", ui::ToQString(host));
        set("ServerPort", ToLong(port));
        set("VersionFileURL", ui::ToQString(updateUrl + ctlTarnwick::kVersionFileName));
        set("HomePageURL", ui::ToQString(homePage));
        set("UserName", ui::ToQString(userName));
        set("Password", ui::ToQString(password));
        set("Caption", QStringLiteral("Check for Program Updates"));
        set("CurrentVersion", version);
        // The window stays usable during the check, but the command waits for its end.
        const QPointer<QAction> command = mnuHelp(5);
        command->setEnabled(false);
        const auto enableAgain = qScopeGuard([command] {
            if (command != nullptr)
                command->setEnabled(true);
        });
        if (!QMetaObject::invokeMethod(control, "CheckForUpdate"))
            throw platform::RaisedError(438, "The version checker has no check", "ctlTarnwick");
    } catch (const platform::RaisedError& error) {
        platform::modLogging::LogError("frmMain:CheckForUpdates", error);
    } catch (const std::exception& error) {
        platform::modLogging::LogError("frmMain:CheckForUpdates", 0, error.what());
    }
}

void frmMain::CancelUpdateCheck() {
    if (auto* control = findChild<ctlTarnwick*>(QStringLiteral("ctlTarnwick1")))
        control->Cancel();
}

}  // namespace app
