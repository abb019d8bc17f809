/*
 * Sends WM_QUERYENDSESSION to each listed window in turn until one answers 0. It then sends
 * WM_ENDSESSION with the outcome to every window that was asked, the refusing one included, and
 * journals each message.
 */
#include "winsys/EndSession.h"

#include <cstdio>
#include <string>
#include <vector>

#include "winsys/Journal.h"

namespace winsys {

namespace {

std::string HandleText(HWND handle) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", handle);
    return text;
}

}  // namespace

bool QueryEndSession(bool logOff) {
    const LPARAM lParam = logOff ? ENDSESSION_LOGOFF : 0;
    std::vector<WindowInfo> asked;
    bool allowed = true;
    for (const auto& window : ListWindows()) {
        // Windows of process 0, and handles that no longer name a window, are neither asked nor
        // told the outcome.
        if (window.process == 0 || !IsWindow(window.handle)) {
            continue;
        }
        asked.push_back(window);
        const LRESULT answer = SendMessageA(window.handle, WM_QUERYENDSESSION, 0, lParam);
        Journal("WM_QUERYENDSESSION", {{"window", HandleText(window.handle)},
                                       {"class", window.className},
                                       {"answer", answer != 0 ? "1" : "0"}});
        if (answer == 0) {
            allowed = false;
            // Windows after the first refusal are never asked, so they get no WM_ENDSESSION
            // either.
            break;
        }
    }
    for (const auto& window : asked) {
        Journal("WM_ENDSESSION", {{"window", HandleText(window.handle)},
                                  {"class", window.className},
                                  {"ending", allowed ? "1" : "0"}});
        (void)SendMessageA(window.handle, WM_ENDSESSION, allowed ? TRUE : FALSE, lParam);
    }
    return allowed;
}

}  // namespace winsys
