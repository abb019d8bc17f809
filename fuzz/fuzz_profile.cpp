// Profile files: the [Network], [Printer] and browser sections of any file, read by every
// part that has one, then written back as the program saves a profile.

#include <filesystem>
#include <string>

#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "fuzz/FuzzMachine.h"
#include "netconfig/clsNetConfig2K.h"
#include "netconfig/clsNetConfig9x.h"
#include "netconfig/clsNetConfigNT.h"
#include "platform/ProfileValues.h"
#include "platform/modUtilities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::InputScope input;
    static bool ready = [] {
        fuzzing::UseMachine();
        platform::modUtilities::SaveRegSetting("Wendaro", "Options", "NavigatorWarning", "1");
        return true;
    }();
    (void)ready;
    static const std::string file = (fuzzing::ProgramDir() / "fuzz.wdo").string();
    static const std::string saved = (fuzzing::ProgramDir() / "saved.wdo").string();
    // The parts read the running system once; each input is a profile loaded into them.
    static netconfig::clsNetConfig2K nt5;
    static netconfig::clsNetConfigNT nt4;
    static netconfig::clsNetConfig9x win9x;
    static browsers::InternetExplorerLib ie;
    static browsers::NavigatorLib netscape(nullptr);
    static browsers::OperaLib opera;
    // Each input is loaded into the parts as the program loads a profile: into what they
    // read from the running system, not into what the input before left (another adapter
    // or Netscape profile chosen, which the next input would read again).
    static const auto nt5Read = nt5.KeepState();
    static const auto nt4Read = nt4.KeepState();
    static const auto win9xRead = win9x.KeepState();
    static const auto ieRead = ie.KeepState();
    static const auto netscapeRead = netscape.KeepState();
    static const auto operaRead = opera.KeepState();
    nt5.RestoreState(*nt5Read);
    nt4.RestoreState(*nt4Read);
    win9x.RestoreState(*win9xRead);
    ie.RestoreState(*ieRead);
    netscape.RestoreState(*netscapeRead);
    opera.RestoreState(*operaRead);
    fuzzing::WriteMachineFile(file, fuzzing::Text(data, size));

    {
        // The parts save into memory, as the program's save composes a profile before it
        // replaces the file in one step.
        platform::profile::MemoryProfile content;
        const auto redirect = content.RedirectFrom(saved);
        (void)nt5.LoadConfigurationFile(file);
        (void)nt5.SaveConfigurationFile(saved);
        (void)nt4.LoadConfigurationFile(file);
        (void)win9x.LoadConfigurationFile(file);
        (void)ie.LoadConfigurationFile(file);
        (void)ie.SaveConfigurationFile(saved);
        (void)netscape.LoadConfigurationFile(file);
        (void)opera.LoadConfigurationFile(file);
        (void)content.Text();
    }
    return 0;
}
