// The Netscape tab.

#include "app/frmMain.h"

namespace app {

void frmMain::InitializeNetscapeControls() {}

void frmMain::LoadNNProfiles() {}

}  // namespace app
