#pragma once
// Helpers every browser test shares: registry set-up on the current test machine and the
// lines of DEBUG.LOG.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"

namespace browser_test {

// Imports REGEDIT4 text (without its header line) into the current machine.
inline void ImportReg(const std::string& body) {
    const auto result =
        winsys::ImportRegText(winsys::CurrentMachine().Reg(), "REGEDIT4\n\n" + body + "\n");
    for (const auto& error : result.errors) {
        ADD_FAILURE() << "registry text not understood: " << error;
    }
}

// The texts of the log lines of one level ("Debug", "ERROR", ...), without their heads.
inline std::vector<std::string> LogTexts(const testing_support::TestMachine& machine,
                                         const std::string& level) {
    std::vector<std::string> texts;
    const std::string head = "] - " + level + " - ";
    for (const auto& line : machine.LogLines()) {
        const auto at = line.find(head);
        if (at != std::string::npos) {
            texts.push_back(line.substr(at + head.size()));
        }
    }
    return texts;
}

}  // namespace browser_test
