// Language files: every numbered message and caption lookup over any file.

#include <string>
#include <vector>

#include "fuzz/FuzzMachine.h"
#include "platform/clsLocalization.h"
#include "platform/modUtilities.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        fuzzing::UseMachine();
        platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", "xx-XX");
        return true;
    }();
    (void)ready;
    fuzzing::WriteMachineFile((fuzzing::ProgramDir() / "xx-XX.wlf").string(),
                              fuzzing::Text(data, size));

    platform::clsLocalization language;
    const std::vector<std::string> arguments = {"{%1}", "two", "{%0}{%2}"};
    for (int id = 0; id <= 80; ++id) {
        (void)language.GetMessageText(id, arguments);
        (void)language.GetLocalizedValue(id, "Labels", "", "default");
    }
    Control a(0), b(1), c(2);
    Control caption(0);
    language.SetControlArrayCaption({&a, &b, &c}, "Buttons", "", true);
    language.SetControlCaption(caption, 1, "WindowTitles", "", arguments);
    return 0;
}
