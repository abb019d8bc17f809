#include "ui/FontPreload.h"

#include <system_error>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace ui {

FontConfigurationPreload::FontConfigurationPreload(const QtStartEnvironment& /*settled*/) {
#if defined(__linux__)
    // Looked up rather than linked: fontconfig is there exactly when Qt's own libraries load
    // it, and then the call reads the configuration that Qt will use.
    using InitFunction = int (*)();
    const auto init = reinterpret_cast<InitFunction>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (init == nullptr)
        return;
    try {
        thread_ = std::thread([init] { (void)init(); });
        started_ = true;
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration itself when it needs it.
    }
#endif
}

FontConfigurationPreload::~FontConfigurationPreload() {
    Wait();
}

void FontConfigurationPreload::Wait() {
    if (thread_.joinable())
        thread_.join();
}

void FontConfigurationPreload::Discard() {
    Wait();
#if defined(__linux__)
    if (!started_)
        return;
    using FiniFunction = void (*)();
    if (const auto fini = reinterpret_cast<FiniFunction>(dlsym(RTLD_DEFAULT, "FcFini")))
        fini();
    started_ = false;
#endif
}

}  // namespace ui
