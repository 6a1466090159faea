/*
 * Turns SIGINT and SIGTERM into a recorded number and a callback without any signal handler. The
 * constructor blocks the signals, opens a signalfd for them and an eventfd, and starts a thread
 * that polls both. The destructor writes to the eventfd to end that thread, joins it, closes both
 * descriptors and unblocks the signals if it blocked them.
 */
#include "app/headless/stop_signals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

namespace qingsun {

namespace {

sigset_t stopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void blockStopSignals() {
    const sigset_t set = stopSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

StopSignals::StopSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    const sigset_t set = stopSet();
    wake_ = ::eventfd(0, EFD_CLOEXEC);
    // Each failing step returns early and leaves the later members at their defaults, so
    // received() stays 0 and the destructor undoes only what was done.
    if (wake_ < 0) return;
    // Without a way to read them the signals keep their default and end the program at once.
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    blocked_ = true;
    signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    if (signals_ < 0) return;
    watcher_ = std::jthread([this] { watch(); });
}

StopSignals::~StopSignals() {
    if (watcher_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
        watcher_.join();
    }
    if (signals_ >= 0) ::close(signals_);
    if (wake_ >= 0) ::close(wake_);
    if (blocked_) {
        const sigset_t set = stopSet();
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

void StopSignals::watch() {
    pollfd waits[2] = {{signals_, POLLIN, 0}, {wake_, POLLIN, 0}};
    for (;;) {
        // Errors from poll such as EINTR are retried. The eventfd is checked before the signalfd,
        // so shutdown wins when both are ready.
        if (::poll(waits, 2, -1) < 0) continue;
        if (waits[1].revents) return;
        signalfd_siginfo info{};
        if (::read(signals_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
        // The first signal counts; a second one while the run winds down changes nothing.
        int none = 0;
        received_.compare_exchange_strong(none, static_cast<int>(info.ssi_signo));
        if (onSignal_) onSignal_();
    }
}

}  // namespace qingsun
