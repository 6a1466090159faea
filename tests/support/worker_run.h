#pragma once

#include <functional>

namespace qingsun::testing {

// How a request made on a worker's thread ended.
enum class WorkerEnd {
    Returned,    // the request came back on its own
    Stopped,     // it threw WorkerStopped
    NeverReady,  // the moment to stop never came before the deadline (it was stopped all the same)
};

// Runs `request` on a thread of its own as a worker with a stop token of its own, and stops that
// worker once `readyToStop` holds; without one, the worker is stopped before it begins.
WorkerEnd runStoppedWorker(const std::function<void()>& request, const std::function<bool()>& readyToStop = {});

}  // namespace qingsun::testing
