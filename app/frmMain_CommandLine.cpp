// The command-line switches of the main program.

#include "app/frmMain.h"

namespace app {

void frmMain::ProcessCommandLineSwitches() {}

}  // namespace app
