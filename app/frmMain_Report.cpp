// The settings report's menu front ends: File > Export..., Print Setup... and Print.

#include <exception>
#include <string>

#include "app/CaughtError.h"
#include "app/clsSettings.h"
#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/modAPI.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/FileDialogs.h"
#include "ui/PrinterSetupDialog.h"

namespace app {

using platform::modLogging::LOG_DEBUG;
using platform::modLogging::LogMessage;
namespace loc = platform::modLocalization;

// Builds a fresh report object on each call, points it at the current configuration file, and
// writes every part to the named file. The three browser parts are lent as raw pointers; the
// window keeps ownership of them.
void frmMain::ExportReport(const std::string& file) {
    clsSettings report;
    report.ConfigFile(mobjConfig->ConfFile());
    report.ExportAllSettings(clsSettings::DocumentOf(*mobjConfig), *mobjNetConfig, mobjIE.get(),
                             mobjNN.get(), mobjOpera.get(), file);
}

// Same setup as ExportReport, but the report goes to the printer instead of a file, so no state
// carries over from an earlier export.
void frmMain::PrintReport() {
    clsSettings report;
    report.ConfigFile(mobjConfig->ConfFile());
    report.PrintAllSettings(clsSettings::DocumentOf(*mobjConfig), *mobjNetConfig, mobjIE.get(),
                            mobjNN.get(), mobjOpera.get());
}

void frmMain::ExportSettings() {
    LogMessage("frmMain - ExportSettings", LOG_DEBUG);
    try {
        // The chosen name passes through TrimNull before the emptiness test. An empty name ends
        // the command without writing anything.
        const std::string file = platform::modUtilities::TrimNull(
            ui::ShowSaveFileDialog(this, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*", "Export",
                                   FileDialogFolder(), "txt"));
        if (file.empty())
            return;
        ExportReport(file);
    } catch (const std::exception& error) {
        // Export failures are only logged; unlike PrintConfiguration, the user sees no message
        // box.
        LogCaught("frmMain:ExportSettings", error);
    }
}

void frmMain::PrintSetup() {
    LogMessage("frmMain - PrintSetup", LOG_DEBUG);
    // The dialog's answer is discarded: the printer choice is left to the dialog itself, and the
    // print path reads nothing back from it.
    try {
        (void)ui::ShowPrinterDialog(this, ui::PD_PRINTSETUP);
    } catch (const std::exception& error) {
        LogCaught("frmMain:PrintSetup", error);
    }
}

void frmMain::PrintConfiguration() {
    LogMessage("frmMain - PrintConfiguration", LOG_DEBUG);
    try {
        // Printing needs a Yes to the confirmation. Any other answer returns before the report is
        // built.
        if (platform::MsgBox(loc::GetMessageText(16), platform::vbYesNo + platform::vbQuestion) !=
            platform::vbYes)
            return;
        PrintReport();
    } catch (const std::exception& error) {
        LogCaught("frmMain:PrintConfiguration", error);
        // After logging, tells the user that printing failed by joining two message texts with a
        // blank line between them.
        platform::MsgBox(loc::GetMessageText(17) + "\r\n\r\n" + loc::GetMessageText(18),
                         platform::vbInformation);
    }
}

}  // namespace app
