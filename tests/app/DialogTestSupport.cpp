#include "tests/app/DialogTestSupport.h"

#include "platform/modUtilities.h"

namespace app_testing {

std::vector<winsys::JournalEntry> JournalEvents(winsys::Machine& machine,
                                                const std::string& event) {
    std::vector<winsys::JournalEntry> found;
    for (auto& entry : winsys::ReadJournal(machine)) {
        if (entry.event == event)
            found.push_back(std::move(entry));
    }
    return found;
}

std::vector<winsys::JournalEntry> PowerRequests(winsys::Machine& machine) {
    std::vector<winsys::JournalEntry> found;
    for (auto& entry : winsys::ReadJournal(machine)) {
        if (entry.event == "ExitWindowsEx" || entry.event == "SetSystemPowerState")
            found.push_back(std::move(entry));
    }
    return found;
}

void UseLanguageFile(const testing_support::TestMachine& machine, const std::string& iniText) {
    testing_support::WriteFile(machine.ProgramDir() / "xx-XX.wlf", iniText);
    platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", "xx-XX");
}

}  // namespace app_testing
