// The change state: panel 3 (unsaved changes) and panel 4 (restart needed) of the status
// bar are the window's record of it; every edit reports through UpdateStatusBar.

#include <QLabel>

#include "app/clsWdoConfig.h"
#include "app/frmMain.h"

namespace app {

void frmMain::UpdateStatusBar(std::int32_t code) {
    // The flag is set on every call, even during a refresh; only the panels wait until no refresh
    // is running.
    mblnChanged = true;
    if (mblnRefreshing)
        return;
    QLabel* unsaved = StatusPanel(3);
    QLabel* restart = StatusPanel(4);
    const bool readOnly = mobjConfig != nullptr && mobjConfig->ReadOnly();
    // The unsaved panel stays hidden while loading or for a read-only configuration, so neither
    // case counts as an unsaved edit.
    auto showChanged = [&] {
        if (unsaved->isHidden() && !mblnLoading && !readOnly)
            unsaved->setVisible(true);
    };
    switch (code) {
        case kStatusSaved:
            if (!unsaved->isHidden())
                unsaved->setVisible(false);
            break;
        case kStatusApplied:
            if (!restart->isHidden())
                restart->setVisible(false);
            break;
        case kStatusChanged:
            showChanged();
            break;
        case kStatusRestart:
            if (restart->isHidden())
                restart->setVisible(true);
            break;
        case kStatusChangedRestart:
            showChanged();
            if (restart->isHidden())
                restart->setVisible(true);
            break;
        default:
            break;
    }
}

// Both answers come from panel visibility, not from mblnChanged, so an edit reported during a
// refresh counts here only once a later call shows its panel.
bool frmMain::HasUnsavedChanges() const {
    return !StatusPanel(3)->isHidden();
}

bool frmMain::NeedsRestart() const {
    return !StatusPanel(4)->isHidden();
}

}  // namespace app
