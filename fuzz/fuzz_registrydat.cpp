// registry.dat: the reader and its rendering, then the whole Mozilla profile discovery over
// the file.

#include <string>

#include "browsers/KXMozillaLib.h"
#include "browsers/NavigatorLib.h"
#include "fuzz/FuzzMachine.h"
#include "platform/modUtilities.h"
#include "winsys/Folders.h"

// Runs every input against one machine; the lambda's one-time setup stores the NavigatorWarning
// option as "1" before the first input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::InputScope input;
    static bool ready = [] {
        fuzzing::UseMachine();
        platform::modUtilities::SaveRegSetting("Wendaro", "Options", "NavigatorWarning", "1");
        return true;
    }();
    (void)ready;
    static const std::string path =
        winsys::SpecialFolderPath(winsys::CSIDL_APPDATA) + "\\Mozilla\\registry.dat";
    // Each input replaces registry.dat in the application data folder, at a path computed once.
    fuzzing::WriteMachineFile(path, fuzzing::Text(data, size));

    {
        // The reader is scoped so that it is gone before NavigatorLib reads the same file.
        browsers::KXMozillaLib reader;
        (void)reader.Load(path);
        (void)reader.ToXML();
    }
    // Built fresh for each input, so its profile discovery starts from nothing.
    browsers::NavigatorLib lib(nullptr);
    lib.LoadConfiguration();
    return 0;
}
