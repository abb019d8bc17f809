/*
 * Builds the machine state the Netscape tests read: registry values imported as REGEDIT4 text,
 * files written under the test machine's Windows paths, a Mozilla registry.dat and salted profile
 * folders. ScriptedWarning stands in for the warning dialog: it records what the form shows, sets
 * the check box, then either clicks OK or leaves the form alone. The registry helpers all go
 * through ImportReg, and each value is escaped by RegText so that paths keep their backslashes.
 * The file helpers first map a Windows path to a host path and fail the test when that path does
 * not resolve.
 */
#include "tests/browsers/NavigatorTestSupport.h"

#include "winsys/FileSystem.h"
#include "winsys/Folders.h"

namespace ns_test {

namespace {

// The current user's Navigator key; the biff and Main subkeys are written below it.
const std::string kNavigatorKey = "HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator";

// A text in REGEDIT4 form: backslashes and quotation marks escaped.
std::string RegText(const std::string& text) {
    // Each backslash or quotation mark gets a backslash in front, so C:\Program Files becomes
    // C:\\Program Files. Every other character passes unchanged, and an empty text stays empty.
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

}  // namespace

void ScriptedWarning::ShowModal(browsers::frmNetscape& form) {
    // The record is taken before the tick is applied, so checkedAtStart holds the box state the
    // form opened with.
    shown_.push_back({form.Form().Caption(), form.lblLabel(0).Caption(),
                      form.chkOption(0).Caption(), form.chkOption(0).ToolTipText(),
                      form.cmdButton(0).Caption(), form.chkOption(0).Value()});
    // The tick is set even when OK is not pressed. With pressOk_ false the form never gets its OK
    // click, which stands for closing the dialog some other way.
    form.chkOption(0).Value(tick_);
    if (pressOk_) {
        form.cmdButton_Click(0);
    }
}

void InstallNetscape(const std::string& version) {
    const std::string program = "C:\\Program Files\\Netscape\\Program\\netscape.exe";
    // The App Paths default value holds the executable's path, escaped so that each backslash is
    // doubled inside the quoted string.
    ImportReg(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
        "Paths\\netscape.exe]\n@=\"" +
        RegText(program) + "\"\n");
    // A two-byte file that begins with MZ gives the path an existing file, to which the next line
    // attaches the version resource.
    WriteMachineFile(program, "MZ");
    // One translation entry, and a ProductVersion string under the block whose name is those same
    // two numbers written in hex, holding for example "4.79".
    winsys::SetFileVersionResource(program, {{0x0409, 0x04E4}},
                                   {{"040904E4\\ProductVersion", version}});
}

std::string PrefsText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        // CR LF follows every line, the last one included. An empty list gives an empty text.
        text += line + "\r\n";
    }
    return text;
}

void WriteMachineFile(const std::string& windowsPath, const std::string& contents) {
    const auto host = winsys::ResolvePath(windowsPath);
    // A path that does not resolve stops the test here and names the Windows path, so nothing is
    // written to an empty host path.
    ASSERT_FALSE(host.empty()) << windowsPath;
    testing_support::WriteFile(host, contents);
}

std::string ReadMachineFile(const std::string& windowsPath) {
    return testing_support::ReadFile(winsys::ResolvePath(windowsPath));
}

void SetMachineUser(const std::string& user, const std::string& dirRoot) {
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator\\Users";
    // One import writes two keys: CurrentUser on the Users key, then a subkey named after the user
    // that holds DirRoot. The user name is escaped in the value but not in the key path.
    ImportReg("[" + key + "]\n\"CurrentUser\"=\"" + RegText(user) + "\"\n\n[" + key + "\\" + user +
              "]\n\"DirRoot\"=\"" + RegText(dirRoot) + "\"\n");
}

void SetBiffCurrentUser(const std::string& user) {
    ImportReg("[" + kNavigatorKey + "\\biff]\n\"CurrentUser\"=\"" + RegText(user) + "\"\n");
}

void AddBiffUser(const std::string& user, const std::string& popstatePath) {
    const std::string userKey = kNavigatorKey + "\\biff\\users\\" + user;
    std::string body = "[" + userKey + "]\n\"defaultServer\"=\"pop.example.com\"\n";
    // With an empty popstatePath only defaultServer is written, and the servers subkey is left out
    // entirely.
    if (!popstatePath.empty()) {
        body += "\n[" + userKey + "\\servers\\pop.example.com]\n\"popstatePath\"=\"" +
                RegText(popstatePath) + "\"\n";
    }
    ImportReg(body);
}

void SetInstallDirectory(const std::string& folder) {
    ImportReg("[" + kNavigatorKey + "\\Main]\n\"Install Directory\"=\"" + RegText(folder) + "\"\n");
}

std::string AppData() {
    return winsys::SpecialFolderPath(winsys::CSIDL_APPDATA);
}

void WriteMozillaRegistry(const std::vector<testing_support::RegDatKey>& profiles,
                          const std::vector<testing_support::RegDatEntry>& profileEntries) {
    testing_support::RegDatWriter writer;
    // The tree is root "/" holding Common, which holds Profiles. profileEntries become the values
    // of Profiles and profiles become its subkeys.
    writer.Root({"/", {}, {{"Common", {}, {{"Profiles", profileEntries, profiles}}}}});
    WriteMachineFile(AppData() + "\\Mozilla\\registry.dat", writer.Bytes());
}

std::string AddSaltedProfile(const std::string& name, const std::string& prefs) {
    // The salted folder name is fixed, so two calls with the same profile name write the same
    // prefs.js.
    const std::string path =
        AppData() + "\\Mozilla\\Profiles\\" + name + "\\a1b2c3d4.slt\\prefs.js";
    WriteMachineFile(path, prefs);
    return path;
}

std::vector<std::string> Items(const platform::Collection* list) {
    std::vector<std::string> items;
    if (list != nullptr) {
        // Items are fetched by index from 1 to Count. A null list gives an empty vector.
        for (long i = 1; i <= list->Count(); ++i) {
            items.push_back(list->Item(i));
        }
    }
    return items;
}

}  // namespace ns_test
