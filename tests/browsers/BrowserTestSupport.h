#pragma once
// The shared registry set-up and DEBUG.LOG reading, under the names the browser tests use.

#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"

namespace browser_test {

using testing_support::ImportReg;
using testing_support::LogTexts;

}  // namespace browser_test
