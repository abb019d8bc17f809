// The program's help file: Wdo.hlp in the program folder, shown in its window "main".

#include "platform/modUtilities.h"
#include "winsys/Application.h"
#include "winsys/Shell.h"

namespace platform::modUtilities {

namespace {

// An empty helpFile stands for the application's help file as SetHelpFile last set it; any other
// text is passed on exactly as given.
std::string HelpFileOrApplication(const std::string& helpFile) {
    return helpFile.empty() ? winsys::AppHelpFile() : helpFile;
}

}  // namespace

// The ">main" after the file name picks the help window the file opens in; ShowHelpContents and
// ShowHelpTopic reach this path through HelpFileOrApplication when given no file.
void SetHelpFile() {
    winsys::SetAppHelpFile(winsys::AppPath() + "/Wdo.hlp>main");
}

void ShowWhatsThis(IWhatsThisWindow& window) {
    window.WhatsThisMode();
}

void ShowHelpContents(winsys::HWND owner, const std::string& helpFile) {
    (void)winsys::WinHelpA(owner, HelpFileOrApplication(helpFile).c_str(), winsys::HELP_FINDER, 0);
}

// The id goes through uint32 before widening, so a negative id keeps its 32-bit pattern: -1
// becomes 4294967295, not a sign-extended value.
void ShowHelpTopic(winsys::HWND owner, std::int32_t contextId, const std::string& helpFile) {
    (void)winsys::WinHelpA(owner, HelpFileOrApplication(helpFile).c_str(), winsys::HELP_CONTEXT,
                           static_cast<std::uintptr_t>(static_cast<std::uint32_t>(contextId)));
}

}  // namespace platform::modUtilities
