#pragma once
// Add-ins on a test machine: the libraries built with the project, their registration as
// components, and their entries in the settings store.

#include <string>

#include "tests/common/RegistrySupport.h"

namespace addin_testing {

// The sample add-in and the test add-ins (classes "TestAddIn.<x>"), as built.
std::string SampleLibrary();
std::string TestLibrary();
constexpr const char* kSampleClass = "WdoTimeServer.clsTimeServer";
constexpr const char* kTimeParameters =
    "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters";

// Registers the class as a component whose library is `library` (a fresh class id each).
void RegisterClass(const std::string& className, const std::string& library);
// Lists the add-in under Add-Ins with its key; empty values are not written.
void InstallAddIn(const std::string& name, const std::string& className, const std::string& os,
                  const std::string& active, const std::string& file = {},
                  const std::string& version = {});
// Sets one behaviour value of a test add-in class (Missing, Failing, Changed, Restart).
void SetTestBehaviour(const std::string& className, const std::string& name,
                      const std::string& value);
using testing_support::RegistryText;

}  // namespace addin_testing
