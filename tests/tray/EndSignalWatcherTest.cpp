// The tray program's end signals reach its event loop as one call, whatever their number,
// and the handlers the program had before come back when the watcher goes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <csignal>
#include <vector>

#include "tray/EndSignalWatcher.h"

namespace {

// The watcher's notifier fires on the next pass of the event loop after the handler wrote.
std::vector<int> Delivered(tray::EndSignalWatcher& watcher) {
    std::vector<int> requests;
    const auto connection = QObject::connect(&watcher, &tray::EndSignalWatcher::EndRequested,
                                             [&](int number) { requests.push_back(number); });
    for (int pass = 0; pass < 10 && requests.empty(); ++pass) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QObject::disconnect(connection);
    return requests;
}

}  // namespace

TEST(EndSignalWatcher, EachEndSignalIsOneRequestOnTheEventLoop) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        tray::EndSignalWatcher watcher;
        ASSERT_TRUE(watcher.IsWatching());
        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_EQ(Delivered(watcher), std::vector<int>{signalNumber});

        // Two signals before the loop runs: one request, for the first.
        ASSERT_EQ(std::raise(signalNumber), 0);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_EQ(Delivered(watcher), std::vector<int>{signalNumber});
    }
}

TEST(EndSignalWatcher, ThePreviousHandlersComeBack) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction saved[3];
    const int numbers[3] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(::sigaction(numbers[i], &ignore, &saved[i]), 0);
    }
    {
        tray::EndSignalWatcher watcher;
        struct sigaction now {};
        ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
        EXPECT_NE(now.sa_handler, SIG_IGN);
    }
    for (int i = 0; i < 3; ++i) {
        struct sigaction now {};
        ASSERT_EQ(::sigaction(numbers[i], &saved[i], &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << numbers[i];
    }
}
