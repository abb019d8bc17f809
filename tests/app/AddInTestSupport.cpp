/*
 * Writes the registry entries the main window reads to find test add-ins. RegisterClass maps a
 * class name to a library through a class id. InstallAddIn lists an add-in under Add-Ins in the
 * program's settings. SetTestBehaviour stores per-class behaviour values for the test add-ins.
 */
#include "AddInTestSupport.h"

#include "platform/clsEasyRegistry.h"
#include "platform/modUtilities.h"

namespace addin_testing {

namespace {

void WriteDefault(const std::string& root, const std::string& subKey, const std::string& name,
                  const std::string& value) {
    // The subkey is made under the root, then entered, so that ValueOf writes the value inside it.
    platform::clsEasyRegistry registry;
    registry.Cd(root);
    registry.MakeKey(subKey);
    registry.Cd(root + "\\" + subKey);
    registry.ValueOf(name, platform::kRegTypeString, value);
}

}  // namespace

std::string SampleLibrary() {
    return std::string(WENDARO_BINARY_DIR) + "/addins/WdoTimeServer.so";
}

std::string TestLibrary() {
    return std::string(WENDARO_BINARY_DIR) + "/tests/addins/WdoTestAddIns.so";
}

void RegisterClass(const std::string& className, const std::string& library) {
    // One counter serves every call in the process, so each class gets its own id: the first call
    // gives {00000000-0000-0000-0000-100000000001}, the second ends in 100000000002, and the base
    // keeps the last group at twelve digits.
    static int counter = 0;
    const std::string classId =
        "{00000000-0000-0000-0000-" + std::to_string(100000000000 + ++counter) + "}";
    WriteDefault("\\HKEY_CLASSES_ROOT", className + "\\CLSID", "", classId);
    WriteDefault("\\HKEY_CLASSES_ROOT", "CLSID\\" + classId + "\\InprocServer32", "", library);
}

void InstallAddIn(const std::string& name, const std::string& className, const std::string& os,
                  const std::string& active, const std::string& file, const std::string& version) {
    using platform::modUtilities::SaveRegSetting;
    SaveRegSetting("Wendaro", "Add-Ins", name, "");
    const std::string section = "Add-Ins\\" + name;
    const std::pair<const char*, std::string> values[] = {
        {"Class", className}, {"OS", os}, {"Active", active}, {"File", file}, {"Version", version}};
    // Empty values are skipped, so a test can leave a key absent; the "NoClass" add-in, for
    // example, gets no Class entry at all.
    for (const auto& [key, value] : values)
        if (!value.empty())
            SaveRegSetting("Wendaro", section, key, value);
}

void SetTestBehaviour(const std::string& className, const std::string& name,
                      const std::string& value) {
    WriteDefault("\\HKEY_LOCAL_MACHINE", "SOFTWARE\\WendaroTest\\" + className, name, value);
}

}  // namespace addin_testing
