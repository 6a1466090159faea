#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace qingsun {

// Blocks SIGINT and SIGTERM in the calling thread and every thread it starts later; main()
// calls it before anything starts a thread (libraries start theirs early).
void blockStopSignals();

// SIGINT and SIGTERM end a headless run as Esc ends the window's work: the signals are blocked
// and read from a signalfd by a thread of this object, which records the signal and calls
// `onSignal` (which raises the controls' stop). Nothing runs in a signal handler. Construct it
// before any other thread starts, so that every thread inherits the blocked signals.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> onSignal);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that arrived, or 0.
    int received() const { return received_.load(); }

private:
    void watch();

    std::function<void()> onSignal_;
    std::atomic<int> received_{0};
    int signals_ = -1;  // the signalfd
    int wake_ = -1;     // an eventfd that ends the watch
    bool blocked_ = false;
    std::jthread watcher_;
};

}  // namespace qingsun
