/*
 * Journals each request; only SHARD_PATHA with a non-null item records the item's text as the
 * path.
 */
#include "winsys/RecentDocs.h"

#include <string>

#include "winsys/Journal.h"

namespace winsys {

void SHAddToRecentDocs(UINT flags, const void* item) {
    std::string path;
    if (flags == SHARD_PATHA && item != nullptr)
        path = static_cast<const char*>(item);
    Journal("SHAddToRecentDocs", {{"flags", std::to_string(flags)}, {"path", path}});
}

}  // namespace winsys
