#pragma once
// REGEDIT4 text: the form in which machine templates keep their registry, and in which
// `wdo-machine reg export/import` shows and takes it.
//
// Import understands [KEY] and [-KEY] headers, "name"="text", @="text", "name"=dword:XXXXXXXX,
// "name"=hex:..,  "name"=hex(N):.. (any type), "name"=- (delete), "\\" and "\"" escapes in
// texts, lines continued with a trailing "\", and ";" comments. Export writes the same
// forms: REG_SZ as text, REG_DWORD as dword:, every other type as hex or hex(N).

#include <string>
#include <vector>

namespace winsys {

class Registry;

struct RegFileResult {
    bool ok = true;
    std::vector<std::string> errors;  // "line N: ..." for every line that was not understood
};

// Writes the text's keys and values into `registry`, as the machine's owner (no standard
// user restriction applies). One import is one transaction: when any line is not
// understood or cannot be written, or the transaction cannot begin (another program holds
// the registry), nothing of the text is imported. Key and value names
// are taken exactly as written (a name may end in a blank); a name with a NUL is refused.
RegFileResult ImportRegText(Registry& registry, const std::string& text);

// The key (a full path such as "HKEY_LOCAL_MACHINE\SOFTWARE\Wendaro", any case; empty for
// every stored root) with its values and subkeys, as REGEDIT4 text. Empty when the key
// does not exist. A key or value whose name holds a line break, which a line cannot carry,
// is written as a line that import refuses, so the text never brings it back changed.
std::string ExportRegText(Registry& registry, const std::string& keyPath);

}  // namespace winsys
