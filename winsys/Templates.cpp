/*
 * Resolves which files a machine template supplies, from a catalog of "<template>/<path>" entries.
 * TemplateFiles and EmbeddedTemplateNames run the catalog-level functions over the embedded table.
 * EmbeddedCatalog turns that table into TemplateFile records once. ResolveTemplateFiles drives a
 * Resolver, whose Add walks a template's bases depth first through BaseNames, which reads the Base
 * key of its template.ini. Add appends each template's own files after its bases' files and drops
 * any earlier file of the same path, compared in lower case. The Resolver keeps the chain being
 * visited and the names already done, to detect cycles and to add a shared base only once.
 */
#include "winsys/Templates.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <set>
#include <string_view>

#include "winsys/Machine.h"
#include "winsys/TemplateCatalog.h"

namespace winsys::detail {
// The table that cmake/EmbedFiles.cmake generates from winsys/templates/, ended by an
// entry whose path is null.
struct EmbeddedFile {
    const char* path;
    const unsigned char* data;
    std::size_t size;
};
extern const EmbeddedFile kEmbeddedTemplates[];
}  // namespace winsys::detail

namespace winsys {
namespace {

constexpr const char* kTemplateIni = "template.ini";

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // The cast to unsigned char keeps bytes above 0x7F valid arguments for tolower.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    // Trims with isspace, so a CR left before the LF of a CRLF line is removed too.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

// The names in [Template] Base= of a template.ini text.
std::vector<std::string> BaseNames(const std::string& ini) {
    std::vector<std::string> bases;
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < ini.size()) {
        std::size_t end = ini.find('\n', pos);
        std::string_view line = Trim(
            std::string_view(ini).substr(pos, end == std::string::npos ? ini.npos : end - pos));
        // A last line without LF runs to the end of the text, and pos then ends the loop.
        pos = end == std::string::npos ? ini.size() : end + 1;
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // The whole trimmed line is compared, so "[template]" in any case matches, but "[
            // Template ]" or a comment after the bracket does not; any other header ends the
            // section.
            inSection = LowerAscii(line) == "[template]";
            continue;
        }
        std::size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos ||
            LowerAscii(Trim(line.substr(0, eq))) != "base") {
            continue;
        }
        // Example: "Base = core, extra,," gives "core" and "extra"; empty pieces are dropped.
        std::string_view list = line.substr(eq + 1);
        std::size_t start = 0;
        for (;;) {
            std::size_t comma = list.find(',', start);
            std::string_view name = Trim(
                list.substr(start, comma == std::string_view::npos ? list.npos : comma - start));
            if (!name.empty()) {
                bases.emplace_back(name);
            }
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
        break;  // of two Base keys the first counts, as in every INI file here
    }
    return bases;
}

// Holds a reference to the catalog, so the catalog must outlive it.
class Resolver {
public:
    explicit Resolver(const std::vector<TemplateFile>& catalog) : catalog_(catalog) {}

    void Add(const std::string& name, const std::string& wantedBy) {
        // visiting_ is the chain of templates whose bases are being added. Meeting a name already
        // on it is a cycle: with a naming b and b naming a, the chain is [a, b] when b adds a
        // again, and the call throws.
        if (std::find(visiting_.begin(), visiting_.end(), name) != visiting_.end()) {
            throw MachineError("Machine template \"" + name +
                               "\" is its own base; its template.ini names a cycle");
        }
        // A base reached a second time, as when two bases share it, adds nothing more, so its
        // files appear once.
        if (done_.count(name) != 0) {
            return;
        }
        std::string prefix = name + "/";
        std::vector<const TemplateFile*> own;
        const TemplateFile* ini = nullptr;
        for (const TemplateFile& file : catalog_) {
            // The size test skips an entry that is exactly "name/". Together with the prefix test,
            // it also skips other templates such as "name2/...".
            if (file.path.size() <= prefix.size() ||
                file.path.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            if (file.path.substr(prefix.size()) == kTemplateIni) {
                ini = &file;
            } else {
                own.push_back(&file);
            }
        }
        // A template that has only a template.ini still counts as known.
        if (own.empty() && ini == nullptr) {
            throw MachineError(wantedBy.empty() ? "Unknown machine template \"" + name + "\""
                                                : "Machine template \"" + wantedBy +
                                                      "\" names an unknown base \"" + name + "\"");
        }
        // Bases are added before the template's own files, so the loop below lets its files
        // replace theirs.
        visiting_.push_back(name);
        if (ini != nullptr) {
            for (const std::string& base : BaseNames(ini->contents)) {
                Add(base, name);
            }
        }
        visiting_.pop_back();
        done_.insert(name);

        // Sorted by byte order, so upper-case paths come before lower-case ones.
        std::sort(own.begin(), own.end(),
                  [](const TemplateFile* a, const TemplateFile* b) { return a->path < b->path; });
        for (const TemplateFile* file : own) {
            std::string relative = file->path.substr(prefix.size());
            std::string key = LowerAscii(relative);
            // The earlier file of the same relative path is removed and the new one appended at
            // the end, so a replaced file loses its base's position. Example: a base's x.txt
            // followed by the template's own X.TXT leaves only X.TXT, last.
            result_.erase(
                std::remove_if(result_.begin(), result_.end(),
                               [&](const TemplateFile& f) { return LowerAscii(f.path) == key; }),
                result_.end());
            result_.push_back({relative, file->contents});
        }
    }

    // Moves the list out rather than copying it.
    std::vector<TemplateFile> Take() { return std::move(result_); }

private:
    const std::vector<TemplateFile>& catalog_;
    std::vector<std::string> visiting_;
    std::set<std::string> done_;
    std::vector<TemplateFile> result_;
};

const std::vector<TemplateFile>& EmbeddedCatalog() {
    // Built on first use; C++ runs this initializer once even when threads call at the same time.
    // Each file's bytes are copied with their size, so zero bytes inside a file are kept.
    static const std::vector<TemplateFile> catalog = [] {
        std::vector<TemplateFile> files;
        for (const detail::EmbeddedFile* f = detail::kEmbeddedTemplates; f->path != nullptr; ++f) {
            files.push_back(
                {f->path, std::string(reinterpret_cast<const char*>(f->data), f->size)});
        }
        return files;
    }();
    return catalog;
}

}  // namespace

std::vector<TemplateFile> ResolveTemplateFiles(const std::vector<TemplateFile>& catalog,
                                               const std::string& templateName) {
    // An empty name would make the prefix "/", matching paths that begin with a slash. A name with
    // "/" would match a folder inside another template.
    if (templateName.empty() || templateName.find('/') != std::string::npos) {
        throw MachineError("Unknown machine template \"" + templateName + "\"");
    }
    Resolver resolver(catalog);
    resolver.Add(templateName, "");
    return resolver.Take();
}

std::vector<std::string> CatalogTemplateNames(const std::vector<TemplateFile>& catalog) {
    std::set<std::string> names;
    for (const TemplateFile& file : catalog) {
        std::size_t slash = file.path.find('/');
        // slash > 0 skips paths that begin with "/", and paths without a slash name no template.
        // The set sorts the names and removes duplicates.
        if (slash != std::string::npos && slash > 0) {
            names.insert(file.path.substr(0, slash));
        }
    }
    return {names.begin(), names.end()};
}

std::vector<TemplateFile> TemplateFiles(const std::string& templateName) {
    return ResolveTemplateFiles(EmbeddedCatalog(), templateName);
}

std::vector<std::string> EmbeddedTemplateNames() {
    return CatalogTemplateNames(EmbeddedCatalog());
}

}  // namespace winsys
