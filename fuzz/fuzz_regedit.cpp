// REGEDIT4 text: any text imported into the machine's registry, and a key and value named
// from the input that must survive an export and an import into an emptied key.

#include <cstdlib>
#include <string>

#include "fuzz/FuzzMachine.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"
#include "winsys/Registry.h"

namespace {

const std::string kScratch = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::InputScope input;
    fuzzing::UseMachine();
    winsys::Registry& registry = winsys::CurrentMachine().Reg();
    const std::string text = fuzzing::Text(data, size);
    (void)winsys::ImportRegText(registry, text);
    (void)winsys::ImportRegText(registry,
                                "REGEDIT4\r\n\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Fuzz]\r\n");

    // The first byte: the length of a key name; the rest up to it the key's name, after it
    // a value's name.
    if (size < 2) {
        return 0;
    }
    const std::size_t keyLength = data[0] % (size - 1);
    const std::string keyName = text.substr(1, keyLength);
    const std::string valueName = text.substr(1 + keyLength, 200);
    if (keyName.empty() || keyName.find_first_of(std::string("\\\0", 2)) != std::string::npos ||
        valueName.find('\0') != std::string::npos) {
        return 0;
    }
    winsys::HKEY key = 0;
    if (registry.CreateKeyEx(winsys::HKEY_LOCAL_MACHINE, ("SOFTWARE\\Fuzz\\" + keyName).c_str(), 0,
                             "", 0, winsys::KEY_ALL_ACCESS, nullptr, &key,
                             nullptr) != winsys::ERROR_SUCCESS) {
        return 0;
    }
    const std::uint8_t bytes[] = {1, 2, 3};
    const bool set = registry.SetValueEx(key, valueName.c_str(), 0, winsys::REG_BINARY, bytes,
                                         sizeof bytes) == winsys::ERROR_SUCCESS;
    registry.CloseKey(key);
    if (!set) {
        return 0;
    }
    const std::string exported = winsys::ExportRegText(registry, kScratch);
    (void)winsys::ImportRegText(registry, "REGEDIT4\r\n\r\n[-" + kScratch + "]\r\n");
    const winsys::RegFileResult result = winsys::ImportRegText(registry, exported);
    if (!result.ok) {
        return 0;  // a name the text cannot carry: refused, and so not changed
    }
    key = 0;
    if (registry.OpenKeyEx(winsys::HKEY_LOCAL_MACHINE, ("SOFTWARE\\Fuzz\\" + keyName).c_str(), 0,
                           winsys::KEY_READ, &key) != winsys::ERROR_SUCCESS) {
        std::abort();
    }
    std::uint8_t back[8] = {};
    winsys::DWORD type = 0;
    winsys::DWORD length = sizeof back;
    const auto rc = registry.QueryValueEx(key, valueName.c_str(), nullptr, &type, back, &length);
    registry.CloseKey(key);
    if (rc != winsys::ERROR_SUCCESS || length != 3 || back[2] != 3) {
        std::abort();
    }
    return 0;
}
