/*
 * Gives the dialog and apply tests ways to read back what the test machine recorded and to set it
 * up. Journal entries are filtered by event name into new lists, in journal order. A registry key
 * is exported as text with its continued lines joined into one. A window can be shown and made
 * active. A language file can be written and chosen as the program's language.
 */
#include "tests/app/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdio>

#include "platform/modUtilities.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"

namespace app_testing {

std::vector<winsys::JournalEntry> JournalEvents(winsys::Machine& machine,
                                                const std::string& event) {
    std::vector<winsys::JournalEntry> found;
    // Matching entries are moved into the result rather than copied; every other entry is dropped.
    for (auto& entry : winsys::ReadJournal(machine)) {
        if (entry.event == event)
            found.push_back(std::move(entry));
    }
    return found;
}

std::vector<winsys::JournalEntry> PowerRequests(winsys::Machine& machine) {
    std::vector<winsys::JournalEntry> found;
    for (auto& entry : winsys::ReadJournal(machine)) {
        // Both event names land in one list, so a restart and a power-state change keep their
        // relative order.
        if (entry.event == "ExitWindowsEx" || entry.event == "SetSystemPowerState")
            found.push_back(std::move(entry));
    }
    return found;
}

std::string RegExport(winsys::Machine& machine, const std::string& keyPath) {
    std::string text = winsys::ExportRegText(machine.Reg(), keyPath);
    // A continued line ends in "\\" and goes on after blanks on the next line.
    std::string joined;
    // Example: "a\\\r\n  b" becomes "ab". At the backslash the break is three characters, so i
    // skips the backslash and break, then the two blanks, then steps back one. The loop's own ++i
    // then lands on 'b'. A backslash not followed by a line break is copied unchanged, and only
    // blanks, not tabs, are skipped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t lineEnd = text.compare(i, 3, "\\\r\n") == 0 ? 3
                                    : text.compare(i, 2, "\\\n") == 0 ? 2
                                                                      : 0;
        if (lineEnd == 0) {
            joined += text[i];
            continue;
        }
        i += lineEnd;
        while (i < text.size() && text[i] == ' ')
            ++i;
        // Without this step back, the loop's ++i would skip the first character after the blanks.
        // If the blanks run to the end, i returns to size and the loop stops.
        --i;
    }
    text = joined;
    return text;
}

void ShowActive(QWidget& window) {
    window.show();
    // The result of the wait that follows is ignored, so a window that never becomes active does
    // not fail the caller here.
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
}

// The file name xx-XX matches the Language value written to the settings, and dialogs built after
// this call take their texts from the file.
void UseLanguageFile(const testing_support::TestMachine& machine, const std::string& iniText) {
    testing_support::WriteFile(machine.ProgramDir() / "xx-XX.wlf", iniText);
    platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", "xx-XX");
}

}  // namespace app_testing
