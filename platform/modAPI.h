#pragma once
// Which Windows family the program runs on, and which browsers are installed.

#include <string>

namespace platform::modAPI {

// "9x", "NT", "2K", "XP", "2003", or empty on an unsupported system. Logs one Debug line
// per call.
std::string GetCurrentOSTag();
bool IsNTPlatform();
bool IsXPHomeEdition();

std::string GetIEVersionString();
std::string GetNNVersionstring();
std::string GetOperaVersionstring();
float GetIEVersion();
float GetNNVersion();
float GetOperaVersion();

}  // namespace platform::modAPI
