#pragma once
// The program's services that every add-in object receives when it is created.

#include "app/AddInInterface.h"

namespace app {

const WdoHostServices* AddInHostServices();

}  // namespace app
