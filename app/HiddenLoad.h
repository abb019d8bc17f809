#pragma once
// A stand-in for the command line's "/load ... /hidden" until the command line is built:
// `Wdo --load-hidden FILE` starts as usual without showing the window, loads the profile,
// marks its values as the tab refill will, applies it when its AutoApply flag is set, and
// ends. scripts/run.sh uses it to show a newcomer what a profile does to the machine.

#include <string>

namespace app {

class frmMain;

// After Form_Load. 0 when the profile was loaded (and applied if it asks to be), 1 when it
// is no profile that can be loaded (message 14 has been shown).
int RunHiddenLoad(frmMain& window, const std::string& file);

}  // namespace app
