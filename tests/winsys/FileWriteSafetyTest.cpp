// Writing files of the machine safely: two programs that create one INI file through names
// differing in case meet in one file and lose no key; a replace leaves no temporary file
// and clears only what its own killed writers left; names are looked up as the file's names are
// read.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/ChildProcess.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileReplace.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"

using namespace winsys;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string Value(const char* file, const char* section, const char* key) {
    char buffer[256] = {};
    GetPrivateProfileStringA(section, key, "(none)", buffer, sizeof buffer, file);
    return buffer;
}

TEST(FileWriteSafetyTest, TwoWritersOfOneNewIniThroughNamesInOtherCasesMeetInOneFile) {
    testing_support::TestMachine m("xp");
    constexpr int kKeys = 5;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // A new file each round: only its creation races.
        const std::string number = std::to_string(round);
        const std::string spellings[] = {"C:\\WINDOWS\\Shared" + number + ".ini",
                                         "c:\\windows\\SHARED" + number + ".INI"};
        const char* names[] = {spellings[0].c_str(), spellings[1].c_str()};
        const std::string section = "Round";
        // Both writers wait for the closing of one pipe, so that they start together.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int writer = 0; writer < 2; ++writer) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                char byte = 0;
                (void)::read(start[0], &byte, 1);
                bool ok = true;
                for (int k = 0; k < kKeys; ++k) {
                    const std::string key = "W" + std::to_string(writer) + "K" + std::to_string(k);
                    ok = WritePrivateProfileStringA(section.c_str(), key.c_str(), "1",
                                                    names[writer]) != 0 &&
                         ok;
                }
                ::_exit(ok ? 0 : 1);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        int files = 0;
        for (const auto& name : Entries(m.HostPath("C:\\WINDOWS"))) {
            files += EqualsNoCase(name, "Shared" + number + ".ini") ? 1 : 0;
        }
        EXPECT_EQ(files, 1);
        for (int writer = 0; writer < 2; ++writer) {
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "W" + std::to_string(writer) + "K" + std::to_string(k);
                EXPECT_EQ(Value(names[1 - writer], section.c_str(), key.c_str()), "1") << key;
            }
        }
    }
}

TEST(FileWriteSafetyTest, ANewIniFileTakesTheSpellingOfTheOneThatExists) {
    testing_support::TestMachine m("xp");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "a", "1", "C:\\WINDOWS\\Mixed.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "b", "2", "C:\\WINDOWS\\MIXED.INI"));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "c", "3", "mixed.ini"));
    std::vector<std::string> found;
    for (const auto& name : Entries(m.HostPath("C:\\WINDOWS"))) {
        if (EqualsNoCase(name, "mixed.ini")) {
            found.push_back(name);
        }
    }
    EXPECT_EQ(found, std::vector<std::string>{"Mixed.ini"});
    EXPECT_EQ(
        Value("MiXeD.iNi", "S", "a") + Value("MiXeD.iNi", "S", "b") + Value("MiXeD.iNi", "S", "c"),
        "123");
}

// Found by fuzzing: a section named with a trailing blank was written as a header that
// reads back without the blank, so the value written could not be read again.
TEST(FileWriteSafetyTest, NamesWithBlanksAroundThemReadBackWhatWasWritten) {
    testing_support::TestMachine m("xp");
    const char* file = "C:\\WINDOWS\\blanks.ini";
    testing_support::WriteFile(m.HostPath(file), "[Old ]\r\nk=1\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("New ", " key ", "v", file));
    EXPECT_EQ(Value(file, "New ", " key "), "v");
    EXPECT_EQ(Value(file, "New", "key"), "v");
    EXPECT_EQ(Value(file, " Old", "k"), "1");
    ASSERT_TRUE(WritePrivateProfileStringA("Old  ", "k", "2", file));
    EXPECT_EQ(testing_support::ReadFile(m.HostPath(file)), "[Old ]\r\nk=2\r\n[New]\r\nkey=v\r\n");
}

// Only what a replace itself names its temporary file, "<file>.~wendaro-<pid>.tmp", is ever
// taken for a leftover, and only when its process is gone; a user's files beside the target
// stay, however much their names look like what other programs leave.
TEST(FileWriteSafetyTest, AReplaceClearsOnlyItsOwnLeftoversOfWritersThatAreGone) {
    testing_support::TempDir dir;
    const fs::path file = dir.Path() / "prefs.js";
    const std::string dead = std::to_string(testing_support::GoneProcess());
    const std::string alive = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> kept = {
        // Copies a user keeps, named as other programs name their temporary files.
        "prefs.js.tmp" + dead,
        "prefs.js.tmp" + self,
        "prefs.js.wdo" + dead,
        "~prefs.js.saving." + dead,
        "prefs.js" + dead,
        // Near the shape of a leftover, but not it.
        "prefs.js.~wendaro-" + dead + ".tmp.bak",
        "prefs.js.~wendaro-0" + dead + ".tmp",
        "prefs.js.~wendaro-" + dead + "x.tmp",
        "prefs.js.~wendaro-.tmp",
        "Prefs.js.~wendaro-" + dead + ".tmp",
        "other.js.~wendaro-" + dead + ".tmp",
        "prefs.j.~wendaro-" + dead + ".tmp",
        "prefs.js.~wendaro-99999999999.tmp",
        // The leftover of a writer that still runs.
        "prefs.js.~wendaro-" + alive + ".tmp",
    };
    for (const std::string& name : kept) {
        testing_support::WriteFile(dir.Path() / name, "mine: " + name);
    }
    testing_support::WriteFile(dir.Path() / ("prefs.js.~wendaro-" + dead + ".tmp"), "left");

    ASSERT_TRUE(ReplaceFileContent(file, "new content\r\n"));
    EXPECT_EQ(testing_support::ReadFile(file), "new content\r\n");
    std::vector<std::string> expected = kept;
    expected.push_back("prefs.js");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> names = Entries(dir.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    for (const std::string& name : kept) {
        EXPECT_EQ(testing_support::ReadFile(dir.Path() / name), "mine: " + name);
    }

    // A name this process left itself (a replace it did not finish) is taken over.
    testing_support::WriteFile(dir.Path() / ("prefs.js.~wendaro-" + self + ".tmp"), "left");
    ASSERT_TRUE(ReplaceFileContent(file, "again\r\n"));
    EXPECT_EQ(testing_support::ReadFile(file), "again\r\n");
    EXPECT_EQ(Entries(dir.Path()).size(), expected.size());

    // Many writes leave nothing behind either.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(ReplaceFileContent(file, std::to_string(i)));
    }
    EXPECT_EQ(Entries(dir.Path()).size(), expected.size());
    EXPECT_EQ(testing_support::ReadFile(file), "19");
}

// The temporary name of this process taken by a file or a link is a leftover and gives way
// (what a link leads to stays); taken by a folder, empty or not, it is no leftover: the
// folder stays and the write fails, leaving the old file.
TEST(FileWriteSafetyTest, OnlyAFileOrLinkOfTheTemporaryNameIsTakenForALeftover) {
    const std::string temporary = "office.wdo.~wendaro-" + std::to_string(::getpid()) + ".tmp";
    const struct {
        const char* name;
        std::function<void(const fs::path& taken)> make;
        bool leftover;
    } cases[] = {
        {"File", [](const fs::path& t) { testing_support::WriteFile(t, "left"); }, true},
        {"Link", [](const fs::path& t) { fs::create_symlink("elsewhere", t); }, true},
        {"EmptyFolder", [](const fs::path& t) { fs::create_directory(t); }, false},
        {"Folder",
         [](const fs::path& t) {
             fs::create_directory(t);
             testing_support::WriteFile(t / "inside", "kept");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path target = dir.Path() / "office.wdo";
        const fs::path taken = dir.Path() / temporary;
        testing_support::WriteFile(target, "old");
        testing_support::WriteFile(dir.Path() / "elsewhere", "someone's");
        c.make(taken);
        const std::vector<std::string> inside = fs::is_directory(fs::symlink_status(taken))
                                                    ? Entries(taken)
                                                    : std::vector<std::string>{};

        const ReplaceError result = ReplaceFile(target, "new");

        EXPECT_EQ(result, c.leftover ? ReplaceError::None : ReplaceError::WriteFailed);
        EXPECT_EQ(testing_support::ReadFile(target), c.leftover ? "new" : "old");
        EXPECT_EQ(testing_support::ReadFile(dir.Path() / "elsewhere"), "someone's");
        EXPECT_EQ(fs::exists(fs::symlink_status(taken)), !c.leftover);
        if (!c.leftover) {
            ASSERT_TRUE(fs::is_directory(fs::symlink_status(taken)));
            EXPECT_EQ(Entries(taken), inside);
        }
    }
}

// A file whose name is as long as a name may be is replaced too: its temporary file's name
// is cut short, and is still known for a leftover.
TEST(FileWriteSafetyTest, AFileWithTheLongestNameIsReplacedAndItsLeftoversCleared) {
    testing_support::TempDir dir;
    const std::string name(NAME_MAX, 'n');
    const fs::path file = dir.Path() / name;
    testing_support::WriteFile(file, "old");
    const std::string dead = std::to_string(testing_support::GoneProcess());
    const std::string end = ".~wendaro-" + dead + ".tmp";
    testing_support::WriteFile(dir.Path() / (name.substr(0, NAME_MAX - end.size()) + end), "left");
    ASSERT_TRUE(ReplaceFileContent(file, "new"));
    EXPECT_EQ(testing_support::ReadFile(file), "new");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{name});
}

mode_t Mode(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
    return st.st_mode;
}

mode_t CreationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Every kind of path a replace may meet, and what it must leave: the file a link leads to
// gets the content and the link stays, the file keeps its permissions (and owner), and a
// path that is no file, or a file that may not be written, is left alone. Nothing else is
// left in the folder.
TEST(FileWriteSafetyTest, AReplaceKeepsWhatTheFileIsAndRefusesWhatIsNoFile) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> make;  // makes "target" (and what it needs)
        ReplaceError expected;
        std::function<void(const fs::path& dir)> check;
        bool needsRoot = false;
        bool needsUser = false;
        const char* created = "target";  // the name the replace adds to the folder, if any
    };
    const auto file = [](const fs::path& path, mode_t mode) {
        testing_support::WriteFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
    const Case cases[] = {
        {"PrivateFile", [&](const fs::path& d) { file(d / "target", 0600); }, ReplaceError::None,
         [](const fs::path& d) { EXPECT_EQ(Mode(d / "target") & 07777, 0600u); }},
        {"GroupFile", [&](const fs::path& d) { file(d / "target", 0640); }, ReplaceError::None,
         [](const fs::path& d) { EXPECT_EQ(Mode(d / "target") & 07777, 0640u); }},
        {"NewFile", [](const fs::path&) {}, ReplaceError::None,
         [](const fs::path& d) { EXPECT_EQ(Mode(d / "target") & 07777, CreationMode()); }},
        {"LinkToAPrivateFile",
         [&](const fs::path& d) {
             fs::create_directory(d / "real");
             file(d / "real" / "profile", 0600);
             fs::create_symlink("real/profile", d / "target");
         },
         ReplaceError::None,
         [](const fs::path& d) {
             EXPECT_TRUE(S_ISLNK(Mode(d / "target")));
             std::error_code ec;
             EXPECT_EQ(fs::read_symlink(d / "target", ec), fs::path("real/profile"));
             EXPECT_EQ(testing_support::ReadFile(d / "real" / "profile"), "new");
             EXPECT_EQ(Mode(d / "real" / "profile") & 07777, 0600u);
             EXPECT_EQ(Entries(d / "real"), std::vector<std::string>{"profile"});
         }},
        {"LinkToALinkToNothingYet",
         [](const fs::path& d) {
             fs::create_symlink(d / "middle", d / "target");
             fs::create_symlink("end", d / "middle");
         },
         ReplaceError::None,
         [](const fs::path& d) {
             EXPECT_TRUE(S_ISLNK(Mode(d / "target")));
             EXPECT_TRUE(S_ISLNK(Mode(d / "middle")));
             EXPECT_EQ(testing_support::ReadFile(d / "end"), "new");
         },
         false, false, "end"},
        {"LinkLoop", [](const fs::path& d) { fs::create_symlink("target", d / "target"); },
         ReplaceError::NotAFile,
         [](const fs::path& d) { EXPECT_TRUE(S_ISLNK(Mode(d / "target"))); }},
        {"Fifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "target").c_str(), 0600), 0); },
         ReplaceError::NotAFile,
         [](const fs::path& d) { EXPECT_TRUE(S_ISFIFO(Mode(d / "target"))); }},
        {"Folder", [](const fs::path& d) { fs::create_directory(d / "target"); },
         ReplaceError::NotAFile,
         [](const fs::path& d) { EXPECT_TRUE(fs::is_empty(d / "target")); }},
        {"ReadOnlyFile", [&](const fs::path& d) { file(d / "target", 0444); },
         ReplaceError::ReadOnly,
         [](const fs::path& d) { EXPECT_EQ(testing_support::ReadFile(d / "target"), "old"); },
         false, true},
        {"AnotherUsersFile",
         [&](const fs::path& d) {
             file(d / "target", 0604);
             ASSERT_EQ(::chown((d / "target").c_str(), 4321, 4322), 0);
         },
         ReplaceError::None,
         [](const fs::path& d) {
             struct stat st {};
             ASSERT_EQ(::stat((d / "target").c_str(), &st), 0);
             EXPECT_EQ(st.st_uid, 4321u);
             EXPECT_EQ(st.st_gid, 4322u);
             EXPECT_EQ(st.st_mode & 07777, 0604u);
         },
         true},
    };
    // One case; a failed assertion ends that case only.
    const auto run = [](const Case& c) {
        testing_support::TempDir dir;
        c.make(dir.Path());
        std::vector<std::string> before = Entries(dir.Path());
        EXPECT_EQ(ReplaceFile(dir.Path() / "target", "new"), c.expected);
        if (c.expected == ReplaceError::None && fs::is_regular_file(dir.Path() / "target")) {
            EXPECT_EQ(testing_support::ReadFile(dir.Path() / "target"), "new");
        }
        c.check(dir.Path());
        std::vector<std::string> after = Entries(dir.Path());
        if (c.expected == ReplaceError::None &&
            std::find(before.begin(), before.end(), c.created) == before.end())
            before.push_back(c.created);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.needsRoot && !root) || (c.needsUser && root))
            continue;
        run(c);
    }
}

// A disk that fills up while the new content is written (here: a file size limit) leaves the
// old file byte for byte, with its permissions, and no temporary file.
TEST(FileWriteSafetyTest, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
    testing_support::TempDir dir;
    const fs::path target = dir.Path() / "office.wdo";
    testing_support::WriteFile(target, "old content");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);

    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    struct rlimit full = limit;
    full.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    const ReplaceError result = ReplaceFile(target, std::string(64 * 1024, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(result, ReplaceError::WriteFailed);
    EXPECT_EQ(testing_support::ReadFile(target), "old content");
    EXPECT_EQ(Mode(target) & 07777, 0600u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"office.wdo"});
}

// A write that fails for want of room says so, so that the user is told to free some rather
// than that the file is read-only; the old file stays as it was. The full disk is a small
// file system mounted in a mount namespace of a child of its own (skipped where the system
// allows no such namespace).
TEST(FileWriteSafetyTest, AFullDiskIsToldApart) {
    testing_support::TempDir dir;
    const fs::path target = dir.Path() / "office.wdo";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 0: as expected; 1: another result; 2: the old file changed; 77: no namespace here.
        // Without root, a user namespace in which this user is root may mount one.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        const auto put = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
            const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) ==
                                           static_cast<ssize_t>(text.size());
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        if (uid == 0 ? ::unshare(CLONE_NEWNS) != 0
                     : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
                           !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                           !put("/proc/self/setgroups", "deny") ||
                           !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            ::_exit(77);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        const int old = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (old < 0 || ::write(old, "old content", 11) != 11 || ::close(old) != 0)
            ::_exit(1);
        const ReplaceError full = ReplaceFile(target, std::string(256 * 1024, 'n'));
        const bool kept = testing_support::ReadFile(target) == "old content";
        const ReplaceError fits = ReplaceFile(target, "new content");
        ::_exit(full != ReplaceError::DiskFull || fits != ReplaceError::None ? 1 : kept ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace for a small file system here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
