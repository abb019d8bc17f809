#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "winsys/StartupHeap.h"

namespace {

constexpr int kNotPrepared = 77;

struct Mapping {
    bool found = false;
    std::uintptr_t start = 0;
    bool advised = false;  // VmFlags "hg"
    long anonHugePagesKiB = 0;
};

// The run of this process's mappings that holds the address, from /proc/self/smaps: the
// mapping itself and the ones right before it that are advised alike. Something else on the
// system (a memory monitor applying its own advice) may split one advised range into
// several mappings.
Mapping MappingOf(const void* address) {
    struct Entry {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        bool advised = false;
        long anonHugePagesKiB = 0;
    };
    std::vector<Entry> entries;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        unsigned long from = 0;
        unsigned long to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 &&
            line.find(':') > line.find(' ')) {
            entries.push_back({from, to, false, 0});
        } else if (!entries.empty() && line.rfind("AnonHugePages:", 0) == 0) {
            entries.back().anonHugePagesKiB = std::strtol(line.c_str() + 14, nullptr, 10);
        } else if (!entries.empty() && line.rfind("VmFlags:", 0) == 0) {
            entries.back().advised = (line + " ").find(" hg ") != std::string::npos;
        }
    }
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    Mapping mapping;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (wanted < entries[i].from || wanted >= entries[i].to)
            continue;
        std::size_t first = i;
        while (first > 0 && entries[first - 1].to == entries[first].from &&
               entries[first - 1].advised == entries[i].advised)
            --first;
        mapping.found = true;
        mapping.start = entries[first].from;
        mapping.advised = entries[i].advised;
        for (std::size_t j = first; j <= i; ++j)
            mapping.anonHugePagesKiB += entries[j].anonHugePagesKiB;
        break;
    }
    return mapping;
}

bool HugePagesOffered() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(in, text);
    return !text.empty() && text.find("[never]") == std::string::npos;
}

// Runs the check in a child, whose heap settings die with it; its exit code is the result.
template <typename Check>
int InChild(Check check) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(check());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace

// What a start allocates after the preparation lies in memory advised for huge pages, from a
// huge-page boundary on, and is backed by them where the system offers them; the blocks keep
// what is written to them.
TEST(StartupHeapTest, WhatAStartAllocatesLiesInHugePages) {
    const bool offered = HugePagesOffered();
    const int result = InChild([offered] {
        if (!winsys::PrepareStartupHeap())
            return kNotPrepared;
        // Like a start: many small objects, then a window's backing store.
        static char* small[2000];
        for (int i = 0; i < 2000; ++i) {
            small[i] = static_cast<char*>(std::malloc(200));
            std::memset(small[i], i & 0xFF, 200);
        }
        const std::size_t storeSize = std::size_t{1750} << 10;
        auto* store = static_cast<unsigned char*>(std::malloc(storeSize));
        std::memset(store, 0xA5, storeSize);
        // The first small blocks may reuse what was freed before; the later ones come from the
        // heap's fresh end, like most of a start's.
        for (void* block : {static_cast<void*>(small[1999]), static_cast<void*>(store)}) {
            const Mapping mapping = MappingOf(block);
            if (!mapping.found)
                return 1;
            if (!mapping.advised)
                return 2;
            if (mapping.start % (std::uintptr_t{2} << 20) != 0)
                return 3;
            if (offered && mapping.anonHugePagesKiB == 0)
                return 4;
        }
        for (int i = 0; i < 2000; ++i)
            if (small[i][0] != static_cast<char>(i & 0xFF) || small[i][199] != small[i][0])
                return 5;
        if (store[0] != 0xA5 || store[storeSize - 1] != 0xA5)
            return 5;
        return 0;
    });
    if (result == kNotPrepared)
        GTEST_SKIP() << "the heap here is not the system allocator's own (sanitizer build)";
    // 1: no mapping, 2: not advised, 3: not from a huge-page boundary, 4: no huge pages
    // although offered, 5: contents changed.
    EXPECT_EQ(result, 0);
}
