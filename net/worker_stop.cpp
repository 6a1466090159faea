/*
 * Keeps each worker's stop token in a thread_local, so every helper reads the calling thread's own
 * token; a thread that never set one holds a default token, which cannot stop and reports false to
 * both checks.
 */
#include "net/worker_stop.h"

#include <condition_variable>
#include <mutex>

namespace qingsun {

namespace {
thread_local std::stop_token threadToken;
}

std::stop_token currentStopToken() { return threadToken; }

void setCurrentStopToken(std::stop_token token) { threadToken = std::move(token); }

bool onWorkerThread() { return threadToken.stop_possible(); }

bool currentWorkerStopped() { return threadToken.stop_requested(); }

void throwIfWorkerStopped() {
    if (threadToken.stop_requested()) throw WorkerStopped{};
}

void pauseUnlessStopped(std::chrono::milliseconds pause) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate never holds, so the wait ends only at the timeout or on a stop request.
    wake.wait_for(lock, threadToken, pause, [] { return false; });
    throwIfWorkerStopped();
}

}  // namespace qingsun
