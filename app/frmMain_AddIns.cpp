// The add-ins of the main window: loading them and their menu items.

#include "app/frmMain.h"

namespace app {

void frmMain::InitializeAddIns() {
    mcolAddIns.Clear();
}

}  // namespace app
