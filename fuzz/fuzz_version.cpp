// The update check's reply: any text read as the version file. A version it finds is in
// range, and the same version written as the server would write it reads back the same.

#include <cstdlib>
#include <string>

#include "app/VersionFile.h"
#include "fuzz/FuzzMachine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzzing::Text(data, size);
    const int version = app::ParseVersionText(text);
    if (version < -1 || version > 214739999) {
        std::abort();
    }
    if (version >= 0) {
        const std::string written = "<html><body>\r\nVersion=" + std::to_string(version / 10000) +
                                    "." + std::to_string(version / 100 % 100) + "." +
                                    std::to_string(version % 100) + "\r\n</body></html>\r\n";
        if (app::ParseVersionText(written) != version) {
            std::abort();
        }
    }
    return 0;
}
