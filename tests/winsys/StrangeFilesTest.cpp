// Something that is no file where the machine keeps one: a FIFO, a folder, a device, a link
// that leads to itself. No read or write of the machine's files may wait on it, read it
// without end or take it for written; a reader finds nothing there, a writer fails.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "tests/common/SpecialFiles.h"
#include "tests/common/TestMachine.h"
#include "winsys/Descriptor.h"
#include "winsys/FileReplace.h"
#include "winsys/Ini.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/RegularFile.h"
#include "winsys/StateFile.h"

namespace {

namespace fs = std::filesystem;
using testing_support::StrangeFile;
using testing_support::StrangeFiles;
using winsys::FileRefusal;
using winsys::Machine;
using winsys::StateFile;

// Waited for only as a guard: each step ends at once unless it waits on the file.
constexpr std::chrono::seconds kGuard{10};

// One step on the file `file` of the machine in `folder` (host path `path`), which is strange
// by then; it says what came of it.
struct Step {
    const char* name;
    const char* file;
    std::function<std::string(const fs::path& folder, const fs::path& path)> run;
    const char* expected;
};

// The steps that need the machine open make it current for their run.
std::string OnMachine(const fs::path& folder, const std::function<std::string(Machine&)>& run) {
    winsys::ScopedMachine machine(Machine::Open(folder));
    return run(machine.Get());
}

StateFile OneValue() {
    StateFile file;
    file.Get("Section").Set("Key", "value");
    return file;
}

const Step kSteps[] = {
    // A lost entry is told on standard error once a process, which a test of the whole
    // program sees; here the append has to end and leave the file alone.
    {"append to the journal", "journal.log",
     [](const fs::path& folder, const fs::path&) {
         return OnMachine(folder, [](Machine& m) {
             winsys::AppendJournal(m, "Event", {{"key", "value"}});
             return std::string("appended or lost");
         });
     },
     "appended or lost"},
    {"read the journal", "journal.log",
     [](const fs::path& folder, const fs::path&) {
         return OnMachine(folder, [](Machine& m) {
             return std::to_string(winsys::ReadJournal(m).size()) + " entries";
         });
     },
     "0 entries"},
    {"load the window table", "windows.ini",
     [](const fs::path&, const fs::path& path) {
         return std::to_string(StateFile::Load(path).Sections().size()) + " sections";
     },
     "0 sections"},
    {"save a state file", "domains.ini",
     [](const fs::path&, const fs::path& path) {
         return OneValue().Save(path) ? std::string("saved") : std::string("refused");
     },
     "refused"},
    {"rewrite the window table in place", "windows.ini",
     [](const fs::path&, const fs::path& path) {
         return OneValue().Save(path, StateFile::Lifetime::WhileRunning) ? std::string("saved")
                                                                         : std::string("refused");
     },
     "refused"},
    {"read an INI file", "files.ini",
     [](const fs::path& folder, const fs::path& path) {
         return OnMachine(folder, [&](Machine&) {
             char value[64] = {};
             winsys::GetPrivateProfileStringA("Section", "Key", "default", value, sizeof value,
                                              path.c_str());
             return std::string(value);
         });
     },
     "default"},
    {"write an INI file", "files.ini",
     [](const fs::path& folder, const fs::path& path) {
         return OnMachine(folder, [&](Machine&) {
             return winsys::WritePrivateProfileStringA("Section", "Key", "value", path.c_str())
                        ? std::string("written")
                        : std::string("refused");
         });
     },
     "refused"},
    // The registry's own files beside registry.db are opened by SQLite: a write-ahead log
    // that is no file makes the registry unusable, and is never taken for one.
    {"open the registry beside its write-ahead log", "registry.db-wal",
     [](const fs::path& folder, const fs::path&) {
         try {
             (void)Machine::Open(folder);
             return std::string("opened");
         } catch (const winsys::MachineError&) {
             return std::string("refused");
         }
     },
     "refused"},
};

std::string Outcome(const std::optional<std::string>& result) {
    return result ? *result : std::string("(did not end)");
}

TEST(StrangeMachineFiles, NoStepWaitsReadsWithoutEndOrTakesOneForAFile) {
    testing_support::TempDir made;
    const fs::path original = made.Path() / "machine";
    (void)Machine::Create(original, "xp");  // and closed again
    for (const Step& step : kSteps) {
        for (const StrangeFile& strange : StrangeFiles()) {
            SCOPED_TRACE(std::string(step.name) + ", " + step.file + " a " + strange.name);
            testing_support::TempDir dir;
            const fs::path folder = dir.Path() / "machine";
            fs::copy(original, folder, fs::copy_options::recursive);
            const fs::path path = folder / step.file;
            std::error_code ignored;
            fs::remove(path, ignored);
            strange.make(path);
            const fs::file_type kind = fs::symlink_status(path).type();

            const std::optional<std::string> result = testing_support::ResultInChildWithin(
                kGuard, [&] { return step.run(folder, path); });
            EXPECT_EQ(Outcome(result), step.expected);
            EXPECT_EQ(fs::symlink_status(path).type(), kind) << "the strange file was replaced";
        }
    }
}

// A journal that SQLite finds beside registry.db and opens for reading alone: a FIFO there
// made the open wait for a writer.
TEST(StrangeMachineFiles, ARollbackJournalThatIsAFifoDoesNotHoldTheRegistry) {
    testing_support::TempDir dir;
    const fs::path folder = dir.Path() / "machine";
    (void)Machine::Create(folder, "xp");
    testing_support::MakeFifo(folder / "registry.db-journal");
    const std::optional<std::string> result = testing_support::ResultInChildWithin(kGuard, [&] {
        try {
            (void)Machine::Open(folder);
            return std::string("opened");
        } catch (const winsys::MachineError& error) {
            return std::string(error.what());
        }
    });
    ASSERT_TRUE(result.has_value()) << "opening the machine waited on the FIFO";
    EXPECT_NE(result->find("registry.db-journal"), std::string::npos) << *result;
}

// What each strange file is taken for when it is read, and that a regular file (also through
// a link) reads whole.
TEST(RegularFile, OnlyARegularFileIsReadAndEachOtherIsToldApart) {
    testing_support::TempDir dir;
    const struct {
        const char* name;
        FileRefusal refusal;
    } expected[] = {
        {"FIFO", FileRefusal::NotAFile},
        {"folder", FileRefusal::Folder},
        {"link to /dev/zero", FileRefusal::NotAFile},
        {"link to /dev/urandom", FileRefusal::NotAFile},
        {"link to /dev/null", FileRefusal::NotAFile},
        {"link to /dev/full", FileRefusal::NotAFile},
        {"link to itself", FileRefusal::Unreadable},
    };
    ASSERT_EQ(std::size(expected), StrangeFiles().size());
    for (std::size_t i = 0; i < StrangeFiles().size(); ++i) {
        const StrangeFile& strange = StrangeFiles()[i];
        ASSERT_STREQ(strange.name, expected[i].name);
        SCOPED_TRACE(strange.name);
        const fs::path path = dir.Path() / ("strange" + std::to_string(i));
        strange.make(path);
        const std::optional<std::string> result = testing_support::ResultInChildWithin(kGuard, [&] {
            FileRefusal refusal = FileRefusal::None;
            const auto read = winsys::ReadRegularFile(path.string(), SIZE_MAX, &refusal);
            return std::string(read ? "read" : "refused") + " " +
                   std::to_string(static_cast<int>(refusal));
        });
        EXPECT_EQ(Outcome(result),
                  "refused " + std::to_string(static_cast<int>(expected[i].refusal)));
    }

    const fs::path regular = dir.Path() / "regular.txt";
    testing_support::WriteFile(regular, "line 1\nline 2\n");
    const fs::path link = dir.Path() / "link.txt";
    fs::create_symlink(regular, link);
    for (const fs::path& path : {regular, link}) {
        FileRefusal refusal = FileRefusal::Folder;
        EXPECT_EQ(winsys::ReadRegularFile(path.string(), SIZE_MAX, &refusal).value_or("(none)"),
                  "line 1\nline 2\n");
        EXPECT_EQ(refusal, FileRefusal::None);
    }
    FileRefusal refusal = FileRefusal::None;
    EXPECT_FALSE(winsys::ReadRegularFile(regular.string(), 13, &refusal).has_value());
    EXPECT_EQ(refusal, FileRefusal::TooLarge);
    EXPECT_FALSE(winsys::ReadRegularFile((dir.Path() / "none").string(), SIZE_MAX, &refusal));
    EXPECT_EQ(refusal, FileRefusal::Missing);
}

// A FIFO that some program reads (a log watched through a pipe) takes no line: an append is
// refused rather than written into the pipe, where a full pipe would hold the writer.
TEST(RegularFile, AnAppendToAFifoWithAReaderIsRefusedAndWritesNothing) {
    testing_support::TempDir dir;
    const fs::path fifo = dir.Path() / "DEBUG.LOG";
    testing_support::MakeFifo(fifo);
    FileRefusal refusal = FileRefusal::None;
    {
        const winsys::Descriptor reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_TRUE(reader.Valid());
        const winsys::Descriptor writer =
            winsys::OpenRegularFile(fifo.string(), O_WRONLY | O_CREAT | O_APPEND, 0644, &refusal);
        EXPECT_FALSE(writer.Valid());
        EXPECT_EQ(refusal, FileRefusal::NotAFile);
        char byte = 0;
        EXPECT_LT(::read(reader.Get(), &byte, 1), 1) << "something reached the pipe";
    }

    // Without a reader the open cannot even start; it is refused the same way.
    refusal = FileRefusal::None;
    const winsys::Descriptor alone =
        winsys::OpenRegularFile(fifo.string(), O_WRONLY | O_APPEND, 0644, &refusal);
    EXPECT_FALSE(alone.Valid());
    EXPECT_EQ(refusal, FileRefusal::NotAFile);
}

}  // namespace
