/*
 * Turns an exception caught by a handler into one error log line under that handler's source.
 */
#include "app/CaughtError.h"

#include "platform/RaisedError.h"
#include "platform/modLogging.h"

namespace app {

void LogCaught(const char* source, const std::exception& error) {
    // Only a platform::RaisedError brings its own number; any other exception is logged with
    // number 0 and its what() text.
    if (const auto* raised = dynamic_cast<const platform::RaisedError*>(&error))
        platform::modLogging::LogError(source, raised->Number(), raised->Description());
    else
        platform::modLogging::LogError(source, 0, error.what());
}

}  // namespace app
