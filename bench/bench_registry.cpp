// Costs of the calls the program makes most: a registry value read and write through the
// wrapper, and an INI key read and write. Each runs on a fresh machine in a temporary
// folder, as the tests do.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/clsEasyRegistry.h"
#include "tests/common/TestMachine.h"
#include "winsys/Ini.h"

namespace {

// The key that every registry benchmark reads or writes.
constexpr const char* kKey = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro\\Bench";

// Creates the key under SOFTWARE and stores a string value there, so that RegistryRead finds
// something to read.
void PrepareKey() {
    platform::clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd("\\HKEY_LOCAL_MACHINE\\SOFTWARE");
    reg.MakeKey("Wendaro\\Bench");
    reg.Cd(kKey);
    reg.ValueOf("Value", platform::kRegTypeString, std::string("C:\\Profiles\\office.wdo"));
}

void RegistryRead(benchmark::State& state) {
    testing_support::TestMachine machine("xp");
    PrepareKey();
    platform::clsEasyRegistry reg;
    reg.SuppressErrors(true);
    for (auto _ : state) {
        // Cd runs on every iteration, so the timing covers moving to the key as well as the read.
        reg.Cd(kKey);
        benchmark::DoNotOptimize(reg.ValueOf("Value"));
    }
    // Errors are suppressed during the loop, and only the last error left after the loop is
    // checked.
    if (reg.LastError() != 0) {
        state.SkipWithError("read failed");
    }
}
BENCHMARK(RegistryRead);

void RegistryWrite(benchmark::State& state) {
    testing_support::TestMachine machine("xp");
    PrepareKey();
    platform::clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd(kKey);
    // The value grows by 1 each iteration, so every write stores a different DWORD.
    double counter = 0;
    for (auto _ : state) {
        reg.ValueOf("Counter", platform::kRegTypeDword, counter);
        counter += 1;
    }
    if (reg.LastError() != 0) {
        state.SkipWithError("write failed");
    }
}
BENCHMARK(RegistryWrite);

void IniRead(benchmark::State& state) {
    testing_support::TestMachine machine("xp");
    std::string file = (machine.Folder() / "bench.ini").string();
    (void)winsys::WritePrivateProfileStringA("Network", "IPAddress", "192.168.1.10", file.c_str());
    // sizeof buffer passes the full 255 bytes as the buffer size.
    char buffer[255];
    for (auto _ : state) {
        benchmark::DoNotOptimize(winsys::GetPrivateProfileStringA(
            "Network", "IPAddress", "", buffer, sizeof buffer, file.c_str()));
    }
}
BENCHMARK(IniRead);

void IniWrite(benchmark::State& state) {
    testing_support::TestMachine machine("xp");
    std::string file = (machine.Folder() / "bench.ini").string();
    // A new value on each write, for example "0", then "1", so that no write repeats the one
    // before it.
    unsigned counter = 0;
    for (auto _ : state) {
        std::string value = std::to_string(counter++);
        benchmark::DoNotOptimize(
            winsys::WritePrivateProfileStringA("Network", "Counter", value.c_str(), file.c_str()));
    }
}
BENCHMARK(IniWrite);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
