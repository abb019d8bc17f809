// Profile values: any text without a NUL is a value a part may hold, and once written into a
// profile file by the profile's writer it must read back byte for byte, as another run reads
// the file.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzMachine.h"
#include "platform/ProfileValues.h"
#include "winsys/Ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::InputScope input;
    fuzzing::UseMachine();
    static const std::string file = (fuzzing::ProgramDir() / "value.wdo").string();
    const std::string value = fuzzing::Text(data, size);
    if (value.find('\0') != std::string::npos)
        return 0;
    if (!platform::profile::WriteValue(file, "Section", "Key", value))
        std::abort();
    // From the file's text, not from what the write kept of it.
    winsys::ini::ForgetParsedFiles();
    if (platform::profile::ReadValue(file, "Section", "Key") != value)
        std::abort();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
