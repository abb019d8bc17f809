// opera6.ini: reading Opera's settings from any file, then an apply into it.

#include <string>

#include "browsers/OperaLib.h"
#include "fuzz/FuzzMachine.h"
#include "winsys/Folders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::InputScope input;
    fuzzing::UseMachine();
    static const std::string path =
        winsys::SpecialFolderPath(winsys::CSIDL_APPDATA) + "\\Opera\\Opera7\\profile\\opera6.ini";
    // The browser is found once; each input is an opera6.ini it reads and writes.
    static browsers::OperaLib opera;
    fuzzing::WriteMachineFile(path, fuzzing::Text(data, size));

    opera.LoadConfiguration();
    opera.HTTPAddress("proxy.example.com");
    (void)opera.ApplyConfiguration();
    opera.LoadConfiguration();
    return 0;
}
