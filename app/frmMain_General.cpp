// The General tab: network and printer settings.

#include "app/frmMain.h"

namespace app {

void frmMain::InitializeNICControls() {}

}  // namespace app
