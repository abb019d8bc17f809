// The [Network] and [Printer] sections for this family: the common rules of
// NetConfigModel, with the domain account kept (scrambled) and the addresses held with NUL
// separators. An error ends the operation; it is logged and returned to the caller, and
// what was read or written before it stays.

#include <exception>
#include <string>

#include "netconfig/clsNetConfig2K.h"
#include "platform/RaisedError.h"
#include "platform/modLogging.h"

namespace netconfig {

namespace {

ProfileResult Failed(const std::string& source, const platform::RaisedError& error) {
    platform::modLogging::LogError(source, error);
    return ProfileResult{false, error.Number(), error.Description(), error.Source()};
}

ProfileResult Failed(const std::string& source, const std::exception& error) {
    platform::modLogging::LogError(source, 0, error.what());
    return ProfileResult{false, 0, error.what(), source};
}

}  // namespace

ProfileResult clsNetConfig2K::LoadConfigurationFile(const std::string& file) {
    Log("LoadConfigurationFile = " + file);
    const std::string source = LogName() + ":LoadConfigurationFile";
    try {
        ReadProfileSections(file);
    } catch (const platform::RaisedError& error) {
        return Failed(source, error);
    } catch (const std::exception& error) {
        return Failed(source, error);
    }
    return {};
}

ProfileResult clsNetConfig2K::SaveConfigurationFile(const std::string& file) {
    const std::string source = LogName() + ":SaveConfigurationFile";
    try {
        WriteProfileSections(file);
    } catch (const platform::RaisedError& error) {
        return Failed(source, error);
    } catch (const std::exception& error) {
        return Failed(source, error);
    }
    return {};
}

}  // namespace netconfig
