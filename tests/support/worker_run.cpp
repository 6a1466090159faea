/*
 * Runs a request on its own thread with its own stop token, then stops it once readyToStop holds
 * or the wait times out.
 */
#include "tests/support/worker_run.h"

#include <future>
#include <stop_token>

#include "net/worker_stop.h"
#include "tests/support/wait_until.h"

namespace qingsun::testing {

WorkerEnd runStoppedWorker(const std::function<void()>& request, const std::function<bool()>& readyToStop) {
    std::stop_source stop;
    // With no readyToStop, the stop is requested before the thread even starts.
    if (!readyToStop) stop.request_stop();
    // Capturing by reference holds because outcome.get() waits for the thread before the function
    // returns.
    auto outcome = std::async(std::launch::async, [&] {
        setCurrentStopToken(stop.get_token());
        try {
            request();
            return WorkerEnd::Returned;
        } catch (const WorkerStopped&) {
            return WorkerEnd::Stopped;
        }
    });
    const bool ready = !readyToStop || waitUntil(readyToStop);
    stop.request_stop();
    const WorkerEnd end = outcome.get();
    // The worker was stopped either way; a wait that timed out reports NeverReady instead of how
    // the request ended.
    return ready ? end : WorkerEnd::NeverReady;
}

}  // namespace qingsun::testing
