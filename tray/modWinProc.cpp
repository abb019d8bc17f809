/*
 * Sits in front of the tray window's own procedure, turning the icon's callback into Quick Apply
 * or the menu on the form set with SetTrayForm. Every other message is passed on.
 */
#include "tray/modWinProc.h"

#include "tray/frmSysTray.h"
#include "winsys/NotifyIcon.h"

namespace tray::modWinProc {

namespace {

winsys::WNDPROC gPrevious = nullptr;  // null while the window is not subclassed
frmSysTray* gForm = nullptr;

}  // namespace

void SetTrayForm(frmSysTray* form) {
    gForm = form;
}

winsys::LRESULT WindowProc(winsys::HWND window, winsys::UINT message, winsys::WPARAM wParam,
                           winsys::LPARAM lParam) {
    if (gForm != nullptr && window == gForm->Handle() && message == kTrayCallbackMessage) {
        // For the callback message, lParam holds the mouse message; wParam carries the icon's id,
        // which is not checked.
        switch (static_cast<winsys::UINT>(lParam)) {
            case winsys::WM_LBUTTONDBLCLK:
                ShowQuickApply();
                break;
            case winsys::WM_RBUTTONUP:
                (void)winsys::SetForegroundWindow(window);
                gForm->PopupConfigureMenu();
                break;
            default:
                break;
        }
        return 0;
    }
    // Before Subclass has run, or after Unsubclass, messages fall through to the default
    // procedure.
    return winsys::CallWindowProcA(gPrevious != nullptr ? gPrevious : &winsys::DefWindowProcA,
                                   window, message, wParam, lParam);
}

void ShowQuickApply() {
    if (gForm != nullptr) {
        gForm->ShowQuickApply();
    }
}

void Subclass(winsys::HWND window) {
    gPrevious = reinterpret_cast<winsys::WNDPROC>(winsys::SetWindowLongA(
        window, winsys::GWL_WNDPROC, reinterpret_cast<winsys::LONG_PTR>(&WindowProc)));
}

void Unsubclass(winsys::HWND window) {
    if (gPrevious != nullptr) {
        (void)winsys::SetWindowLongA(window, winsys::GWL_WNDPROC,
                                     reinterpret_cast<winsys::LONG_PTR>(gPrevious));
        // Clearing it makes a second Unsubclass do nothing.
        gPrevious = nullptr;
    }
}

bool IsSubclassed() {
    return gPrevious != nullptr;
}

}  // namespace tray::modWinProc
