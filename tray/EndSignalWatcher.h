#pragma once
// The host's requests to end the program (SIGTERM as a desktop sends it at log-out or `kill`
// does, SIGINT, SIGHUP) turned into a signal of the event loop's thread, so that the program
// ends through its own unload instead of in the middle of whatever it was doing.
//
// The handler only writes one byte to a pipe (nothing else is safe inside it); a socket
// notifier on the pipe's other end emits EndRequested on the thread that made the watcher.
// One watcher at a time; its destructor puts the previous handlers back. A request that
// comes before the event loop runs waits in the pipe and is taken when it does.

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>

namespace tray {

class EndSignalWatcher : public QObject {
    Q_OBJECT

public:
    explicit EndSignalWatcher(QObject* parent = nullptr);
    ~EndSignalWatcher() override;
    EndSignalWatcher(const EndSignalWatcher&) = delete;
    EndSignalWatcher& operator=(const EndSignalWatcher&) = delete;

    // Whether the handlers are in place (a pipe could be made).
    bool IsWatching() const { return notifier_ != nullptr; }

signals:
    // One of the signals came; the number of the first one since the last emission.
    void EndRequested(int signalNumber);

private:
    void TakeSignals();

    std::array<int, 2> pipe_{-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, 3> previous_{};
};

}  // namespace tray
