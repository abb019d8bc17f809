#pragma once
// The warning that no Netscape preference file was found, as a form without a toolkit.
//
// frmNetscape holds what the dialog shows (its caption, the message, the check box with
// its tool tip, the OK button) and what its events do; a view shows it modally and passes
// the user's actions back. Its one lasting effect is the setting Options\NavigatorWarning:
// OK writes "1" when the box is ticked and "0" when not, and any other way of closing the
// dialog writes nothing, so the warning comes back next time.

#include <string>
#include <utility>

#include "platform/clsLocalization.h"

namespace browsers {

// One element of the form (or the form itself): a name, an index in its control array, a
// caption and a tool tip, as designed until the language file replaces them.
class FormControl : public platform::ILocalizableControl {
public:
    FormControl(std::string name, int index, std::string caption, std::string toolTip = {})
        : mstrName(std::move(name)),
          mintIndex(index),
          mstrCaption(std::move(caption)),
          mstrToolTip(std::move(toolTip)) {}

    std::string Caption() const override { return mstrCaption; }
    void SetCaption(const std::string& caption) override { mstrCaption = caption; }
    std::string Name() const override { return mstrName; }
    int Index() const override { return mintIndex; }
    const std::string& ToolTipText() const { return mstrToolTip; }

private:
    std::string mstrName;
    int mintIndex;
    std::string mstrCaption;
    std::string mstrToolTip;
};

// A check box: a control with a ticked state.
class FormCheckBox : public FormControl {
public:
    using FormControl::FormControl;
    bool Value() const { return mblnValue; }
    void Value(bool checked) { mblnValue = checked; }

private:
    bool mblnValue = false;
};

class frmNetscape {
public:
    frmNetscape();

    // The load event: localizes the captions.
    void Form_Load();
    // The click of button `index`; OK (0) writes the setting and unloads the form.
    void cmdButton_Click(int index);

    FormControl& Form() { return mobjForm; }
    const FormControl& Form() const { return mobjForm; }
    FormControl& lblLabel(int index);
    FormCheckBox& chkOption(int index);
    FormControl& cmdButton(int index);

    // True once OK has closed the form.
    bool Unloaded() const { return mblnUnloaded; }

private:
    void LocalizeForm();

    FormControl mobjForm;
    FormControl mobjLabel0;
    FormCheckBox mobjOption0;
    FormControl mobjButton0;
    bool mblnUnloaded = false;
};

// Shows the form to the user. ShowModal returns when the dialog is closed; meanwhile the
// view keeps chkOption(0)'s value in step with the check box and calls cmdButton_Click(0)
// when the user presses OK. The toolkit layer implements it; tests answer it.
class INetscapeWarningView {
public:
    virtual ~INetscapeWarningView() = default;
    virtual void ShowModal(frmNetscape& form) = 0;
};

// Installs the view that ShowNetscapeWarning uses when it is given none (not owned; null:
// the default one, which writes the message to standard error and presses OK with the box
// as it is, since nobody is there to tick it). Returns the previous one.
INetscapeWarningView* SetNetscapeWarningView(INetscapeWarningView* view);

// Creates and loads the form, shows it through `view` (the installed one when null) and
// returns when it has been closed.
void ShowNetscapeWarning(INetscapeWarningView* view = nullptr);

}  // namespace browsers
