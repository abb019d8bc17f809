// prefs.js: reading settings of any file, and a value written into it that must read back
// as written.

#include <cstdlib>
#include <string>

#include "browsers/NavigatorPrefsLib.h"
#include "fuzz/FuzzMachine.h"

namespace {
const std::string kPath = "C:\\fuzz\\prefs.js";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::InputScope input;
    fuzzing::UseMachine();
    const std::string text = fuzzing::Text(data, size);
    fuzzing::WriteMachineFile(kPath, text);

    browsers::NavigatorPrefsLib store;
    store.OpenPrefsFile(kPath, false);
    for (const char* name : {"network.proxy.http", "network.proxy.http_port", "network.proxy.type",
                             "mail.identity.reply_to", "mail.leave_on_server", "a", ""}) {
        (void)store.GetSetting(name);
    }
    store.ClosePrefsFile();

    // The printable bytes of the input as a value: written, it must read back unchanged.
    std::string value;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code != 0x7F && value.size() < 300) {
            value += c;
        }
    }
    store.OpenPrefsFile(kPath, true);
    const bool hasLines = !text.empty();
    store.SaveSettingStr("fuzz.value", value);
    store.DeleteSetting("network.proxy.type");
    store.SaveSettingInt("fuzz.port", 65535);
    store.ClosePrefsFile();
    if (hasLines && store.Failures() == 0) {
        store.OpenPrefsFile(kPath, false);
        const std::string back = store.GetSetting("fuzz.value");
        const std::string port = store.GetSetting("fuzz.port");
        store.ClosePrefsFile();
        if (store.Failures() == 0 && (back != value || port != "65535")) {
            std::abort();
        }
    }
    return 0;
}
