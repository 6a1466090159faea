#pragma once

#include <chrono>
#include <stop_token>

namespace qingsun {

// Thrown inside a worker thread by the next network request, file write or control operation
// after the worker was told to stop. Only the worker's own frame catches it.
struct WorkerStopped {};

// The stop token of the worker running on the calling thread; one that never stops on every
// other thread. The worker pool sets it when a worker starts.
std::stop_token currentStopToken();
void setCurrentStopToken(std::stop_token token);

// True on a worker thread of the worker pool.
bool onWorkerThread();

// True when the calling thread is a worker that has been told to stop.
bool currentWorkerStopped();

// Throws WorkerStopped when the calling thread is a worker that has been told to stop.
void throwIfWorkerStopped();

// Waits on the calling thread without holding up the window; a worker told to stop meanwhile
// ends the wait at once with WorkerStopped.
void pauseUnlessStopped(std::chrono::milliseconds pause);

}  // namespace qingsun
