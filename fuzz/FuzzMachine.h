#pragma once
// What every fuzz target shares: one emulated machine for the whole run, made on the first
// input in a temporary folder in memory (/dev/shm) and removed at exit, with a program folder
// of its own and message boxes answered at once with their default button.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzing {

// The machine (template "xp" unless given on the first call), current from now on.
void UseMachine(const std::string& templateName = "xp");

// The program folder (DEBUG.LOG, language files).
const std::filesystem::path& ProgramDir();

// Writes `contents` to a file of the machine, given by its Windows path.
void WriteMachineFile(const std::string& windowsPath, const std::string& contents);

// Made at the start of each input, it ends the input as it began: the files the INI reader
// kept parsed during the input are dropped, so that libFuzzer's leak check, which compares
// one input's allocations with its frees, sees what the input itself left behind, and not
// the parse of the file it wrote replacing that of the input before. The parses the first
// input kept stay.
class InputScope {
public:
    InputScope() = default;
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;
    ~InputScope();
};

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzing
