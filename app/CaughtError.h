#pragma once
// The main window's handlers catch what the procedures they call raise and log it under
// their own source ("frmMain:OpenFile"); a raised error keeps its number and description.

#include <exception>

namespace app {

void LogCaught(const char* source, const std::exception& error);

}  // namespace app
