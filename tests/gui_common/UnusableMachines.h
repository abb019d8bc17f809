#pragma once
// A program started on machine folders it cannot use: one that does not exist, one whose
// registry is gone, one whose registry is an empty file and one whose machine.ini is empty.

#include <QStringList>
#include <string>

namespace gui_testing {

// Runs the program with the arguments on each such folder and checks that it ends by itself
// with status 2, having named the folder on standard error after `prefix` ("Wendaro: ").
void ExpectEachUnusableMachineRefused(const std::string& program, const QStringList& arguments,
                                      const std::string& prefix);

}  // namespace gui_testing
