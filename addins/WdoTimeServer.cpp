// The library's exports: the add-in interface over clsTimeServer.
#include <cstring>
#include <exception>
#include <string>

#include "addins/clsTimeServer.h"
#include "app/AddInInterface.h"

namespace {

// Copies the text into the caller's buffer, cut to resultSize - 1 characters and closed by a NUL,
// and returns the code as given. A null buffer or a size of 0 or below writes nothing. Example:
// "False" with resultSize 4 becomes "Fal".
int Answer(const std::string& text, char* result, int resultSize, int code) {
    if (result != nullptr && resultSize > 0) {
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(resultSize - 1));
        std::memcpy(result, text.data(), length);
        result[length] = '\0';
    }
    return code;
}

// An argument the host did not pass, or passed as null, reads as an empty text, so a method called
// with fewer arguments still runs.
std::string Arg(const char* const* args, int argCount, int index) {
    return index < argCount && args[index] != nullptr ? args[index] : "";
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int WdoAddInApiVersion(void) {
    return WDO_ADDIN_API_VERSION;
}

__attribute__((visibility("default"))) void* WdoAddInCreate(const char* className,
                                                            const WdoHostServices* host) {
    // A host whose services table has another version is refused, since the table's layout goes
    // with the version. The class name must match exactly, case included.
    if (className == nullptr || host == nullptr || host->version != WDO_ADDIN_API_VERSION ||
        std::strcmp(className, clsTimeServer::kClassName) != 0)
        return nullptr;
    // The exception is caught here so that it never crosses the C boundary into the host.
    try {
        return new clsTimeServer(host);
    } catch (const std::exception&) {
        return nullptr;
    }
}

__attribute__((visibility("default"))) void WdoAddInDestroy(void* object) {
    delete static_cast<clsTimeServer*>(object);
}

__attribute__((visibility("default"))) int WdoAddInInvoke(void* object, const char* member,
                                                          int kind, const char* const* args,
                                                          int argCount, char* result,
                                                          int resultSize) {
    auto* addIn = static_cast<clsTimeServer*>(object);
    const std::string name = member != nullptr ? member : "";
    std::string error;
    try {
        // Only GET is checked: every other kind, WDO_ADDIN_METHOD or not, is handled as a method
        // call below.
        if (kind == WDO_ADDIN_GET) {
            if (name == "Changed")
                return Answer(addIn->Changed() ? "True" : "False", result, resultSize,
                              WDO_ADDIN_OK);
            if (name == "Restart")
                return Answer(addIn->Restart() ? "True" : "False", result, resultSize,
                              WDO_ADDIN_OK);
            // A property other than Changed or Restart answers NO_MEMBER, which the host turns
            // into its own error.
            return Answer("", result, resultSize, WDO_ADDIN_NO_MEMBER);
        }
        bool done = false;
        if (name == "Show")
            done = addIn->Show(Arg(args, argCount, 0));
        else if (name == "LoadSettings")
            done = addIn->LoadSettings(Arg(args, argCount, 0));
        else if (name == "SaveSettings")
            done = addIn->SaveSettings(Arg(args, argCount, 0), &error);
        else if (name == "Initialize")
            done = addIn->Initialize(Arg(args, argCount, 0));
        else if (name == "ApplySettings")
            done = addIn->ApplySettings(&error);
        else if (name == "about") {
            // About has no failure to report, so it counts as done.
            addIn->About();
            done = true;
        } else
            return Answer("", result, resultSize, WDO_ADDIN_NO_MEMBER);
        // A failed method hands back the text it put into error. A method that fails without
        // setting error returns an empty text, and the host then uses its own description.
        return Answer(done ? "" : error, result, resultSize,
                      done ? WDO_ADDIN_OK : WDO_ADDIN_FAILED);
    } catch (const std::exception& failure) {
        // A thrown exception's message becomes the failure's description, cut to the buffer like
        // any answer.
        return Answer(failure.what(), result, resultSize, WDO_ADDIN_FAILED);
    }
}

}  // extern "C"
