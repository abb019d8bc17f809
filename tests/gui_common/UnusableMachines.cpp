/*
 * Builds four unusable machine folders from one real template and runs a program on each of them.
 * Three folders are copies of a freshly made machine: one loses its registry, one gets an empty
 * registry, and one gets an empty machine.ini. The fourth is never created. Each run gets the
 * folder through the environment, and the run is expected to end by itself with status 2 and an
 * error naming the folder.
 */
#include "tests/gui_common/UnusableMachines.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "tests/common/TestMachine.h"
#include "winsys/Machine.h"

namespace gui_testing {

void ExpectEachUnusableMachineRefused(const std::string& program, const QStringList& arguments,
                                      const std::string& prefix) {
    namespace fs = std::filesystem;
    testing_support::TempDir folder;
    const auto noRegistry = folder.Path() / "noregistry";
    const auto emptyRegistry = folder.Path() / "emptyregistry";
    const auto emptyDescription = folder.Path() / "emptyini";
    {
        // The machine lives only inside this block, long enough to copy its folder. It is released
        // before any copy is used.
        testing_support::TestMachine m("xp");
        for (const auto& copy : {noRegistry, emptyRegistry, emptyDescription})
            fs::copy(m.Get().Folder(), copy, fs::copy_options::recursive);
    }
    // Only the main registry file is removed here, which leaves the machine without a registry.
    fs::remove(noRegistry / "registry.db");
    // Neither is a blank machine: the one would show nothing, the other a system it is not.
    fs::remove(emptyRegistry / "registry.db-wal");
    fs::remove(emptyRegistry / "registry.db-shm");
    testing_support::WriteFile(emptyRegistry / "registry.db", "");
    testing_support::WriteFile(emptyDescription / "machine.ini", "");
    // The first folder was never created: it stands for a path that does not exist.
    for (const auto& machine :
         {folder.Path() / "missing", noRegistry, emptyRegistry, emptyDescription}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Each run starts from this process's environment with only the machine folder replaced.
        environment.insert(QStringLiteral("WENDARO_MACHINE"),
                           QString::fromStdString(machine.string()));
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString(program), arguments);
        // The wait allows 20000 ms. ASSERT_TRUE ends the whole function, so later folders are not
        // tried after a hang.
        ASSERT_TRUE(process.waitForFinished(20000)) << machine;  // killed with `process`
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << machine;
        EXPECT_EQ(process.exitCode(), 2) << machine;
        const std::string errors = process.readAllStandardError().toStdString();
        // Both the prefix and the folder path must appear somewhere on standard error, in either
        // order.
        EXPECT_NE(errors.find(prefix), std::string::npos) << errors;
        EXPECT_NE(errors.find(machine.string()), std::string::npos) << errors;
    }
}

}  // namespace gui_testing
