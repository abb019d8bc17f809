/*
 * Finds a top-level window by its title and brings it forward. FindWindowPart fills the one static
 * SearchState and then runs EnumWindows. EnumWindowsProc reads each window's title into the
 * state's buffer, upper-cases it unless exactCase is set, and tests it by mode. The first match is
 * recorded and stops the enumeration. The shared state means searches must not overlap.
 */
#include "platform/modFindPartEnum.h"

#include "winsys/Text.h"

namespace platform::modFindPartEnum {

namespace {

struct SearchState {
    std::string text;  // upper case unless exactCase
    std::int32_t mode = kTitleBegins;
    bool exactCase = false;
    winsys::HWND found = 0;
    // 256 bytes including the terminator, so titles are compared on at most 255 characters.
    char title[256] = {};
};

SearchState& Search() {
    static SearchState state;
    return state;
}

bool Matches(const std::string& title, const SearchState& search) {
    switch (search.mode) {
        case kTitleBegins:
            // A title shorter than the text compares unequal; an empty text matches every window
            // that has a title.
            return title.compare(0, search.text.size(), search.text) == 0;
        case kTitleContains:
            return title.find(search.text) != std::string::npos;
        case kTitleEquals:
            return title == search.text;
        default:
            // An unknown mode matches nothing, so the search returns 0.
            return false;
    }
}

}  // namespace

winsys::BOOL EnumWindowsProc(winsys::HWND window, winsys::LPARAM lParam) {
    SearchState& search = Search();
    // A hidden window cannot be brought to the front for the user, so a search for a
    // window to show passes over it.
    if (lParam != 0 && !winsys::IsWindowVisible(window)) {
        return winsys::TRUE;
    }
    const int length = winsys::GetWindowTextA(window, search.title, sizeof search.title);
    if (length <= 0) {
        return winsys::TRUE;
    }
    std::string title(search.title, static_cast<std::size_t>(length));
    if (!search.exactCase) {
        title = winsys::UpperAnsi(title);
    }
    if (!Matches(title, search)) {
        return winsys::TRUE;
    }
    // Returning FALSE stops EnumWindows, so the first match in Z order wins.
    search.found = window;
    return winsys::FALSE;
}

winsys::HWND FindWindowPart(const std::string& text, std::int32_t mode, bool exactCase,
                            bool visibleOnly) {
    SearchState& search = Search();
    // Cleared first, so a search without a match returns 0 and not the previous result.
    search.found = 0;
    search.text = exactCase ? text : winsys::UpperAnsi(text);
    search.mode = mode;
    search.exactCase = exactCase;
    (void)winsys::EnumWindows(EnumWindowsProc, visibleOnly ? 1 : 0);
    return search.found;
}

void ActivateWindow(winsys::HWND window) {
    if (winsys::IsIconic(window)) {
        (void)winsys::ShowWindow(window, winsys::SW_RESTORE);
    }
    (void)winsys::SetForegroundWindow(window);
}

winsys::HWND ActivateWindowPart(const std::string& text, std::int32_t mode, bool exactCase) {
    const winsys::HWND window = FindWindowPart(text, mode, exactCase, true);
    if (window != 0) {
        ActivateWindow(window);
    }
    return window;
}

}  // namespace platform::modFindPartEnum
