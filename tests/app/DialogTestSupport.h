#pragma once
// What the tests of the main program's dialogs and of applying read back from the machine:
// journal entries, restart requests, and a language file of their own.

#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"

namespace app_testing {

// The journal entries of one event, in order.
std::vector<winsys::JournalEntry> JournalEvents(winsys::Machine& machine, const std::string& event);

// The restart, shutdown, log-off and suspend requests (ExitWindowsEx, SetSystemPowerState).
std::vector<winsys::JournalEntry> PowerRequests(winsys::Machine& machine);

// Writes <program folder>/xx-XX.wlf with the given INI text and makes it the language.
void UseLanguageFile(const testing_support::TestMachine& machine, const std::string& iniText);

}  // namespace app_testing
