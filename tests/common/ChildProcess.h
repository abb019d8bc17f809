#pragma once
// Programs running at the same time as the test: writers in child processes, started at
// once, and a writer killed while it rewrites a file.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Runs each piece of work in a child process of its own, all at the same time, and waits for
// them. A child whose work returns false or that does not end normally fails the test.
void RunInChildren(const std::vector<std::function<bool()>>& work);

// The number of a child process that has ended: a process that no longer runs.
pid_t GoneProcess();

// A writer killed half-way. A child runs `rewrite(0)`, `rewrite(1)`, ... until it is killed
// as soon as the file starts to change (or a little later); afterwards `file` must hold exactly
// one of `valid` (the old or the new text, never a piece of either). Whatever else the killed
// writer left in the file's folder is removed after each round, so that the next round
// starts clean.
void ExpectKilledRewritesLeaveOldOrNew(const std::filesystem::path& file,
                                       const std::function<void(int)>& rewrite,
                                       const std::vector<std::string>& valid, int rounds = 12);

// A text of at least `bytes` bytes made of lines "<prefix><n><infix><filler><suffix>" ended
// by CR LF, so that writing it takes long enough to be killed half-way.
std::string LargeLines(const std::string& prefix, const std::string& infix,
                       const std::string& suffix, std::size_t bytes);

}  // namespace testing_support
