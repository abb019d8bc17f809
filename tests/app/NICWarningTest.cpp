// The adapter-change warning: OK stores the choice, closing otherwise stores nothing.
#include <gtest/gtest.h>

#include <QPointer>

#include "app/frmNICWarning.h"
#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"

namespace {

using gui_testing::Click;

// Runs once with the box ticked and once without, each on a fresh machine. WA_DeleteOnClose may
// delete the form on OK, so a QPointer tracks it and either a deleted or a hidden form passes.
// Deleting the null pointer left after deletion does nothing.
TEST(NICWarningTest, OkStoresWhetherTheBoxIsTickedAndCloses) {
    for (const bool tick : {true, false}) {
        testing_support::TestMachine machine("xp");
        QPointer<app::frmNICWarning> warning = new app::frmNICWarning;
        warning->setAttribute(Qt::WA_DeleteOnClose);
        warning->show();
        EXPECT_FALSE(warning->isModal());
        if (tick)
            Click(warning, "chkOption(0)");
        Click(warning, "cmdButton(0)");
        EXPECT_EQ(testing_support::Setting("Options", "NICWarning"), tick ? "1" : "0");
        EXPECT_TRUE(warning.isNull() || !warning->isVisible());
        delete warning.data();
    }
}

TEST(NICWarningTest, ClosingTheWindowStoresNothing) {
    testing_support::TestMachine machine("98");
    app::frmNICWarning warning;
    warning.show();
    Click(&warning, "chkOption(0)");
    warning.close();
    // The box was ticked, but closing the window instead of pressing OK leaves Options\NICWarning
    // absent, not "0".
    EXPECT_EQ(testing_support::Setting("Options", "NICWarning"), testing_support::kMissing);
}

}  // namespace
