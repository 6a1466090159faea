#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/controls.h"

namespace qingsun {

// Background workers with a cooperative stop: stop() requests the worker's stop, and the
// worker's next network request, file write or control operation throws WorkerStopped, which
// the worker's own frame catches. No thread is ever killed or detached: every worker is joined.
class WorkerPool {
public:
    // How long shutDown() gives a stopped worker to end before that counts as a defect.
    explicit WorkerPool(std::chrono::milliseconds stopGrace = std::chrono::seconds(10)) : stopGrace_(stopGrace) {}
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool() { shutDown(); }

    // 0 when no thread could be started, or once shutDown() has begun.
    WorkerHandle start(std::string name, WorkerRoutine routine);

    // True when the handle names a worker that had not finished; it does no further work.
    bool stop(WorkerHandle handle);
    void stopAll();

    // Waits until every worker has finished, calling `pump` between short waits (a front end
    // passes its event pump so that workers waiting on the user-interface thread can go on).
    // False when the timeout passed first.
    bool waitAll(std::chrono::milliseconds timeout, const std::function<void()>& pump = {});

    // Stops every worker and joins it; from its start no new worker is taken. A worker still running once the grace period is over
    // ignores its stop: that is a defect, so the pool names it on standard error and aborts the
    // program rather than let it run on into state that is being destroyed.
    void shutDown(const std::function<void()>& pump = {});

    // The names of the workers that have not finished.
    std::vector<std::string> runningNames() const;

private:
    struct Worker {
        std::string name;
        std::jthread thread;
        bool finished = false;
    };

    void reapFinished(std::unique_lock<std::mutex>& lock);

    const std::chrono::milliseconds stopGrace_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::map<WorkerHandle, Worker> workers_;
    WorkerHandle nextHandle_ = 1;
    // Set before every worker is stopped, so that none can slip in after the stop and run on
    // unstopped while the pool waits.
    bool closed_ = false;
};

}  // namespace qingsun
