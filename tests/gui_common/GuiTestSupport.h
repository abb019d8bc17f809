#pragma once
// Driving the real widgets of a form in a test, as a person would: find a control by its
// object name, type into it, click it, trigger a menu action. A helper that uses a control
// first checks that it exists, is visible and enabled, so a command the user could not
// reach fails the test instead of passing unseen.
//
// Modal dialogs come to the test through ScriptedDialogRunner: each expected dialog gets a
// step that receives the real dialog, shown, and drives its widgets (click OK, type...).

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/DialogRunner.h"

namespace gui_testing {

// The descendant (or the root itself) of type T with this object name; fails the test and
// returns null when there is none.
template <typename T>
T* Find(QObject* root, const QString& name) {
    if (root->objectName() == name) {
        if (auto* self = qobject_cast<T*>(root))
            return self;
    }
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
    return found;
}

// Whether the widget and all its parents up to its window are visible and enabled.
bool IsUsable(const QWidget* widget);

// Triggers the action after checking that it is enabled and visible in a shown menu or
// toolbar position. Returns false (and fails the test) when it cannot be used.
bool TriggerAction(QWidget* window, const QString& actionName);
// Clicks the button after checking that it is visible and enabled.
bool Click(QWidget* root, const QString& buttonName);
// Replaces the text of a line edit as a person would: select all, type.
bool Type(QWidget* root, const QString& fieldName, const QString& text);

// Answers modal dialogs from a script, in order; records every dialog shown.
class ScriptedDialogRunner : public ui::IDialogRunner {
public:
    using Step = std::function<void(QDialog&)>;
    ScriptedDialogRunner();
    ~ScriptedDialogRunner() override;
    ScriptedDialogRunner(const ScriptedDialogRunner&) = delete;
    ScriptedDialogRunner& operator=(const ScriptedDialogRunner&) = delete;

    void Expect(Step step) { steps_.push_back(std::move(step)); }
    int Run(QDialog& dialog) override;
    // Object names of the dialogs shown, in order.
    const std::vector<std::string>& Shown() const { return shown_; }
    // A dialog for which no step was left fails the test and is cancelled.
    bool AllowUnexpected = false;

private:
    std::deque<Step> steps_;
    std::vector<std::string> shown_;
    ui::IDialogRunner* previous_;
};

}  // namespace gui_testing
