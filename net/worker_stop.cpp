#include "net/worker_stop.h"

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

}  // namespace qingsun
