#include "sketchserver/StopSignals.h"

#include <pthread.h>

namespace sketchserver {

StopSignals::StopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

StopSignals::~StopSignals() {
    if (!waiter_.joinable()) return;
    closing_ = true;
    // Wakes the waiter if it still waits; a signal it has taken already
    // leaves this one pending on a thread that is ending.
    pthread_kill(waiter_.native_handle(), SIGTERM);
    waiter_.join();
}

void StopSignals::onSignal(std::function<void()> stop) {
    waiter_ = std::thread([this, stop = std::move(stop)] {
        int number = 0;
        sigwait(&signals_, &number);
        if (!closing_) stop();
    });
}

bool StopSignals::pending() const {
    sigset_t waiting;
    sigpending(&waiting);
    return sigismember(&waiting, SIGTERM) == 1 || sigismember(&waiting, SIGINT) == 1;
}

}  // namespace sketchserver
