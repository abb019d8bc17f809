#include "tray/EndSignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tray {

namespace {

constexpr std::array<int, 3> kEndSignals{SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; -1 while no watcher is in place.
volatile sig_atomic_t gWriteEnd = -1;

extern "C" void OnEndSignal(int signalNumber) {
    const int savedErrno = errno;
    const int fd = gWriteEnd;
    if (fd >= 0) {
        // A full pipe already holds a request: the byte may be dropped.
        const auto byte = static_cast<unsigned char>(signalNumber);
        (void)!::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

EndSignalWatcher::EndSignalWatcher(QObject* parent) : QObject(parent) {
    // Close-on-exec: the programs the tray starts must not hold the pipe.
    if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_ = {-1, -1};
        return;
    }
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignalWatcher::TakeSignals);
    gWriteEnd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        (void)::sigaction(kEndSignals[i], &action, &previous_[i]);
    }
}

EndSignalWatcher::~EndSignalWatcher() {
    if (notifier_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        (void)::sigaction(kEndSignals[i], &previous_[i], nullptr);
    }
    gWriteEnd = -1;
    notifier_->setEnabled(false);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void EndSignalWatcher::TakeSignals() {
    unsigned char first = 0;
    unsigned char byte = 0;
    while (::read(pipe_[0], &byte, 1) == 1) {
        if (first == 0) {
            first = byte;
        }
    }
    if (first != 0) {
        emit EndRequested(first);
    }
}

}  // namespace tray
