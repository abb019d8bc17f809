/*
 * Holds the built-in message texts as a constant array of number and text pairs kept in ascending
 * order of number, and answers a lookup by binary search over it. Texts may carry placeholders
 * such as "{%0}" for callers to fill in; the lookup returns them untouched. The numbers have gaps,
 * and any number the table does not hold, in a gap or past either end, yields an empty view rather
 * than an error.
 */
#include "platform/MessageTable.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace platform {

namespace {

// One message: its number and its text. The text views a string literal, so a view handed out by
// the lookup stays valid for the whole run of the program.
struct MessageEntry {
    // The key the search orders by: the entries must stay in ascending order of this number, or
    // lower_bound can miss an entry that is there.
    int id;
    std::string_view text;
};

// Sorted by number. 14 holds two blanks after its first full stop; 41 and 48 are the same
// text under two numbers, as callers use both.
constexpr MessageEntry kMessages[] = {
    {3, "Save configuration?"},
    {4, "Error initializing Add-Ins [{%0}]."},
    {5, "Please check your Add-Ins."},
    {6, "Could not get a reference to the Add-In [{%0}]."},
    {7, "An error occurred while attempting to access an Add-In [{%0}]."},
    {8, "No configuration changes have been made."},
    {9, "Apply configuration changes?"},
    {10, "The changes will take effect the next time you reboot."},
    {11, "Configuration updated - no restart required."},
    {12, "The file '{%0}' could not be opened."},
    {13, "It has been removed from the most recently used (MRU) list."},
    {14, "You have selected an invalid configuration file.  Please check the file and try again."},
    {15, "Error opening file '{%0}'."},
    {16, "Print current configuration?"},
    {17, "An error occurred while attempting to print."},
    {18, "Please check your printer and try again."},
    {19, "Error saving configuration."},
    {20, "Please enter a valid IP address (e.g. 192.168.101.5)."},
    {21, "Please enter a valid Mask address (e.g. 255.255.255.0)."},
    {22,
     "Please enter a valid Gateway address list separated by commas (e.g. "
     "192.168.101.5,192.168.101.6)."},
    {23,
     "Please enter a valid DNS Server address list separated by commas (e.g. "
     "192.168.101.5,192.168.101.6)."},
    {24, "Netscape E-mail settings are currently available only for Netscape version 4.8 or less."},
    {25, "Are you sure you want to set the AutoReboot option?"},
    {26, "Error loading options."},
    {27, "Would you like to start the system tray utility now?"},
    {28, "Error saving options."},
    {29, "The look and feel will take effect the next time you start Wendaro."},
    {30, "Please enter a numeric value from 0 to {%0}."},
    {31, "The network changes will take effect the next time you reboot."},
    {32, "Could not locate Navigator preferences file."},
    {33, "Could not apply Navigator preferences for profile '{%0}'."},
    {34, "Only Windows 95, 98, ME, NT, 2000, XP, and 2003 Server are supported at this time."},
    {35, "Error accessing file '{%0}'."},
    {36, "Make sure the file is not set to Read Only or the file is not in use."},
    {38, "Could not capture printer [{%0}]."},
    {39, "Could not disconnect from the current workgroup."},
    {40, "Could not disconnect from the current domain."},
    {41, "Your connection method has not been changed."},
    {42, "A domain controller cannot have its connection method modified."},
    {43, "There was an error attempting to join the domain."},
    {44, "There was an error attempting to join the workgroup."},
    {46, "Access denied (check your User Name and Password)."},
    {47, "Unable to update the password. The value provided as the current password is incorrect."},
    {48, "Your connection method has not been changed."},
    {49, "The specified domain does not exist."},
    {50, "This computer is already joined to a domain."},
    {51, "The specified workgroup does not exist."},
    {52, "Account currently disabled."},
    {53, "Account expired."},
    {54, "User account restriction."},
    {55, "Account logon time restriction violation."},
    {56, "User not allowed to logon to this computer."},
    {57, "Unknown user name or bad password."},
    {58, "No mapping between account names and security IDs was done."},
    {59, "Undefined Error ({%0})."},
    {60, "Current Configuration"},
    {61, "Visit the Wendaro Home Page"},
    {62, "Visit our Home Page"},
    {67, "There was an error attempting to set the computer description."},
    {71, "There was an error attempting to apply the selected profile."},
    {72,
     "These settings were not applied: {%0}. The configuration is still marked as changed, "
     "so that you can apply it again."},
    {73,
     "Wendaro cannot change these settings on this version of Windows; they were left as they "
     "are: {%0}."},
    {80,
     "The Netscape settings of profile '{%0}' have changes that have not been applied.  "
     "Discard them and show profile '{%1}'?"},
    {81,
     "The file '{%0}' cannot be passed to Wendaro: its name holds a double quote (\"), which "
     "a command line cannot carry. Rename the file and try again."},
    {82,
     "The file '{%0}' cannot be passed to Wendaro: its name begins or ends with a blank, which "
     "Wendaro drops from the name of a file it is given. Rename the file and try again."},
    {83, "Please enter a valid WINS Server address (e.g. 192.168.101.5)."},
};

}  // namespace

// lower_bound with a comparator of an entry's number against the wanted one finds the first entry
// whose number is not less than `id`. Example: 37, which the table skips, lands on entry 38; its
// number differs, so the empty view comes back. Asking for 90 runs past the last entry, 83, and
// gets the end iterator.
std::string_view BuiltInMessageText(int id) {
    const auto* found =
        std::lower_bound(std::begin(kMessages), std::end(kMessages), id,
                         [](const MessageEntry& entry, int wanted) { return entry.id < wanted; });
    // Both checks are needed: the end iterator cannot be dereferenced, and lower_bound on its own
    // returns the next larger entry for a number that is missing.
    if (found == std::end(kMessages) || found->id != id) {
        return {};
    }
    // The view points into static storage, so a caller may keep it; one that needs a std::string
    // or a C string makes its own copy.
    return found->text;
}

}  // namespace platform
