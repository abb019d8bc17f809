/*
 * Builds the Netscape warning form, localizes its captions and shows it through a view. The view
 * is the one given, else the installed one, else a console view that prints the caption and
 * message to standard error and presses OK. The control-array accessors accept index 0 alone and
 * raise a subscript-out-of-range error for any other. Pressing OK saves the check box state under
 * Options\NavigatorWarning and marks the form unloaded.
 */
#include "browsers/frmNetscape.h"

#include <iostream>

#include "platform/RaisedError.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "winsys/Text.h"

namespace browsers {

namespace {

// The number of this form's title within the WindowTitles section.
constexpr int kWindowTitleId = 3;

// Where no toolkit is installed (hidden runs, tools) the warning goes to standard error
// and OK is pressed with the box unticked, so nothing waits for a user who is not there.
class ConsoleNetscapeWarning : public INetscapeWarningView {
public:
    void ShowModal(frmNetscape& form) override {
        std::cerr << winsys::AnsiToUtf8(form.Form().Caption()) << ": "
                  << winsys::AnsiToUtf8(form.lblLabel(0).Caption()) << '\n';
        // Nothing ticks the box first, so this writes "0", as its unticked value.
        form.cmdButton_Click(0);
    }
};

ConsoleNetscapeWarning gConsoleView;
INetscapeWarningView* gInstalledView = nullptr;

// The context names the array and index, for example "frmNetscape:lblLabel(2)".
[[noreturn]] void NoSuchMember(const char* array, int index) {
    throw platform::RaisedError(
        platform::kErrSubscriptOutOfRange, "Subscript out of range",
        std::string("frmNetscape:") + array + "(" + std::to_string(index) + ")");
}

}  // namespace

frmNetscape::frmNetscape()
    : mobjForm("frmNetscape", 0, "Warning..."),
      mobjLabel0("lblLabel", 0,
                 "Your Netscape preference file could not be located.  Please check your "
                 "default user profile."),
      mobjOption0("chkOption", 0, "&Do not show this warning again",
                  "Check this box if you don't want to see this warning again"),
      mobjButton0("cmdButton", 0, "OK") {}

void frmNetscape::Form_Load() {
    LocalizeForm();
}

void frmNetscape::LocalizeForm() {
    using namespace platform::modLocalization;
    SetControlCaption(mobjForm, kWindowTitleId, "WindowTitles", "");
    SetControlArrayCaption({&mobjButton0}, "Buttons", "", false);
    SetControlArrayCaption({&mobjLabel0}, "Labels", "NetWarn", false);
    SetControlArrayCaption({&mobjOption0}, "Checkboxes", "NetWarn", false);
}

void frmNetscape::cmdButton_Click(int index) {
    if (index != 0) {
        return;
    }
    // A failed write is silent: the warning simply comes back at the next occasion.
    (void)platform::modUtilities::SaveRegSetting("Wendaro", "Options", "NavigatorWarning",
                                                 mobjOption0.Value() ? "1" : "0");
    // Only this line sets Unloaded(), so a view can tell OK apart from any other way of closing.
    mblnUnloaded = true;
}

FormControl& frmNetscape::lblLabel(int index) {
    if (index != 0) {
        NoSuchMember("lblLabel", index);
    }
    return mobjLabel0;
}

FormCheckBox& frmNetscape::chkOption(int index) {
    if (index != 0) {
        NoSuchMember("chkOption", index);
    }
    return mobjOption0;
}

FormControl& frmNetscape::cmdButton(int index) {
    if (index != 0) {
        NoSuchMember("cmdButton", index);
    }
    return mobjButton0;
}

INetscapeWarningView* SetNetscapeWarningView(INetscapeWarningView* view) {
    INetscapeWarningView* previous = gInstalledView;
    gInstalledView = view;
    return previous;
}

void ShowNetscapeWarning(INetscapeWarningView* view) {
    if (view == nullptr) {
        // A view given to the call comes first, then the installed one, then the console one.
        view = gInstalledView != nullptr ? gInstalledView : &gConsoleView;
    }
    frmNetscape form;
    // Loading before ShowModal lets the view show the localized captions, not the designed ones.
    form.Form_Load();
    view->ShowModal(form);
}

}  // namespace browsers
