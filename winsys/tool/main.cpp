// wdo-machine: makes and inspects emulated machines.
//
//   wdo-machine create DIR [--os NAME]    make a machine from a template (default xp)
//   wdo-machine show DIR                  summary; makes the default machine when DIR is new
//   wdo-machine reg export DIR [KEY]      REGEDIT4 text on standard output
//   wdo-machine reg import DIR FILE       REGEDIT4 file into the registry
//   wdo-machine journal DIR               the machine's journal lines
//
// Exit status: 0 done, 1 the machine or a file could not be used, 2 bad arguments.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "winsys/FileSystem.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"
#include "winsys/Registry.h"
#include "winsys/RegularFile.h"
#include "winsys/Text.h"
#include "winsys/WinTypes.h"

namespace fs = std::filesystem;
using namespace winsys;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr const char* kDefaultTemplate = "xp";
// Far more than a whole machine's registry as text.
constexpr std::uintmax_t kMaxRegFileSize = std::uintmax_t{16} << 20;

// Template names joined by "|", as in "a|b|c" for names a, b and c; empty when there are none.
std::string TemplateList() {
    std::string list;
    for (const std::string& name : Machine::TemplateNames()) {
        list += (list.empty() ? "" : "|") + name;
    }
    return list;
}

void PrintUsage(std::ostream& out) {
    out << "usage: wdo-machine create DIR [--os " << TemplateList() << "]\n"
        << "       wdo-machine show DIR\n"
        << "       wdo-machine reg export DIR [KEY]\n"
        << "       wdo-machine reg import DIR FILE\n"
        << "       wdo-machine journal DIR\n";
}

// Thrown for arguments the tool does not understand.
struct UsageError {
    std::string message;
};

// An exact, case-sensitive match against the template names, so CmdCreate refuses a name before
// Machine::Create sees it.
bool IsTemplateName(const std::string& name) {
    for (const std::string& known : Machine::TemplateNames()) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

// ---- show ------------------------------------------------------------------------------

std::string WindowsName(const OsVersion& v) {
    // Maps platform, major and minor to a product name. For example, NT 5.1 with
    // VER_SUITE_PERSONAL set gives "Windows XP Home Edition", and without it "Windows XP
    // Professional". A 95/98/ME record with major 4 and an unlisted minor falls through to the
    // "unsupported" text.
    if (v.platformId == VER_PLATFORM_WIN32_WINDOWS && v.major == 4) {
        switch (v.minor) {
            case 0:
                return "Windows 95";
            case 10:
                return "Windows 98";
            case 90:
                return "Windows ME";
        }
    }
    if (v.platformId == VER_PLATFORM_WIN32_NT) {
        // Any minor version under NT major 4 is named NT 4.0.
        if (v.major == 4) {
            return "Windows NT 4.0";
        }
        if (v.major == 5 && v.minor == 0) {
            return "Windows 2000";
        }
        if (v.major == 5 && v.minor == 1) {
            return (v.suiteMask & VER_SUITE_PERSONAL) != 0 ? "Windows XP Home Edition"
                                                           : "Windows XP Professional";
        }
        if (v.major == 5 && v.minor == 2) {
            return "Windows Server 2003";
        }
    }
    return "unsupported Windows " + std::to_string(v.major) + "." + std::to_string(v.minor);
}

std::string Family(const OsVersion& v) {
    switch (v.platformId) {
        case VER_PLATFORM_WIN32_WINDOWS:
            return "95/98/ME family";
        case VER_PLATFORM_WIN32_NT:
            return "NT family";
        default:
            return "platform " + std::to_string(v.platformId);
    }
}

// Only the low 16 bits are shown: 0x12345 prints as "0x2345".
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFFu);
    return text;
}

// The default value of an App Paths entry, or empty.
std::string AppPath(Registry& reg, const std::string& program) {
    std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + program;
    HKEY handle = 0;
    if (reg.OpenKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &handle) !=
        ERROR_SUCCESS) {
        return {};
    }
    std::string path;
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for the size and the second fills a buffer of that size. The text
    // is cut at the first NUL, dropping the terminator stored with string data.
    if (reg.QueryValueEx(handle, "", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
        std::vector<BYTE> data(size);
        if (reg.QueryValueEx(handle, "", nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
            path.assign(data.begin(), data.begin() + size);
            path = path.substr(0, path.find('\0'));
        }
    }
    // Reached on every path after a successful open; a failed open returns before there is a
    // handle.
    reg.CloseKey(handle);
    return path;
}

// ProductVersion of the file's first translation, or empty.
std::string ProductVersion(const std::string& path) {
    DWORD ignored = 0;
    // Size first, then the block of that size; 0 means no version information was found.
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) {
        return {};
    }
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) {
        return {};
    }
    const void* buffer = nullptr;
    unsigned length = 0;
    // The translation value holds pairs of 16-bit little-endian words. Only the first pair is
    // used, and fewer than 4 bytes means there is none.
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &buffer, &length) ||
        length < 4) {
        return {};
    }
    const auto* pair = static_cast<const unsigned char*>(buffer);
    char sub[64];
    // Builds the string path from that pair: bytes 0x12 0x34 0x56 0x78 give
    // \StringFileInfo\34127856\ProductVersion.
    std::snprintf(sub, sizeof sub, "\\StringFileInfo\\%04X%04X\\ProductVersion",
                  pair[0] | pair[1] << 8, pair[2] | pair[3] << 8);
    if (!VerQueryValueA(block.data(), sub, &buffer, &length) || length == 0) {
        return {};
    }
    return std::string(static_cast<const char*>(buffer));
}

struct Browser {
    const char* name;
    std::vector<const char*> programs;  // App Paths entries, the first with a path counts
};

// Listed in this order by Show. Each browser gets at most one line, from its first program whose
// App Paths entry has a non-empty path.
const Browser kBrowsers[] = {
    {"Internet Explorer", {"IEXPLORE.EXE"}},
    {"Netscape", {"Netscp.exe", "Netscp6.exe", "netscape.exe"}},
    {"Opera", {"Opera.exe"}},
};

// Why a file the tool reads was not read, as the end of a sentence that names the file.
std::string WhyNotRead(FileRefusal refusal, int error) {
    // Called after a failed read, so error must be the errno that read left. Any refusal other
    // than Folder and NotAFile is reported by its strerror text.
    switch (refusal) {
        case FileRefusal::Folder:
            return "is a folder, not read";
        case FileRefusal::NotAFile:
            return "is not a regular file (a FIFO, a device or a socket), not read";
        default:
            return std::string("cannot be read (") + std::strerror(error) + ")";
    }
}

// The journal's text; empty for a machine without one. Only a regular file is read: a FIFO
// would hold the tool until some writer came, a device such as /dev/zero would never end.
// False, with the reason in *why, when it cannot be read.
bool ReadJournalText(const Machine& machine, std::string* text, std::string* why) {
    FileRefusal refusal = FileRefusal::None;
    std::optional<std::string> read =
        ReadRegularFile(machine.StatePath("journal.log").string(), SIZE_MAX, &refusal);
    // A missing journal is not an error: it reads as empty text.
    if (read || refusal == FileRefusal::Missing) {
        *text = std::move(read).value_or("");
        return true;
    }
    *why = WhyNotRead(refusal, errno);
    return false;
}

std::string JournalSummary(const Machine& machine) {
    std::string text;
    std::string why;
    if (!ReadJournalText(machine, &text, &why)) {
        return "journal.log " + why;
    }
    std::istringstream in(text);
    std::size_t lines = 0;
    // Counts getline results, so a last line without a newline still counts and an empty journal
    // gives "0 lines".
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return std::to_string(lines) + " lines";
}

void Show(Machine& machine, std::ostream& out) {
    const MachineIdentity& id = machine.Identity();
    const OsVersion& v = id.version;
    // Machine text is ANSI and is converted to UTF-8 for output. WindowsName, Family and Hex4
    // produce ASCII and go out as they are.
    auto text = [](const std::string& ansi) { return AnsiToUtf8(ansi); };
    out << "Machine:         " << machine.Folder().string() << "\n"
        << "Template:        " << text(id.templateName) << "\n"
        << "Windows:         " << WindowsName(v) << " (" << Family(v) << ")\n"
        << "Version record:  platform " << v.platformId << ", " << v.major << "." << v.minor << "."
        << v.build << ", \"" << text(v.csdVersion) << "\", service pack " << v.servicePackMajor
        << "." << v.servicePackMinor << ", suite " << Hex4(v.suiteMask) << ", product type "
        << static_cast<unsigned>(v.productType) << ", extended record "
        << (v.refusesExtendedRecord ? "refused" : "accepted") << "\n"
        << "User:            " << text(id.userName) << " (HKEY_USERS\\" << text(id.userKey) << ")\n"
        << "Computer name:   " << text(id.computerName) << "\n"
        << "Windows folder:  " << text(id.windowsDir) << "\n"
        << "System folder:   " << text(id.systemDir) << "\n"
        << "Standard user:   " << (id.standardUser ? "yes" : "no") << "\n"
        << "Browsers:";
    // Decides between the indented browser lines and "none" on the Browsers line itself.
    bool any = false;
    for (const Browser& browser : kBrowsers) {
        for (const char* program : browser.programs) {
            std::string path = AppPath(machine.Reg(), program);
            if (path.empty()) {
                continue;
            }
            std::string version = ProductVersion(path);
            out << "\n  " << browser.name << " " << (version.empty() ? "(no version)" : version)
                << "  " << text(path);
            any = true;
            // The first program with a path stands for the browser; its other programs are not
            // looked up.
            break;
        }
    }
    out << (any ? "\n" : "        none\n");
    out << "Journal:         " << JournalSummary(machine) << "\n";
}

// ---- commands --------------------------------------------------------------------------

int CmdCreate(const std::vector<std::string>& args) {
    // Takes DIR alone or DIR --os NAME; the option is recognized only in second position.
    if (args.size() != 1 && args.size() != 3) {
        throw UsageError{"create takes DIR and optionally --os NAME"};
    }
    std::string os = kDefaultTemplate;
    if (args.size() == 3) {
        if (args[1] != "--os") {
            throw UsageError{"unknown option " + args[1]};
        }
        os = args[2];
        if (!IsTemplateName(os)) {
            throw UsageError{"unknown --os " + os};
        }
    }
    auto machine = Machine::Create(args[0], os);
    std::cout << "Made a " << os << " machine in " << machine->Folder().string() << "\n";
    return 0;
}

int CmdShow(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        throw UsageError{"show takes DIR"};
    }
    std::error_code ec;
    std::unique_ptr<Machine> machine;
    // A DIR that does not exist yet gets a machine from the default template, made before it is
    // shown.
    if (!fs::exists(args[0], ec)) {
        machine = Machine::Create(args[0], kDefaultTemplate);
        std::cout << "Made a " << kDefaultTemplate << " machine in " << args[0] << "\n";
    } else {
        machine = Machine::Open(args[0]);
    }
    // Version resources are looked up on the current machine.
    ScopedMachine current(std::move(machine));
    Show(current.Get(), std::cout);
    return 0;
}

int CmdRegExport(const std::vector<std::string>& args) {
    if (args.size() != 1 && args.size() != 2) {
        throw UsageError{"reg export takes DIR and optionally KEY"};
    }
    auto machine = Machine::Open(args[0]);
    std::string key = args.size() == 2 ? args[1] : std::string();
    // The key is given in UTF-8 and converted to the machine's ANSI text. Empty output is reported
    // as a missing key.
    std::string text = ExportRegText(machine->Reg(), Utf8ToAnsi(key));
    if (text.empty()) {
        std::cerr << "wdo-machine: no such key: " << key << "\n";
        return kExitFailure;
    }
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return 0;
}

// Reads a file to import into *text; the reason when it cannot, else empty. Only a regular
// file of at most kMaxRegFileSize is read: a FIFO would hold the tool until some writer came,
// a device such as /dev/zero would never end.
std::string ReadRegFile(const std::string& path, std::string* text) {
    FileRefusal refusal = FileRefusal::None;
    std::optional<std::string> read =
        ReadRegularFile(path, static_cast<std::size_t>(kMaxRegFileSize), &refusal);
    if (read) {
        *text = std::move(*read);
        return {};
    }
    // Folder and TooLarge get messages specific to importing; other refusals use the shared
    // WhyNotRead text.
    switch (refusal) {
        case FileRefusal::Folder:
            return "is a folder, not a REGEDIT4 file";
        case FileRefusal::TooLarge:
            // The shift turns bytes into MiB: 16 << 20 bytes gives 16.
            return "is larger than " + std::to_string(kMaxRegFileSize >> 20) + " MiB, not read";
        default:
            return WhyNotRead(refusal, errno);
    }
}

int CmdRegImport(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        throw UsageError{"reg import takes DIR and FILE"};
    }
    auto machine = Machine::Open(args[0]);
    std::string contents;
    // The file is read before anything is imported, so a file that cannot be read leaves the
    // registry as it was.
    if (std::string error = ReadRegFile(args[1], &contents); !error.empty()) {
        std::cerr << "wdo-machine: " << args[1] << ": " << error << "\n";
        return kExitFailure;
    }
    // The tool acts for the machine's owner: a standard user's restriction on
    // HKEY_LOCAL_MACHINE does not hold it back.
    machine->Reg().SetOwnerMode(true);
    RegFileResult result = ImportRegText(machine->Reg(), contents);
    // Every error is printed with the file name; the exit status then depends on result.ok alone.
    for (const std::string& error : result.errors) {
        std::cerr << args[1] << ": " << AnsiToUtf8(error) << "\n";
    }
    return result.ok ? 0 : kExitFailure;
}

int CmdJournal(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        throw UsageError{"journal takes DIR"};
    }
    auto machine = Machine::Open(args[0]);
    std::string text;
    std::string why;
    // An unreadable journal gives status 1, while a missing one prints nothing and gives 0.
    if (!ReadJournalText(*machine, &text, &why)) {
        std::cerr << "wdo-machine: " << machine->StatePath("journal.log").string() << " " << why
                  << "\n";
        return kExitFailure;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Lines ending in CR LF lose the CR before the ANSI text is converted and printed with a
        // plain newline.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::cout << AnsiToUtf8(line) << "\n";
    }
    return 0;
}

int Run(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        throw UsageError{"no command"};
    }
    const std::string& command = argv[0];
    std::vector<std::string> rest(argv.begin() + 1, argv.end());
    // Help is accepted only as the command itself; it goes to standard output with status 0.
    if (command == "-h" || command == "--help" || command == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    if (command == "create") {
        return CmdCreate(rest);
    }
    if (command == "show") {
        return CmdShow(rest);
    }
    if (command == "journal") {
        return CmdJournal(rest);
    }
    // "reg" with nothing after it falls through to the unknown command error below.
    if (command == "reg" && !rest.empty()) {
        std::vector<std::string> regArgs(rest.begin() + 1, rest.end());
        if (rest[0] == "export") {
            return CmdRegExport(regArgs);
        }
        if (rest[0] == "import") {
            return CmdRegImport(regArgs);
        }
        throw UsageError{"unknown reg command " + rest[0]};
    }
    throw UsageError{"unknown command " + command};
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0], the program's own name, is left out.
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const UsageError& e) {
        std::cerr << "wdo-machine: " << e.message << "\n";
        PrintUsage(std::cerr);
        return kExitUsage;
    } catch (const MachineError& e) {
        std::cerr << "wdo-machine: " << e.what() << "\n";
        return kExitFailure;
    } catch (const std::exception& e) {
        std::cerr << "wdo-machine: " << e.what() << "\n";
        return kExitFailure;
    }
}
