// Opening and saving profiles.

#include "app/IAddIn.h"
#include "app/clsWdoConfig.h"
#include "app/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"

namespace app {

// Saves to the document's file; a document without one is not saved here (Save As).
frmMain::SaveOutcome frmMain::SaveFile() {
    if (!mobjConfig || mobjConfig->ConfFile().empty())
        return SaveOutcome::Cancelled;
    if (mobjConfig->SaveConfigurationFile(mobjConfig->ConfFile(), mcolAddIns) !=
        clsWdoConfig::kSaveDone) {
        platform::MsgBox(platform::modLocalization::GetMessageText(19), platform::vbExclamation);
        return SaveOutcome::Failed;
    }
    UpdateStatusBar(kStatusSaved);
    return SaveOutcome::Saved;
}

}  // namespace app
