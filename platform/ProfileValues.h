#pragma once
// Values of profile files (*.wdo), read whole and written so that they read back byte for
// byte. Every reader and writer of a profile section goes through here: the document's own
// sections, the network and browser parts and the add-ins.
//
// The private-profile reader trims blanks around a value, drops one pair of enclosing
// quotation marks and takes a Ctrl-Z that ends the file for its end-of-file mark, and a file
// line cannot hold a line break. WriteValue therefore stores a value that the reader would
// change in a form that it reads back exactly:
//   - a value with a line break, or one that begins with "{ESCAPED}", as "{ESCAPED}"
//     followed by the value with "\" written "\\", CR "\r" and LF "\n";
//   - then a value with a blank or TAB at either end, a Ctrl-Z at its end, or enclosed in a
//     pair of quotation marks ('"' or "'"), inside one more pair of '"'.
// Every other value is written as it stands, as earlier versions wrote it, and every file
// they wrote reads as before (one exception: a value that begins with "{ESCAPED}", which
// they never wrote of themselves).
//
// A MemoryProfile stands in for a file while it is redirected from that file's name: a
// profile is composed in memory and written in one piece, and what a part or an add-in
// held can be kept without a file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::profile {

// The whole value as the private-profile reader gives it, however long (blanks around it
// and one pair of enclosing quotation marks removed); `defaultValue` when the file, the
// section or the key is missing. For any INI file of the machine.
std::string ReadIniValue(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& defaultValue = {});

// The value as WriteValue was given it; `defaultValue` when the file, the section or the
// key is missing.
std::string ReadValue(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& defaultValue = {});

// Writes the value in its stored form (see above). A null value deletes the key, a null
// key the section. False when the file cannot be written (winsys::GetLastError tells why).
[[nodiscard]] bool WriteValue(const std::string& file, const char* section, const char* key,
                              const char* value);
[[nodiscard]] bool WriteValue(const std::string& file, const std::string& section,
                              const std::string& key, const std::string& value);

// The key names of one section of a profile, listed at the first question and kept: whether
// the section holds a key (any case) tells a key the profile does not hold, which leaves the
// machine's value as it is, from one present and empty.
class SectionKeys {
public:
    SectionKeys(std::string file, std::string section);
    bool Holds(std::string_view key) const;

private:
    std::string file_;
    std::string section_;
    // Each name followed by a NUL: one text, however many keys the section holds.
    mutable std::optional<std::string> names_;
};

// The stored form of a value and the value of a stored form as the reader returns it.
std::string StoredForm(std::string_view value);
std::string ValueOfStored(const std::string& read);

// A profile in memory, empty when made. While a Redirect from a file name lives, ReadValue
// and WriteValue with exactly that name reach this profile and never the file; the latest
// redirect of a name wins. Section and key names compare without regard to case, as in a
// file.
class MemoryProfile {
public:
    MemoryProfile() = default;
    ~MemoryProfile();
    MemoryProfile(const MemoryProfile&) = delete;
    MemoryProfile& operator=(const MemoryProfile&) = delete;

    class Redirect {
    public:
        Redirect(Redirect&& other) noexcept;
        Redirect& operator=(Redirect&&) = delete;
        Redirect(const Redirect&) = delete;
        Redirect& operator=(const Redirect&) = delete;
        ~Redirect();

    private:
        friend class MemoryProfile;
        explicit Redirect(std::size_t id) : id_(id) {}
        std::size_t id_ = 0;  // 0 once moved from
    };
    [[nodiscard]] Redirect RedirectFrom(const std::string& file);

    // The file the private-profile writer makes of the same writes into an empty file:
    // each section as "[name]" followed by its "key=value" lines, every line ended by CR LF.
    std::string Text() const;

    // Used by ReadValue and WriteValue.
    bool Find(const std::string& section, const std::string& key, std::string* stored) const;
    void Write(const char* section, const char* key, const char* stored);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;  // name, stored value
    };
    std::vector<Section> sections_;
};

}  // namespace platform::profile
