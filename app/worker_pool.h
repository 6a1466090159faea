#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/controls.h"

namespace qingsun {

// Background workers with a cooperative stop: stop() raises the worker's flag, and the
// worker's next network request, file write or control operation throws WorkerStopped,
// which the worker's own frame catches. No thread is ever killed.
class WorkerPool {
public:
    WorkerPool() = default;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    WorkerHandle start(WorkerRoutine routine);

    // True when the handle names a worker that had not finished; it does no further work.
    bool stop(WorkerHandle handle);
    void stopAll();

    // Waits until every worker has finished, calling `pump` between short waits (a front end
    // passes its event pump so that workers waiting on the user-interface thread can go on).
    // False when the timeout passed first.
    bool waitAll(std::chrono::milliseconds timeout, const std::function<void()>& pump = {});

    int runningCount() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> stopFlag;
        bool finished = false;
    };

    void reapFinished(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::map<WorkerHandle, Worker> workers_;
    WorkerHandle nextHandle_ = 1;
};

}  // namespace qingsun
