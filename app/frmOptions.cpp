/*
 * Runs the Options dialog. Its state lives in the application's settings, the machine's Run key,
 * the .wdo file association in the classes root, and manifest files next to the program; it is
 * written back only on OK. The constructor builds three frames: the restart-mode radio group, the
 * start-up and shut-down check boxes, and the miscellaneous check boxes with the recent-file
 * limit. It ends in Form_Load, which localizes the captions and then calls LoadOptions.
 * LoadOptions guards each option separately, while SaveOptions writes everything inside one try,
 * so a failure there skips every later write. The helpers in the anonymous namespace wrap registry
 * access and the number parsing for the recent-file field.
 */
#include "app/frmOptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>

#include "app/DialogSupport.h"
#include "app/RegistryText.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/clsEasyRegistry.h"
#include "platform/clsMRUList.h"
#include "platform/modAPI.h"
#include "platform/modLocalization.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"
#include "ui/ProgramFolder.h"
#include "winsys/Process.h"
#include "winsys/WinUser.h"

namespace app {

using ui::InstalledProgramFile;
using ui::InstalledProgramHostPath;

namespace {

// Application name under which every Options, Recent and Updates setting of this dialog is stored.
constexpr const char* kApp = "Wendaro";
constexpr const char* kRunKey =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kClassesRoot = "\\HKEY_CLASSES_ROOT";
constexpr const char* kOpenCommandKey =
    "\\HKEY_CLASSES_ROOT\\wdo_auto_file\\shell\\Open with Wendaro\\command";
// Upper bound that txtMaxRecent_Change enforces, and the value it substitutes for a number out of
// range.
constexpr int kMaxRecentFiles = 20;
// One topic serves both the dialog's context help and the Help button.
constexpr int kHelpTopic = 100;

// Option buttons in screen order (Manual, Reboot, Suspend, Shutdown) against the restart
// modes (Shutdown "2" before Suspend "3").
constexpr int kModeOfButton[] = {0, 1, 3, 2};
// The mapping is its own inverse, so the two tables hold the same values. A stored mode "2"
// selects button 3 (Shutdown), and button 3 stores mode 2 again.
constexpr int kButtonOfMode[] = {0, 1, 3, 2};

std::string Setting(const std::string& section, const std::string& key,
                    const std::string& defaultValue) {
    return platform::modUtilities::GetRegSetting(kApp, section, key, defaultValue);
}

void StoreSetting(const std::string& section, const std::string& key, const std::string& value) {
    platform::modUtilities::SaveRegSetting(kApp, section, key, value);
}

platform::clsEasyRegistry& Quiet(platform::clsEasyRegistry& registry) {
    // Sets error suppression and returns the same object, so the setting can be chained before the
    // first Cd.
    registry.SuppressErrors(true);
    return registry;
}

bool RunValueExists(const std::string& name) {
    std::string ignored;
    // Only whether the value can be read matters; its content is ignored.
    return ReadRegistryString(kRunKey, name, &ignored);
}

void WriteRunValue(const std::string& name, const std::string& program) {
    // A machine without any start entry may lack the key itself.
    (void)WriteRegistryString(kRunKey, name, "\"" + InstalledProgramFile(program) + "\"");
}

void DeleteRunValue(const std::string& name) {
    platform::clsEasyRegistry registry;
    Quiet(registry).Cd(kRunKey);
    registry.DeleteValue(name);
}

bool AssociationPresent() {
    std::string command;
    // The check is case-insensitive, because the command is upper-cased before comparing.
    // "C:\Apps\Wdo.exe %1" becomes "C:\APPS\WDO.EXE %1", which ends in "\WDO.EXE %1" and counts. A
    // command with a quoted path, "...\Wdo.exe" %1, does not count.
    if (!ReadRegistryString(kOpenCommandKey, "", &command))
        return false;
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string ending = "\\WDO.EXE %1";
    return command.size() >= ending.size() &&
           command.compare(command.size() - ending.size(), ending.size(), ending) == 0;
}

void SetDefaultValue(platform::clsEasyRegistry& registry, const std::string& key,
                     const std::string& value) {
    // Changes the registry object's current key as a side effect; later relative MakeKey calls
    // then work inside this key.
    registry.Cd(key);
    registry.ValueOf("", platform::kRegTypeString, value);
}

// Points .wdo at the class wdo_auto_file, then gives the class an icon (program icon 0) and an
// open verb. MakeKey is relative to the current key, so each Cd must come before the MakeKey calls
// that create its children.
void WriteAssociation() {
    const std::string root = kClassesRoot;
    platform::clsEasyRegistry registry;
    Quiet(registry).Cd(root);
    registry.DeleteKey(".wdo");
    registry.MakeKey(".wdo");
    SetDefaultValue(registry, root + "\\.wdo", "wdo_auto_file");
    registry.Cd(root);
    // Fails quietly where a key with subkeys cannot be deleted; the keys are rewritten.
    registry.DeleteKey("wdo_auto_file");
    registry.MakeKey("wdo_auto_file");
    registry.Cd(root + "\\wdo_auto_file");
    registry.MakeKey("shell");
    registry.MakeKey("DefaultIcon");
    SetDefaultValue(registry, root + "\\wdo_auto_file\\DefaultIcon",
                    InstalledProgramFile("Wdo.exe") + ",0");
    registry.Cd(root + "\\wdo_auto_file\\shell");
    registry.MakeKey("Open with Wendaro");
    SetDefaultValue(registry, root + "\\wdo_auto_file\\shell\\Open with Wendaro", "");
    // The SetDefaultValue just above left the current key at "Open with Wendaro", so "command" is
    // created beneath that verb.
    registry.MakeKey("command");
    SetDefaultValue(registry, kOpenCommandKey, InstalledProgramFile("Wdo.exe") + " %1");
}

void RemoveAssociation() {
    platform::clsEasyRegistry registry;
    // With errors suppressed, keys that are already gone are skipped and the loop goes on.
    Quiet(registry).Cd(kClassesRoot);
    // From the bottom up: on the NT family a key with subkeys cannot be deleted.
    for (const char* key :
         {".wdo", "wdo_auto_file\\DefaultIcon", "wdo_auto_file\\shell\\Open with Wendaro\\command",
          "wdo_auto_file\\shell\\Open with Wendaro", "wdo_auto_file\\shell", "wdo_auto_file"})
        registry.DeleteKey(key);
}

// Whether the text reads as a number as a whole (blanks around it allowed). The reader takes
// "nan" for a number; it is none, and no range comparison would exclude it.
bool IsNumeric(const QString& text, double* value) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    // On false the output value is left untouched.
    if (!ok || std::isnan(number))
        return false;
    *value = number;
    return true;
}

// The number at the start of the text ("12abc" gives 12, "1e1x" 10), 0 when there is none:
// after blanks, a sign, decimal digits with at most one point, and an exponent; the form the
// check above reads as a number. Nothing else counts: "0x10" is 0, and neither "inf" nor
// "nan" is a number. A number too large for a double is infinite.
double LeadingNumber(const QString& text) {
    // Returns the first index after a run of ASCII digits that starts at the given position.
    // signAt tests whether that position holds a + or -.
    const auto digitsFrom = [&text](qsizetype at) {
        while (at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'))
            ++at;
        return at;
    };
    const auto signAt = [&text](qsizetype at) {
        return at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'));
    };
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    // Worked example: for "  -.5e3x", start is 2 and mantissa is 3, with no integer digits. The
    // point is followed by a fraction ending at 5, so digits becomes true. The exponent runs to 7,
    // so the text read is "-.5e3", giving -500.
    const qsizetype mantissa = start + (signAt(start) ? 1 : 0);
    qsizetype end = digitsFrom(mantissa);
    bool digits = end > mantissa;
    if (end < text.size() && text[end] == QLatin1Char('.')) {
        const qsizetype fraction = digitsFrom(end + 1);
        digits = digits || fraction > end + 1;
        end = fraction;
    }
    // A bare sign, ".", or text such as "e5" has no mantissa digits and gives 0.
    if (!digits)
        return 0;
    if (end < text.size() && (text[end] == QLatin1Char('e') || text[end] == QLatin1Char('E'))) {
        const qsizetype exponent = end + 1 + (signAt(end + 1) ? 1 : 0);
        const qsizetype exponentEnd = digitsFrom(exponent);
        // An "e" with no digits after it is left out: "1e" reads as 1.
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    // The reader gives an infinity for a number too large, 0 for one too small.
    return QStringView(text).mid(start, end - start).toDouble();
}

// A whole number as decimal digits; one that no 64-bit number holds ("1e400") is an overflow.
std::string PlainNumber(double value) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // The negated test also throws on NaN, because NaN fails both comparisons. The upper bound is
    // exclusive, and 2^63 itself overflows.
    if (!(value > -kLimit && value < kLimit))
        throw platform::RaisedError(6, "Overflow", "frmOptions");
    if (std::nearbyint(value) == value)
        return std::to_string(static_cast<long long>(value));
    // A value with a fraction, such as 12.5, is formatted through MessageArgument instead of as
    // plain digits.
    return platform::modLocalization::MessageArgument(value);
}

}  // namespace

frmOptions::frmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Wendaro Options"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* restart = AddFrame<QVBoxLayout>(this, layout, fraFrame_, 0, "Default Restart Option");
    restartGroup_ = new QButtonGroup(this);
    const char* options[] = {"&Manual - restart your system at a later time.",
                             "&Reboot - reboot your system immediately.",
                             "&Suspend - suspend your system if supported.",
                             "Sh&utdown - shutdown your system immediately."};
    for (int index = 0; index < 4; ++index) {
        auto* option = new QRadioButton(QString::fromLatin1(options[index]), this);
        option->setObjectName(ui::ArrayName(QStringLiteral("optOption"), index));
        // The button ids equal the screen index, and SelectedRestartMode turns them into modes
        // through kModeOfButton.
        restartGroup_->addButton(option, index);
        restart->addWidget(option);
        optOption_.push_back(option);
    }
    // Manual is the fallback when the stored mode cannot be read.
    optOption_[0]->setChecked(true);

    const char* checks[] = {
        "S&tart Wendaro on Startup/Login",    "Start Wendaro on Shutdown/&Logout",
        "&Place Wendaro icon in system tray", "&Automatically reset on apply",
        "Associate .WDO &files with Wendaro", "Use Windows &XP look and feel",
        "Show &disabled network adapters"};
    for (int index = 0; index < 7; ++index) {
        auto* box = new QCheckBox(QString::fromLatin1(checks[index]), this);
        box->setObjectName(ui::ArrayName(QStringLiteral("chkOption"), index));
        connect(box, &QCheckBox::toggled, this, [this, index] { chkOption_Click(index); });
        chkOption_.push_back(box);
    }
    auto* startup = AddFrame<QVBoxLayout>(this, layout, fraFrame_, 1, "Startup/Shutdown");
    startup->addWidget(chkOption_[0]);
    startup->addWidget(chkOption_[1]);
    auto* misc = AddFrame<QVBoxLayout>(this, layout, fraFrame_, 2, "Miscellaneous");
    for (int index = 2; index < 7; ++index)
        misc->addWidget(chkOption_[index]);
    auto* recent = new QHBoxLayout;
    lblLabel_ = ui::NewLabel(QStringLiteral("Maximum &number of recent files to track:"), this);
    lblLabel_->setObjectName(ui::ArrayName(QStringLiteral("lblLabel"), 0));
    txtMaxRecent_ = new QLineEdit(this);
    txtMaxRecent_->setObjectName(QStringLiteral("txtMaxRecent"));
    ui::KeepAnsiText(txtMaxRecent_);
    lblLabel_->setBuddy(txtMaxRecent_);
    recent->addWidget(lblLabel_);
    recent->addWidget(txtMaxRecent_);
    misc->addLayout(recent);
    // Start on Shutdown starts disabled; chkOption_Click enables it only while the tray box is
    // ticked.
    chkOption_[1]->setEnabled(false);
    connect(txtMaxRecent_, &QLineEdit::textChanged, this, [this] { txtMaxRecent_Change(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* captions[] = {"OK", "Cancel", "&Help"};
    for (int index = 0; index < 3; ++index) {
        auto* button = new QPushButton(QString::fromLatin1(captions[index]), this);
        button->setObjectName(ui::ArrayName(QStringLiteral("cmdButton"), index));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] { cmdButton_Click(index); });
        buttons->addWidget(button);
        cmdButton_.push_back(button);
    }
    // Every button has auto-default off and only OK is the default, so Enter presses OK whichever
    // button has the focus.
    cmdButton_[0]->setDefault(true);
    layout->addLayout(buttons);
    ui::SetHelpTopic(this, kHelpTopic);
    // Called last, because LoadOptions fills controls that must already exist.
    Form_Load();
}

void frmOptions::Form_Load() {
    // The dialog counts as cancelled until OK clears this flag.
    mblnCancelled = true;
    LocalizeForm();
    LoadOptions();
}

void frmOptions::LocalizeForm() {
    LocalizeWindowTitle(this, 6);
    LocalizeArray(cmdButton_, "Buttons", "", false);
    LocalizeArray(fraFrame_, "Frames", "Options", false);
    LocalizeArray(std::vector<QLabel*>{lblLabel_}, "Labels", "Options", true);
    LocalizeArray(chkOption_, "Checkboxes", "Options", false);
    LocalizeArray(optOption_, "RadioButtons", "Options", false);
}

void frmOptions::LoadOptions() {
    platform::modLogging::LogMessage("frmOptions - LoadOptions", platform::modLogging::LOG_DEBUG);
    const std::string tag = platform::modAPI::GetCurrentOSTag();
    bool failed = false;
    // One option at a time: a failure keeps that option's default and leaves the others.
    auto read = [&failed](const std::function<void()>& step) {
        try {
            step();
        } catch (const platform::RaisedError& error) {
            platform::modLogging::LogError("frmOptions:LoadOptions", error);
            failed = true;
        } catch (const std::exception& error) {
            platform::modLogging::LogError("frmOptions:LoadOptions", 0, error.what());
            failed = true;
        }
    };

    // The stored text is rounded before the range check. "2.4" gives mode 2 and checks the
    // Shutdown button. "abc", "-1" or "5" raise error 13; it is logged, Manual stays checked, and
    // the summary message appears at the end.
    read([this] {
        const std::string stored = Setting("Options", "Restart", "0");
        double number = 0;
        const double mode = IsNumeric(ui::ToQString(stored), &number) ? std::nearbyint(number) : -1;
        if (mode < 0 || mode > 3)
            throw platform::RaisedError(
                13, "Options\\Restart '" + stored + "' names no restart option", "frmOptions");
        ui::SetChecked(optOption_[kButtonOfMode[static_cast<int>(mode)]], true);
    });
    read([this] { ui::SetChecked(chkOption_[3], Setting("Options", "AutoReset", "0") == "1"); });
    // Both start-up boxes show whether the Run entries exist, not a stored setting.
    read([this] { ui::SetChecked(chkOption_[2], RunValueExists("WdoSysTray")); });
    read([this] { ui::SetChecked(chkOption_[0], RunValueExists("Wendaro")); });
    read([this] { ui::SetChecked(chkOption_[1], Setting("Options", "AutoShutdown", "0") == "1"); });
    read([this] {
        ui::SetChecked(chkOption_[6], Setting("Options", "ShowDisabledNICs", "1") == "1");
    });
    // The number the recent list of both programs reads, so that OK stores what they use.
    read([this] {
        ui::SetText(txtMaxRecent_, QString::number(platform::clsMRUList::StoredMaxFile()));
    });
    read([this] { ui::SetChecked(chkOption_[4], AssociationPresent()); });
    // The XP box is enabled only on the "XP" tag. It is ticked only when the program's manifest is
    // present, which is the same file SetWindowsXPLookAndFeel tests.
    read([this, &tag] {
        const bool xp = tag == "XP";
        chkOption_[5]->setEnabled(xp);
        ui::SetChecked(chkOption_[5],
                       xp && std::filesystem::exists(InstalledProgramHostPath("Wdo.exe.manifest")));
    });
    // A single message, however many options failed.
    if (failed)
        platform::MsgBox(platform::modLocalization::GetMessageText(26), platform::vbExclamation);
}

void frmOptions::chkOption_Click(int index) {
    // Unticking the tray box disables Start on Shutdown but keeps its tick. SaveOptions stores
    // that tick either way.
    if (index == 2)
        chkOption_[1]->setEnabled(chkOption_[2]->isChecked());
}

void frmOptions::txtMaxRecent_Change() {
    const QString text = txtMaxRecent_->text();
    if (text.isEmpty())
        return;
    double number = 0;
    const bool numeric = IsNumeric(text, &number);
    // An empty text is allowed while typing. Otherwise the number must lie from 0 to 20 after
    // rounding: "20.4" passes, while "25" or "-0.4" show the message and are replaced by 20. Text
    // that is no number, such as "abc", shows the message but is kept.
    if (numeric && number >= 0 && std::nearbyint(number) <= kMaxRecentFiles)
        return;
    platform::MsgBox(platform::modLocalization::GetMessageText(30, kMaxRecentFiles),
                     platform::vbInformation, platform::kDefaultCaption);
    if (numeric)
        txtMaxRecent_->setText(QString::number(kMaxRecentFiles));
}

int frmOptions::SelectedRestartMode() const {
    const int button = restartGroup_->checkedId();
    // With no button checked, checkedId is -1 and the mode falls back to 0 (Manual).
    return button >= 0 ? kModeOfButton[button] : 0;
}

void frmOptions::cmdButton_Click(int index) {
    switch (index) {
        case 0:
            mblnCancelled = false;
            SaveOptions();
            accept();
            break;
        case 1:
            mblnCancelled = true;
            reject();
            break;
        case 2:
            // Help leaves the dialog open.
            platform::modUtilities::ShowHelpTopic(0, kHelpTopic);
            break;
        default:
            break;
    }
}

void frmOptions::SaveOptions() {
    platform::modLogging::LogMessage("frmOptions - SaveOptions", platform::modLogging::LOG_DEBUG);
    // The dialog is accepted even when saving fails part-way. Writes made before the failure stay,
    // and every later one is skipped.
    try {
        StoreSetting("Options", "Restart", std::to_string(SelectedRestartMode()));

        if (!chkOption_[2]->isChecked()) {
            DeleteRunValue("WdoSysTray");
        } else {
            WriteRunValue("WdoSysTray", "WdoSysTray.exe");
            // Asks to start the tray program now only when TrayIconActive is "0", which is also
            // its value when the setting is absent.
            if (Setting("Options", "TrayIconActive", "0") == "0" &&
                platform::MsgBox(platform::modLocalization::GetMessageText(27),
                                 platform::vbYesNo) == platform::vbYes) {
                // Programs of this host have no extension; the Windows name comes first.
                std::filesystem::path tray = InstalledProgramHostPath("WdoSysTray.exe");
                std::error_code ignored;
                if (!std::filesystem::is_regular_file(tray, ignored))
                    tray = InstalledProgramHostPath("WdoSysTray");
                if (std::filesystem::is_regular_file(tray, ignored)) {
                    // Minimized with the focus, on this machine; the dialog does not wait.
                    if (winsys::StartProcess("\"" + tray.string() + "\"",
                                             winsys::SW_SHOWMINIMIZED) == 0)
                        platform::modLogging::LogMessage(
                            "frmOptions - " + tray.string() + " could not be started (" +
                                std::to_string(winsys::GetLastError()) + ")",
                            platform::modLogging::LOG_ERROR);
                } else {
                    platform::MsgBox("Could not locate: " + InstalledProgramFile("WdoSysTray.exe"),
                                     platform::vbExclamation);
                    // Removes the Run entry written just above, so that start-up does not point at
                    // a program that cannot be found.
                    DeleteRunValue("WdoSysTray");
                }
            }
        }

        if (!chkOption_[0]->isChecked())
            DeleteRunValue("Wendaro");
        else
            WriteRunValue("Wendaro", "Wdo.exe");

        // Stored even while the box is disabled.
        StoreSetting("Options", "AutoShutdown", chkOption_[1]->isChecked() ? "1" : "0");
        StoreSetting("Options", "AutoReset", chkOption_[3]->isChecked() ? "1" : "0");
        StoreSetting("Options", "ShowDisabledNICs", chkOption_[6]->isChecked() ? "1" : "0");
        // "12abc" stores "12" and an empty field stores "0". "1e400" reads as infinity and raises
        // Overflow, which skips the association and look-and-feel steps and shows the failure
        // message.
        StoreSetting("Recent", "MaxFile", PlainNumber(LeadingNumber(txtMaxRecent_->text())));

        if (chkOption_[4]->isChecked())
            WriteAssociation();
        else
            RemoveAssociation();

        // Applied only where the box is enabled, which LoadOptions allows only on the XP tag.
        if (chkOption_[5]->isEnabled())
            SetWindowsXPLookAndFeel(chkOption_[5]->isChecked());
    } catch (const std::exception& error) {
        platform::modLogging::LogMessage(std::string("frmOptions:SaveOptions - ") + error.what(),
                                         platform::modLogging::LOG_ERROR);
        platform::MsgBox(platform::modLocalization::GetMessageText(28), platform::vbExclamation);
    }
}

// The current state is taken from the main program's manifest, and nothing happens when it already
// matches. For each program, the manifest is moved between its active name and its ".disabled"
// name by copying over the target and then removing the source. A failing copy or remove throws,
// and the exception is logged without the closing message.
void frmOptions::SetWindowsXPLookAndFeel(bool on) {
    try {
        namespace fs = std::filesystem;
        const bool isOn = fs::exists(InstalledProgramHostPath("Wdo.exe.manifest"));
        if (on == isOn)
            return;
        for (const char* program : {"Wdo.exe", "WdoSysTray.exe"}) {
            const fs::path active = InstalledProgramHostPath(std::string(program) + ".manifest");
            const fs::path disabled =
                InstalledProgramHostPath(std::string(program) + ".manifest.disabled");
            const fs::path& from = on ? disabled : active;
            const fs::path& to = on ? active : disabled;
            fs::copy_file(from, to, fs::copy_options::overwrite_existing);
            fs::remove(from);
        }
        platform::MsgBox(platform::modLocalization::GetMessageText(29), platform::vbInformation);
    } catch (const std::exception& error) {
        platform::modLogging::LogError("frmOptions:SetWindowsXPLookAndFeel", 0, error.what());
    }
}

}  // namespace app
