#pragma once
// The built-in English message table (language 1033), the same in both programs. A
// language file may replace any of these texts; whatever it leaves out comes from here.

#include <string_view>

namespace platform {

// The built-in text of message `id` with its placeholders ("{%0}") still in it; the empty
// text for a number the table does not hold.
std::string_view BuiltInMessageText(int id);

}  // namespace platform
