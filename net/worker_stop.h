#pragma once

#include <atomic>
#include <memory>

namespace qingsun {

// Thrown inside a worker thread by the next network request, file write or control operation
// after the worker was told to stop. Only the worker's own frame catches it.
struct WorkerStopped {};

// The stop flag of the worker running on the calling thread; empty on every other thread.
class StopToken {
public:
    StopToken() = default;
    explicit StopToken(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}

    bool stopRequested() const { return flag_ && flag_->load(std::memory_order_acquire); }
    bool valid() const { return static_cast<bool>(flag_); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

// The token of the calling thread (set by the worker pool on worker threads).
StopToken currentStopToken();
void setCurrentStopToken(StopToken token);

// True when the calling thread is a worker that has been told to stop.
bool currentWorkerStopped();

// Throws WorkerStopped when the calling thread is a worker that has been told to stop.
void throwIfWorkerStopped();

}  // namespace qingsun
