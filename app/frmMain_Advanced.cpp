// The Advanced tab: the profile's own options and comments.

#include "app/frmMain.h"

namespace app {

void frmMain::InitializeMiscControls() {}

}  // namespace app
