// The [Network] and [Printer] sections for this family: the common rules of
// NetConfigModel, with the logon options kept and the addresses held with "," separators.
// An error ends the operation; it is logged and returned to the caller, and what was read
// or written before it stays.

#include <string>

#include "netconfig/clsNetConfig9x.h"

namespace netconfig {

ProfileResult clsNetConfig9x::LoadConfigurationFile(const std::string& file) {
    Log("LoadConfigurationFile");
    return NetConfigModel::LoadConfigurationFile(file);
}

ProfileResult clsNetConfig9x::SaveConfigurationFile(const std::string& file) {
    Log("SaveConfigurationFile");
    return NetConfigModel::SaveConfigurationFile(file);
}

}  // namespace netconfig
