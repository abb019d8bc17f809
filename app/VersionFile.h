#pragma once
// The version file of the update check (format: README, "Update check"), read without the
// toolkit so that the reader of the server's reply can be tested and fuzzed on its own.

#include <string_view>

namespace app {

// The version number of the file's text ("Version=3.1.0" gives 30100): the first line whose
// key is "version" in any case decides; -1 when that line holds no valid version, or no line
// does.
int ParseVersionText(std::string_view contents);

}  // namespace app
