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
