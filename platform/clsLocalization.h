#pragma once
// Captions and numbered messages in the user's language.
//
// The language file is <program folder>/<UserInfo\Language>.wlf (default en-US.wlf), INI
// text read one value at a time; a missing file reads as a file without values, and so does
// one that is no regular file (a FIFO would hold every read) or is larger than
// kMaxLanguageFileSize. Whatever
// the file leaves out or leaves empty keeps the control's design caption, or for a message
// the built-in English text. Every "{%i}" in a text is replaced by argument i.
//
// The object reads the language setting once, when it is made; the module procedures of
// modLocalization make a fresh one for every lookup, so that a change of language acts at
// once. Controls come in through the small interfaces below, which the toolkit layer
// implements; nothing here knows the toolkit.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A window, control or menu item that takes a caption. SetCaption may throw to say that
// the control cannot take one; the service then skips it.
class ILocalizableControl {
public:
    virtual ~ILocalizableControl() = default;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::string Name() const = 0;
    // The member's number in its control array (0 for a control that is in none).
    virtual int Index() const = 0;
};

// A toolbar button whose tool tip the service sets; SetToolTip may throw like SetCaption.
class ILocalizableToolbarButton {
public:
    virtual ~ILocalizableToolbarButton() = default;
    virtual void SetToolTip(const std::string& text) = 0;
};

class clsLocalization {
public:
    // A language file is a few kilobytes of captions and messages.
    static constexpr std::uintmax_t kMaxLanguageFileSize = 256 * 1024;

    // Whether `path` (a path of the machine, or a host path in the programs' text) is a
    // language file that may be read: a regular file (links followed) of at most
    // kMaxLanguageFileSize bytes.
    static bool IsReadableLanguageFile(const std::string& path);

    // Reads UserInfo\Language and builds the language file's path from it.
    clsLocalization();

    // Host path of the language file.
    const std::string& LanguageFile() const { return mstrLanguageFile; }

    // Message `id` from [Messages] of the file, else from the built-in table, with its
    // placeholders replaced; the empty text when neither has it.
    std::string GetMessageText(int id, const std::vector<std::string>& arguments) const;

    // Sets the caption from the key prefix[:]id of the section (placeholders replaced)
    // when the file has a value; otherwise the caption stays.
    void SetControlCaption(ILocalizableControl& control, int id, const std::string& section,
                           const std::string& prefix,
                           const std::vector<std::string>& arguments) const;

    // For every number from the array's lowest to its highest index: the member with that
    // index takes the value of key prefix[:]number, followed by ":" when appendColon.
    void SetControlArrayCaption(const std::vector<ILocalizableControl*>& controls,
                                const std::string& section, const std::string& prefix,
                                bool appendColon) const;

    // Button n (counted from 1) takes the tool tip of key prefix[:]n when there is one.
    void SetToolbarTooltips(const std::vector<ILocalizableToolbarButton*>& buttons,
                            const std::string& section, const std::string& prefix) const;

    // The value of key prefix[:]id of the section, else `defaultValue`.
    std::string GetLocalizedValue(int id, const std::string& section, const std::string& prefix,
                                  const std::string& defaultValue) const;

    // True for the US English file, whose messages are the built-in ones.
    bool IsUSEnglish() const;

private:
    std::string GetDefaultText(int id) const;
    // One value of the language file (at most 254 characters, trailing blanks dropped);
    // empty when missing.
    std::string ReadLanguageValue(const std::string& section, const std::string& key) const;

    std::string mstrLanguageFile;
    bool mblnReadable = false;
};

}  // namespace platform
