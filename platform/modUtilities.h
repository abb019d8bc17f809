#pragma once
// Shared text, file and version procedures of the platform services.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clsEasyRegistry.h"

namespace platform::modUtilities {

// --- File version information -------------------------------------------------------

// The ProductVersion text of the file's version resource, for its first translation
// (for instance "6.00.2800.1106"); empty when the path is empty, the file has no version
// resource, no translation table or no ProductVersion for that translation.
std::string GetFileProductVersion(const std::string& path);

// --- Settings store ------------------------------------------------------------------
// Text values under \HKEY_LOCAL_MACHINE\Software\<application path>\<section>, where the
// application path is the application name, or parent\application name. Every caller passes
// "Wendaro" and an empty parent. Nothing here shows anything to the user.

// Writes the text, creating the section key (and the application key) when missing.
// False when it could not be written; the setting then stays as it was, and a Warning line
// naming the setting (never its value) goes to the debug log.
bool SaveRegSetting(const std::string& appName, const std::string& section, const std::string& key,
                    const std::string& setting, const std::string& parent = {});

// The text of the value (whatever its registry type, as the registry wrapper shows it), or
// `defaultValue` when the section or the value cannot be read. A stored empty text is
// returned as the empty text.
std::string GetRegSetting(const std::string& appName, const std::string& section,
                          const std::string& key, const std::string& defaultValue,
                          const std::string& parent = {});

// The section's values as the registry wrapper lists them (name, display text, type code),
// or nullopt when the section cannot be opened or holds no values. Values longer than the
// wrapper's 1024-byte listing buffer are listed whole.
std::optional<std::vector<RegValueEntry>> GetAllRegSettings(const std::string& appName,
                                                            const std::string& section,
                                                            const std::string& parent = {});

// With a key name: deletes that value of the section. With an empty key name: deletes the
// section key itself (which fails, silently, while it has subkeys on the NT family).
void DeleteRegSetting(const std::string& appName, const std::string& section,
                      const std::string& key, const std::string& parent = {});

// --- Operating-system-dependent profile values -----------------------------------------
// A profile value such as IsWindowsXP("a", "b") loads as a on the matching system and as b
// elsewhere. Prefixes (any case): iswindows9x(, iswindowsnt(, iswindows2000(, iswindowsxp(,
// iswindowsxphome(, iswindows2003(, isntplatform(.

// The value for the running system; a value without a prefix comes back cut by TrimNull.
// Asks for the operating-system tag (one Debug line) on every call. Raises RaisedError 9
// when the chosen alternative is missing (too few double quotes).
std::string EvaluateOSFunction(const std::string& value);

// EvaluateOSFunction for a value with a prefix; any other value exactly as it is (not cut
// by TrimNull), so that a value read whole keeps every byte.
std::string ResolveOSFunction(const std::string& value);
// The same; a value without a prefix is handed back without a copy.
std::string ResolveOSFunction(std::string&& value);

// Piece 1 (condition true) or piece 3 (false) of the value split at every double quote;
// raises RaisedError 9 when there is no such piece.
std::string GetOSFunctionResult(const std::string& value, bool condition);

// Whether a value that a part evaluates when it loads a profile loads on every system: one
// without a prefix, or with a prefix and both alternatives in quotes. A part saves no other,
// since no profile holding it could be opened on every system; UnresolvableValueText is
// what it says then.
bool ResolvesOnEverySystem(const std::string& value);
std::string UnresolvableValueText(const std::string& section, const std::string& key);

// --- Text and address procedures -------------------------------------------------------

// Errors that FileExists passes on.
constexpr std::int32_t kErrBadFileName = 52;
constexpr std::int32_t kErrDeviceUnavailable = 68;

// The text before its first NUL, trailing blanks removed; leading blanks stay.
std::string TrimNull(const std::string& text);

// Byte image of a multi-string value: one byte per character, a comma becoming 0; nothing
// appended (the caller ends the text with its NULs). The empty text gives two zero bytes.
std::vector<std::uint8_t> StringToByteArray(const std::string& text);

// Four dot-separated parts of one to three digits, each 0-255; the empty text is valid.
bool IsValidIPAddress(const std::string& address);

// Every piece between separators non-empty and a valid address; the empty list is valid.
bool IsValidIPList(const std::string& list, const std::string& separator);

// True when the path (a machine path, wildcards * and ? allowed in its last component)
// matches at least one ordinary file: folders, hidden and system files do not count.
// Raises RaisedError 52 for a name with characters no file name may hold and 68 for a drive
// or share that is not there.
bool FileExists(const std::string& path);

// FileExists for a file of exactly that name: a last component with * or ? is a pattern
// that other files may match, and names no file. Raises as FileExists does.
bool FileNamedExists(const std::string& path);

// False for a path no file can be made under: one with a character that no file name may
// hold (a control character, < > | " or the wildcards * and ?). Windows refuses to create
// such a file; written on the host anyway, it could never be opened again.
bool IsNameForNewFile(const std::string& path);

// The ANSI text at the address up to its NUL; empty when no NUL lies within 512 characters
// (or for a null address).
std::string StringFromPointer(const char* address);

// The UTF-16 text at the address up to its NUL, in code page 1252 (characters it lacks
// become "?"); a null address gives the empty text.
std::string StringFromWidePointer(const char16_t* address);

// The text before the first run of `count` NULs; the whole text when there is none.
std::string TruncateAtNulls(const std::string& text, std::uint16_t count);

// The text without the NULs at its end.
std::string StripTrailingNulls(const std::string& text);

// Blanks in front so that the text is centred in `width` (half the difference, a half going
// to the even neighbour); nothing behind. A text as long as the width or longer is unchanged.
std::string CenterText(const std::string& text, std::int16_t width);

// --- Private-profile files ---------------------------------------------------------------

// The section names of an INI file (a path of the machine), in file order; none for a
// missing file.
std::vector<std::string> GetProfileSectionNames(const std::string& file);
// The key names of one section, in file order; none when the file or section is missing.
std::vector<std::string> GetProfileKeyNames(const std::string& file, const std::string& section);
// The same names as one text, each followed by a NUL.
std::string GetProfileKeyList(const std::string& file, const std::string& section);
// The section names as one text, each followed by a NUL.
std::string GetProfileSectionList(const std::string& file);

}  // namespace platform::modUtilities

// --- Restart, shutdown, closing windows and help (platform-system) ------------------------

#include <chrono>
#include <functional>

#include "winsys/WinUser.h"

namespace platform::modUtilities {

// Carries out a restart mode: "0" nothing, "1" restart, "2" shut down and switch off,
// "3" suspend, "4" log the user off; any other text does nothing. An empty mode receives
// the setting Options\Restart (default "0"). On the NT family the shutdown privilege is
// enabled first and programs that do not answer are ended. Returns the Windows call's
// result: non-zero when Windows accepted the request, 0 when it refused it or nothing was
// called. An unexpected error is logged and shown, and gives 0.
std::int32_t ResetPC(std::string& mode);

// Enables SeShutdownPrivilege in this process's token; a failure shows only as a refused
// request later.
void EnableShutdownPrivilege();

// A top-level window of the class exists.
bool IsWindowClassOpen(const std::string& className);

// How CloseWindowClass waits for windows that do not close at once.
struct WindowCloseWait {
    std::chrono::milliseconds limit{30000};  // after this the procedure gives up
    std::chrono::milliseconds pause{100};    // between two looks
    std::function<void()> doEvents;          // lets the program's own events run
    std::function<void(bool)> busyPointer;   // true: hourglass; false: default pointer
};

// The wait that CloseWindowClass(className) uses; the main window installs its event pump
// and mouse pointer here.
void SetWindowCloseWait(const WindowCloseWait& wait);
WindowCloseWait GetWindowCloseWait();

// Posts WM_CLOSE to the class's windows until none is left. True when none is left; false
// when some window was still open when the wait's limit ran out (a Warning line is logged),
// or on an error: the caller then leaves that program alone and says so.
[[nodiscard]] bool CloseWindowClass(const std::string& className);
[[nodiscard]] bool CloseWindowClass(const std::string& className, const WindowCloseWait& wait);

// A window that can switch into What's This help mode (the forms toolkit's windows).
class IWhatsThisWindow {
public:
    virtual ~IWhatsThisWindow() = default;
    virtual void WhatsThisMode() = 0;
};

// Makes Wdo.hlp in the program folder, in its help window "main", the application's help
// file (which the windows' help keys use).
void SetHelpFile();
void ShowWhatsThis(IWhatsThisWindow& window);
// Opens the help file (the application's when empty) at its contents.
void ShowHelpContents(winsys::HWND owner, const std::string& helpFile = {});
// Opens the help file (the application's when empty) at a numbered topic.
void ShowHelpTopic(winsys::HWND owner, std::int32_t contextId, const std::string& helpFile = {});

}  // namespace platform::modUtilities
