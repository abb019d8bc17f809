#pragma once
// The tray program's application title, which its message boxes carry.

namespace tray {

inline constexpr const char* kTrayTitle = "WdoSysTray";

}  // namespace tray
