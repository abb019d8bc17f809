// Add-in classes for tests. HKLM\SOFTWARE\WendaroTest\<class> holds their behaviour:
// Missing and Failing (comma-separated member names), Changed and Restart (the answers).
// Every call is logged as "TestAddIn <class> <member>(<first argument>)".
#include <cstring>
#include <string>

#include "app/AddInInterface.h"

namespace {

// One object per created class; host is the service table passed to WdoAddInCreate, and the object
// does not delete it.
struct TestAddIn {
    std::string className;
    const WdoHostServices* host;

    // A negative length from the host means no value and gives an empty text. The zero-filled
    // buffer keeps the text terminated, and longer values arrive cut to the buffer.
    std::string Setting(const char* name) const {
        char buffer[256] = {};
        const std::string key = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\WendaroTest\\" + className;
        const int length = host->GetRegistryValue(key.c_str(), name, buffer, sizeof buffer);
        return length < 0 ? std::string() : std::string(buffer);
    }
    // Commas around both the list and the member match whole entries only: "Show,Restart" becomes
    // ",Show,Restart,", which holds ",Restart," but not ",Rest,".
    bool Listed(const char* setting, const std::string& member) const {
        return ("," + Setting(setting) + ",").find("," + member + ",") != std::string::npos;
    }
};

// Copies at most resultSize - 1 characters and always terminates, then returns the code unchanged;
// a null or empty result buffer only gets the code.
int Answer(const std::string& text, char* result, int resultSize, int code) {
    if (result != nullptr && resultSize > 0) {
        std::strncpy(result, text.c_str(), static_cast<std::size_t>(resultSize - 1));
        result[resultSize - 1] = '\0';
    }
    return code;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int WdoAddInApiVersion(void) {
    return WDO_ADDIN_API_VERSION;
}

__attribute__((visibility("default"))) void* WdoAddInCreate(const char* className,
                                                            const WdoHostServices* host) {
    const std::string name = className != nullptr ? className : "";
    // Only names beginning "TestAddIn." are made. "TestAddIn.Unknown" is refused so that tests
    // have a class the library does not know.
    if (name.rfind("TestAddIn.", 0) != 0 || name == "TestAddIn.Unknown")
        return nullptr;
    return new TestAddIn{name, host};
}

__attribute__((visibility("default"))) void WdoAddInDestroy(void* object) {
    delete static_cast<TestAddIn*>(object);
}

__attribute__((visibility("default"))) int WdoAddInInvoke(void* object, const char* member,
                                                          int kind, const char* const* args,
                                                          int argCount, char* result,
                                                          int resultSize) {
    auto* addIn = static_cast<TestAddIn*>(object);
    const std::string name = member;
    // The Missing check comes before the log line, so a missing member leaves no trace in the log.
    if (addIn->Listed("Missing", name))
        return Answer("", result, resultSize, WDO_ADDIN_NO_MEMBER);
    const std::string line =
        "TestAddIn " + addIn->className + " " + name + "(" + (argCount > 0 ? args[0] : "") + ")";
    addIn->host->LogMessage(line.c_str(), 0);
    if (addIn->Listed("Failing", name))
        return Answer(name + " failed on purpose", result, resultSize, WDO_ADDIN_FAILED);
    // A get answers with the setting named after the member itself, so Changed reads the Changed
    // value; an unset one gives an empty text.
    if (kind == WDO_ADDIN_GET)
        return Answer(addIn->Setting(name.c_str()), result, resultSize, WDO_ADDIN_OK);
    return Answer("", result, resultSize, WDO_ADDIN_OK);
}

}  // extern "C"
