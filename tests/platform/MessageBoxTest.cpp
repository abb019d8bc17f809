/*
 * Checks MsgBox and DefaultAnswer. DefaultAnswer gives the answer of the button set's default
 * button. MsgBox hands the prompt, buttons and title to the installed message-box service, and
 * with no service it writes to standard error and returns that default answer. ScriptedMessageBox
 * installs itself for its lifetime and restores the service that came before it.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include "tests/common/TestMachine.h"

namespace {

using namespace platform;

struct DefaultCase {
    int buttons;
    int expected;
};

TEST(DefaultAnswer, IsTheDefaultButtonOfTheSet) {
    // Each case adds a button set, an optional icon and an optional default-button flag into one
    // value, as callers pass it.
    const DefaultCase cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbAbortRetryIgnore, vbAbort},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbAbortRetryIgnore + vbDefaultButton3, vbIgnore},
        {vbYesNoCancel, vbYes},
        {vbYesNoCancel + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbYesNo, vbYes},
        {vbYesNo + vbDefaultButton2, vbNo},
        {vbRetryCancel, vbRetry},
        {vbRetryCancel + vbDefaultButton2, vbCancel},
        // Icons do not change the answer.
        {vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
        {vbOKOnly + vbExclamation, vbOK},
        // A default button the set does not have falls back to the first.
        {vbYesNo + vbDefaultButton3, vbYes},
        {vbOKOnly + vbDefaultButton2, vbOK},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultAnswer(c.buttons), c.expected) << "buttons: " << c.buttons;
    }
}

TEST(MsgBox, GoesToTheInstalledServiceWithTheDefaultCaption) {
    testing_support::ScriptedMessageBox boxes;
    boxes.Answer(vbNo);
    EXPECT_EQ(MsgBox("Apply?", vbYesNo + vbQuestion), vbNo);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt, "Apply?");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
}

TEST(MsgBox, WithoutAServiceWritesToStandardErrorAndTakesTheDefault) {
    // Removes the service and keeps the previous one, which is restored before any assertion so a
    // failure cannot leave later tests without it.
    IMessageBox* previous = SetMessageBoxService(nullptr);
    testing::internal::CaptureStderr();
    // Code page 1252 text reaches the terminal as UTF-8.
    int answer = MsgBox("Neustart jetzt? \xE9", vbYesNo + vbDefaultButton2, "Caption");
    std::string written = testing::internal::GetCapturedStderr();
    SetMessageBoxService(previous);
    // vbDefaultButton2 on a yes/no set makes No the answer taken without asking.
    EXPECT_EQ(answer, vbNo);
    EXPECT_NE(written.find("Caption"), std::string::npos) << written;
    EXPECT_NE(written.find("Neustart jetzt? \xC3\xA9"), std::string::npos) << written;
}

TEST(MsgBox, RemovingAServiceRestoresThePreviousOne) {
    testing_support::ScriptedMessageBox outer;
    {
        testing_support::ScriptedMessageBox inner;
        MsgBox("inner");
        EXPECT_EQ(inner.ShownBoxes().size(), 1u);
    }
    MsgBox("outer");
    ASSERT_EQ(outer.ShownBoxes().size(), 1u);
    EXPECT_EQ(outer.ShownBoxes()[0].prompt, "outer");
}

}  // namespace
