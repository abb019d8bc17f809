#pragma once
// The window procedure put in front of the tray window's own one: it takes the icon's
// callback message (the mouse message in lParam) and passes everything else on. It acts on
// the tray window registered with SetTrayForm, so tests call it directly, without a tray.

#include "winsys/NotifyIcon.h"
#include "winsys/WindowProc.h"

namespace tray {

class frmSysTray;

// The icon's callback message.
constexpr winsys::UINT kTrayCallbackMessage = winsys::WM_USER + 1;

namespace modWinProc {

// The tray window the procedure acts on (null: none).
void SetTrayForm(frmSysTray* form);

// Double-click of the left button: Quick Apply; release of the right button: the menu at
// the mouse; other mouse messages: nothing. Every other message goes to the previous
// procedure.
winsys::LRESULT WindowProc(winsys::HWND window, winsys::UINT message, winsys::WPARAM wParam,
                           winsys::LPARAM lParam);

// Quick Apply, modal, owned by the tray window.
void ShowQuickApply();

// Puts WindowProc in front of the window's procedure; Unsubclass puts the previous one back.
void Subclass(winsys::HWND window);
void Unsubclass(winsys::HWND window);
bool IsSubclassed();

}  // namespace modWinProc

}  // namespace tray
