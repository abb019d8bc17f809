// The Internet Explorer tab.

#include "app/frmMain.h"

namespace app {

void frmMain::InitializeIEControls() {}

}  // namespace app
