#include "net/worker_stop.h"

namespace qingsun {

namespace {
thread_local StopToken threadToken;
}

StopToken currentStopToken() { return threadToken; }

void setCurrentStopToken(StopToken token) { threadToken = std::move(token); }

bool currentWorkerStopped() { return threadToken.stopRequested(); }

void throwIfWorkerStopped() {
    if (threadToken.stopRequested()) throw WorkerStopped{};
}

}  // namespace qingsun
