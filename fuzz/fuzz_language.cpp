// Language files: the numbered messages and captions any file holds, and captions of controls,
// looked up over it.

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/FuzzMachine.h"
#include "platform/clsLocalization.h"
#include "platform/modUtilities.h"
#include "winsys/Ini.h"

namespace {

class Control : public platform::ILocalizableControl {
public:
    explicit Control(int index) : index_(index) {}
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    std::string Name() const override { return "cmdButton"; }
    int Index() const override { return index_; }

private:
    int index_;
    std::string caption_;
};

// The numbered keys of a section of the file, at most 16, with two the file may lack: the
// lookups that read what the input holds, and the built-in texts behind missing ones.
std::vector<int> IdsOf(const std::filesystem::path& file, const char* section) {
    std::vector<int> ids = {0, 80};
    for (const std::string& key : winsys::ini::Keys(file, section)) {
        int id = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (error == std::errc() && end == key.data() + key.size() && ids.size() < 18) {
            ids.push_back(id);
        }
    }
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzing::InputScope input;
    static bool ready = [] {
        fuzzing::UseMachine();
        platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", "xx-XX");
        return true;
    }();
    (void)ready;
    static const std::filesystem::path file = fuzzing::ProgramDir() / "xx-XX.wlf";
    fuzzing::WriteMachineFile(file.string(), fuzzing::Text(data, size));

    platform::clsLocalization language;
    const std::vector<std::string> arguments = {"{%1}", "two", "{%0}{%2}"};
    for (int id : IdsOf(file, "Messages")) {
        (void)language.GetMessageText(id, arguments);
    }
    for (int id : IdsOf(file, "Labels")) {
        (void)language.GetLocalizedValue(id, "Labels", "", "default");
    }
    Control a(0), b(1), c(2);
    Control caption(0);
    language.SetControlArrayCaption({&a, &b, &c}, "Buttons", "", true);
    language.SetControlCaption(caption, 1, "WindowTitles", "", arguments);
    return 0;
}
