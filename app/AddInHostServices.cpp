/*
 * Implements the service table handed to every add-in object. Each function turns null text
 * pointers into empty texts and forwards to the program's logging, message box, profile, registry
 * or dialog helpers. Text answers are copied back into the add-in's buffer. AddInHostServices
 * returns the address of one static table, so the pointer stays valid for as long as the program
 * runs.
 */
#include "app/AddInHostServices.h"

#include <QDialog>
#include <algorithm>
#include <cstring>

#include "app/RegistryText.h"
#include "platform/MessageBox.h"
#include "platform/ProfileValues.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "ui/DialogRunner.h"

namespace app {

namespace {

std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

// Returns the length copied, so an answer of size - 1 tells the add-in the text may be cut. With
// no buffer, the whole length is returned. Example: a 10-character text into size 8 copies 7
// characters and returns 7.
int CopyOut(const std::string& text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return static_cast<int>(text.size());
    const int length = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

void LogMessage(const char* text, int level) {
    platform::modLogging::LogMessage(Text(text), level);
}

// An empty or missing title falls back to the program's default caption.
int MessageBox(const char* prompt, int buttons, const char* title) {
    const std::string caption = Text(title);
    return platform::MsgBox(Text(prompt), buttons,
                            caption.empty() ? platform::kDefaultCaption : caption);
}

int GetProfileValue(const char* file, const char* section, const char* key,
                    const char* defaultValue, char* buffer, int size) {
    // The list of the sections or of a section's keys, each ended by a NUL.
    if (section == nullptr)
        return CopyOut(platform::modUtilities::GetProfileSectionList(Text(file)), buffer, size);
    if (key == nullptr)
        return CopyOut(platform::modUtilities::GetProfileKeyList(Text(file), section), buffer,
                       size);
    return CopyOut(platform::profile::ReadValue(Text(file), section, key, Text(defaultValue)),
                   buffer, size);
}

int WriteProfileValue(const char* file, const char* section, const char* key, const char* value) {
    return platform::profile::WriteValue(Text(file), section, key, value) ? 1 : 0;
}

// -1 sets a missing value apart from an empty one, which copies 0 characters.
int GetRegistryValue(const char* keyPath, const char* name, char* buffer, int size) {
    std::string value;
    if (!ReadRegistryString(Text(keyPath), Text(name), &value))
        return -1;
    return CopyOut(value, buffer, size);
}

int SetRegistryValue(const char* keyPath, const char* name, const char* value) {
    return WriteRegistryString(Text(keyPath), Text(name), Text(value));
}

// A null dialog counts as not accepted.
int RunDialog(void* dialog) {
    if (dialog == nullptr)
        return 0;
    return ui::RunDialog(*static_cast<QDialog*>(dialog)) == QDialog::Accepted ? 1 : 0;
}

const WdoHostServices kServices = {WDO_ADDIN_API_VERSION, LogMessage,        MessageBox,
                                   GetProfileValue,       WriteProfileValue, GetRegistryValue,
                                   SetRegistryValue,      RunDialog};

}  // namespace

const WdoHostServices* AddInHostServices() {
    return &kServices;
}

}  // namespace app
