#pragma once
// The shell's list of recent documents. Nothing is listed on the host: each request is
// written to the machine's journal ("SHAddToRecentDocs": flags, path), as the shell's
// other requests are.

#include "winsys/WinUser.h"

namespace winsys {

constexpr UINT SHARD_PIDL = 0x00000001;
constexpr UINT SHARD_PATHA = 0x00000002;

// With SHARD_PATHA `item` is a NUL-terminated path; a null item clears the list (journaled
// with an empty path). Other flags are journaled without a path.
void SHAddToRecentDocs(UINT flags, const void* item);

}  // namespace winsys
