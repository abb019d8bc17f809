// Costs of the network part on Windows XP: reading the running system (LoadConfiguration)
// and applying a profile that changes every setting. Each runs on a fresh machine in a
// temporary folder, as the tests do; the debug log is written as in the program.

#include <benchmark/benchmark.h>

#include <string>

#include "netconfig/clsNetConfig2K.h"
#include "platform/modUtilities.h"
#include "tests/common/TestMachine.h"

namespace {

void LoadConfiguration(benchmark::State& state) {
    testing_support::TestMachine machine("xp");
    for (auto _ : state) {
        netconfig::clsNetConfig2K config;
        config.LoadConfiguration();
        benchmark::DoNotOptimize(config.IPAddress());
    }
}
BENCHMARK(LoadConfiguration)->Unit(benchmark::kMillisecond);

// Every setting marked, as after the main window has shown a loaded profile. The
// alternating values make each apply a real change.
void ApplyEverySetting(benchmark::State& state) {
    testing_support::TestMachine machine("xp");
    testing_support::ScriptedMessageBox boxes;
    platform::modUtilities::SaveRegSetting("Wendaro", "Options", "LastNICApplied",
                                           "Local Area Connection");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string n = std::to_string(round % 2 + 5);
        config.ComputerName("BENCHPC" + n);
        config.ComputerDescription("Bench desk " + n);
        config.NTLogonEnabled(round % 2 == 0);
        config.NTDomain("CORP");
        config.NTDomainUserName("netadmin");
        config.NTDomainPassword("Join2Corp!");
        config.Workgroup("BENCH" + n);
        config.DomainName("corp.example.com");
        config.Host("benchpc" + n);
        config.DHCPEnabled(false);
        config.DefaultGateway("10.0.0.1");
        config.IPAddress(std::string("10.0.0.") + n + '\0');
        config.IPMask(std::string("255.255.255.0") + '\0');
        config.LMHostFile("");
        config.DNSServers("10.0.0.2,10.0.0.3");
        config.WINSEnabled(true);
        config.WINSServer1("10.0.0.7");
        config.WINSServer2("10.0.0.8");
        config.ScopeID("scope" + n);
        config.SearchList("corp.example.com,example.com");
        config.DNSEnabled(true);
        config.DefaultPrinter(round % 2 == 0 ? "Office Laser" : "Front Desk Printer");
        config.EnableAdvPrinterSettings(true);
        config.PrinterPort("LPT" + n + ":");
        config.PrinterCaptureDev("LPT" + n);
        config.PrinterCapturePath("\\\\OFFICE-SRV\\LaserJet");
        config.PrinterCaptureReconnect(false);
        ++round;
        state.ResumeTiming();

        const auto result = config.ApplyConfiguration();
        if (!result.Succeeded()) {
            state.SkipWithError(("apply failed: " + result.failures[0].step).c_str());
            break;
        }
    }
}
BENCHMARK(ApplyEverySetting)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
