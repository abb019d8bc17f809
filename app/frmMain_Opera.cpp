// The Opera tab.

#include "app/frmMain.h"

namespace app {

void frmMain::InitializeOperaControls() {}

}  // namespace app
