#pragma once
// The machine templates, compiled into the program from winsys/templates/<name>/.
// A template may name base templates in its template.ini ([Template] Base=name); its files
// come after its bases' files, and a file of the same relative path replaces the base's.
// Every *.reg file is imported into the registry (bases first, then by file name); every
// file below drive_c/ is copied to drive C:; every other file is copied to the machine
// folder.

#include <string>
#include <vector>

namespace winsys {

struct TemplateFile {
    std::string path;  // relative to the template folder, "/" separated
    std::string contents;
};

// Throws MachineError for an unknown template name.
std::vector<TemplateFile> TemplateFiles(const std::string& templateName);

// Every template folder name that was compiled in (bases included).
std::vector<std::string> EmbeddedTemplateNames();

}  // namespace winsys
