/*
 * Starts the built Wdo executable under QProcess with the display variables removed and the
 * machine's folder and program folder passed through the environment, then waits for it to end.
 * StartWdo and RunWdo take these folders from a TestMachine, while RunWdoOn takes them directly;
 * every run goes through WaitForEnd, which kills an overrunning process and collects its exit
 * status and standard error.
 */
#include "tests/app/WdoProcessSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace app_testing {

namespace {

// Without a display the program chooses its headless platform itself.
std::unique_ptr<QProcess> StartWdoOn(const std::filesystem::path& machineFolder,
                                     const std::filesystem::path& programDir,
                                     const std::vector<std::string>& arguments,
                                     const std::filesystem::path& workDir) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing these leaves the program without a display, so it picks its headless platform.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The program finds the machine and its own folder through these two variables.
    environment.insert(QStringLiteral("WENDARO_MACHINE"),
                       QString::fromStdString(machineFolder.string()));
    environment.insert(QStringLiteral("WENDARO_PROGRAM_DIR"),
                       QString::fromStdString(programDir.string()));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    if (!workDir.empty())
        process->setWorkingDirectory(QString::fromStdString(workDir.string()));
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process->start(QStringLiteral(WENDARO_BINARY_DIR "/app/Wdo"), list);
    // EXPECT rather than ASSERT, since the function returns a value; a process that failed to
    // start is still returned, and WaitForEnd then reports it as not ended.
    EXPECT_TRUE(process->waitForStarted(10000)) << process->errorString().toStdString();
    return process;
}

ProcessRun WaitForEnd(QProcess& process, int waitMs) {
    ProcessRun run;
    run.ended = process.waitForFinished(waitMs);
    // Killed once the wait runs out, then given 5 s more to end so its standard error can still be
    // read.
    if (!run.ended) {
        process.kill();
        process.waitForFinished(5000);
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    }
    run.errors = process.readAllStandardError().toStdString();
    return run;
}

}  // namespace

std::unique_ptr<QProcess> StartWdo(testing_support::TestMachine& machine,
                                   const std::vector<std::string>& arguments,
                                   const std::filesystem::path& workDir) {
    return StartWdoOn(machine.Get().Folder(), machine.ProgramDir(), arguments, workDir);
}

ProcessRun RunWdo(testing_support::TestMachine& machine, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workDir, int waitMs) {
    const std::unique_ptr<QProcess> process = StartWdo(machine, arguments, workDir);
    return WaitForEnd(*process, waitMs);
}

ProcessRun RunWdoOn(const std::filesystem::path& machineFolder,
                    const std::filesystem::path& programDir,
                    const std::vector<std::string>& arguments, int waitMs) {
    const std::unique_ptr<QProcess> process = StartWdoOn(machineFolder, programDir, arguments, {});
    return WaitForEnd(*process, waitMs);
}

}  // namespace app_testing
