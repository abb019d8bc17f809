#pragma once
// How template files are chosen from a catalog of "<template>/<relative path>" files: the
// rules behind TemplateFiles (Templates.h), over any catalog, so that they can be checked
// with a small one.
//
// A template's template.ini may name its bases in [Template] Base= (several separated by
// commas). The result holds the bases' files first (each base once, even when two bases
// share one), then the template's own files sorted by path; a file whose relative path
// (compared without regard to case) an earlier one already has replaces it. template.ini
// itself is not part of the result.

#include <string>
#include <vector>

#include "winsys/Templates.h"

namespace winsys {

// Throws MachineError for an unknown template, an unknown base or bases that form a cycle.
std::vector<TemplateFile> ResolveTemplateFiles(const std::vector<TemplateFile>& catalog,
                                               const std::string& templateName);

// The first path components of the catalog, sorted, each once.
std::vector<std::string> CatalogTemplateNames(const std::vector<TemplateFile>& catalog);

}  // namespace winsys
