#pragma once
// The version file of the update check (format: README, "Update check"), read without the
// toolkit so that the reader of the server's reply can be tested and fuzzed on its own.

#include <string_view>

namespace app {

// The version number of the file's text ("Version=3.1.0" gives 30100): the first line of the
// form "version=MAJOR.MINOR.REVISION" (key in any case) decides, lines with the key and
// another value are passed over; -1 when no line has the form. A line ends with LF, CR or
// CR LF; a UTF-8 byte order mark before the text is no part of it.
int ParseVersionText(std::string_view contents);

}  // namespace app
