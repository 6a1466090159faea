/*
 * Runs named background threads under numeric handles and keeps them in a map guarded by one
 * mutex. When a worker's routine returns or throws, its thread marks its entry finished and
 * signals the condition variable. reapFinished later removes finished entries and joins their
 * threads with the mutex released. shutDown sets closed_ so that start refuses new work, asks
 * every worker to stop, then waits through waitAll.
 */
#include "ui/worker_pool.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <system_error>

#include "net/worker_stop.h"

namespace qingsun {

WorkerHandle WorkerPool::start(std::string name, WorkerRoutine routine) {
    std::unique_lock lock(mutex_);
    // Reaping on each start keeps finished entries from piling up when nobody calls waitAll.
    reapFinished(lock);
    if (closed_) return 0;
    const WorkerHandle handle = nextHandle_++;
    Worker& worker = workers_[handle];
    worker.name = std::move(name);
    try {
        worker.thread = std::jthread([this, handle, routine = std::move(routine)](std::stop_token stop) {
            setCurrentStopToken(stop);
            try {
                routine();
            } catch (const WorkerStopped&) {
                // the worker was stopped; its frame ends here
            } catch (const std::exception& error) {
                std::fprintf(stderr, "qingsun: worker %llu failed: %s\n", static_cast<unsigned long long>(handle),
                             error.what());
            }
            // The flag is set under the mutex so that waitAll and reapFinished see it together
            // with the notification. The thread itself is joined later, by reapFinished.
            std::lock_guard done(mutex_);
            workers_[handle].finished = true;
            finished_.notify_all();
        });
    } catch (const std::system_error&) {
        // A thread that could not be created leaves no entry, so it never counts as running.
        workers_.erase(handle);
        return 0;
    }
    return handle;
}

bool WorkerPool::stop(WorkerHandle handle) {
    std::lock_guard lock(mutex_);
    auto found = workers_.find(handle);
    if (found == workers_.end() || found->second.finished) return false;
    found->second.thread.request_stop();
    return true;
}

void WorkerPool::stopAll() {
    std::lock_guard lock(mutex_);
    for (auto& [handle, worker] : workers_) worker.thread.request_stop();
}

bool WorkerPool::waitAll(std::chrono::milliseconds timeout, const std::function<void()>& pump) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    for (;;) {
        reapFinished(lock);
        if (workers_.empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (pump) {
            lock.unlock();
            pump();
            lock.lock();
            // The short wait lets pump run about every 5 ms even while no worker finishes.
            finished_.wait_for(lock, std::chrono::milliseconds(5));
        } else {
            finished_.wait_until(lock, deadline);
        }
    }
}

void WorkerPool::shutDown(const std::function<void()>& pump) {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    stopAll();
    if (waitAll(stopGrace_, pump)) return;
    for (const std::string& name : runningNames())
        std::fprintf(stderr, "qingsun: worker '%s' ignored its stop for %lld ms\n", name.c_str(),
                     static_cast<long long>(stopGrace_.count()));
    std::fflush(stderr);
    std::abort();
}

std::vector<std::string> WorkerPool::runningNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [handle, worker] : workers_)
        if (!worker.finished) names.push_back(worker.name);
    return names;
}

void WorkerPool::reapFinished(std::unique_lock<std::mutex>& lock) {
    std::vector<std::jthread> done;
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->second.finished) {
            done.push_back(std::move(it->second.thread));
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    lock.unlock();
    // Joining with the mutex released lets other workers mark themselves finished, and lets
    // callers use the pool, while these joins complete.
    done.clear();  // joins: each has left its routine and only returns
    lock.lock();
}

}  // namespace qingsun
