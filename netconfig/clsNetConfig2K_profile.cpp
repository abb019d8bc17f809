// The [Network] and [Printer] sections for this family: the common rules of
// NetConfigModel, with the domain account kept (scrambled) and the addresses held with NUL
// separators.

#include <string>

#include "netconfig/clsNetConfig2K.h"

namespace netconfig {

ProfileResult clsNetConfig2K::LoadConfigurationFile(const std::string& file) {
    Log("LoadConfigurationFile = " + file);
    return NetConfigModel::LoadConfigurationFile(file);
}

}  // namespace netconfig
