#include "ui/FontPreload.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include "ui/QtMessageBox.h"

namespace {

// Qt's font database loads fontconfig here, so the preload has something to start; whether it
// is waited for or not, its thread is over when the object goes (a thread still running then
// would end the process), and Qt finds its fonts as before.
TEST(FontConfigurationPreloadTest, StartsWhereQtUsesFontconfigAndNeverOutlivesItsObject) {
    const QString family = QFontInfo(QGuiApplication::font()).family();
    const ui::QtStartEnvironment environment;
    {
        ui::FontConfigurationPreload preload(environment);
        EXPECT_TRUE(preload.Started());
        preload.Wait();
        preload.Wait();
    }
    for (int round = 0; round < 20; ++round)
        ui::FontConfigurationPreload unwaited(environment);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), family);
}

}  // namespace
