#pragma once
// The heap a program's start fills: backed by huge pages where the system offers them.

namespace winsys {

// Call first thing in main, before the toolkit starts. A start builds a few megabytes of
// objects (controls, the window's backing store); on machines where every first touch of a
// page is expensive, those page faults cost more than the work itself. This sets aside the
// next part of the heap, aligned to huge pages, and advises the system to back it with them,
// so that a start takes a few faults instead of hundreds. Where the heap is not glibc's own
// (sanitizers, valgrind) or the system has no huge pages, nothing changes; memory and its
// contents behave exactly as before either way. Returns whether a part was set aside.
bool PrepareStartupHeap();

}  // namespace winsys
