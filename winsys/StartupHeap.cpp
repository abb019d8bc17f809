#include "winsys/StartupHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace winsys {

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Enough for the main window's start with its backing store, with room to spare.
constexpr std::size_t kReserve = std::size_t{8} << 20;

// Written through volatile so that neither allocation is dropped as unused.
void* volatile gSkippedHead = nullptr;

std::uintptr_t AlignUp(std::uintptr_t address) {
    return (address + kHugePage - 1) & ~(kHugePage - 1);
}

std::uintptr_t AlignDown(std::uintptr_t address) {
    return address & ~(kHugePage - 1);
}

}  // namespace

bool PrepareStartupHeap() {
    // Blocks up to twice the reserve come from the heap, so the window's backing store lands in
    // the advised part; freeing the reserve must not hand it back to the system at once.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kReserve)) == 0 ||
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kReserve)) == 0)
        return false;
    // The reserve is carved from the start of the free top of the heap, which grows to hold it;
    // the only page it touches past its start is the one that records the rest of the top.
    void* volatile reserve = std::malloc(kReserve);
    if (reserve == nullptr)
        return false;
    const auto first = reinterpret_cast<std::uintptr_t>(reserve);
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(reserve);
    // Not glibc's break-based heap (a sanitizer or valgrind allocates elsewhere): leave it.
    if (heapEnd == static_cast<std::uintptr_t>(-1) || first >= heapEnd ||
        heapEnd - first < kReserve)
        return false;
    const std::uintptr_t from = AlignUp(first + 64);
    const std::uintptr_t to = AlignDown(first + kReserve);
    if (to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0)
        return false;
    // The pages before the first huge page would be taken one by one: the allocator's next
    // blocks start at the huge pages instead. The addresses skipped (less than one huge page,
    // never touched, so no memory) stay unused for good.
    if (gSkippedHead == nullptr)
        gSkippedHead = std::malloc(from - first - 64);
    return true;
}

#else

bool PrepareStartupHeap() {
    return false;
}

#endif

}  // namespace winsys
