/*
 * Runs each routine on a thread of its own and installs a shared stop flag as that thread's stop
 * token. When a routine returns, throws WorkerStopped or fails, its thread marks the entry
 * finished under the mutex and wakes any waiters. Finished entries are reaped lazily, by start and
 * waitAll, which join their threads with the mutex released. The destructor raises every flag,
 * waits up to ten seconds, and detaches whatever is still running.
 */
#include "app/worker_pool.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "net/worker_stop.h"

namespace qingsun {

WorkerPool::~WorkerPool() {
    stopAll();
    // Workers that outlast the ten seconds are detached below rather than joined, so destruction
    // takes at most about that long.
    waitAll(std::chrono::seconds(10));
    std::unique_lock lock(mutex_);
    for (auto& [handle, worker] : workers_)
        if (worker.thread.joinable()) worker.thread.detach();
}

WorkerHandle WorkerPool::start(WorkerRoutine routine) {
    std::unique_lock lock(mutex_);
    reapFinished(lock);
    // Handles count up from 1, so the 0 returned on failure never names a worker.
    WorkerHandle handle = nextHandle_++;
    auto stopFlag = std::make_shared<std::atomic<bool>>(false);
    // start keeps the mutex until the thread object is stored. A new thread therefore blocks at
    // its own lock below until this entry is complete.
    Worker& worker = workers_[handle];
    worker.stopFlag = stopFlag;
    try {
        // The flag is captured by shared_ptr, so the thread still holds it after the map entry has
        // been erased.
        worker.thread = std::thread([this, handle, stopFlag, routine = std::move(routine)] {
            setCurrentStopToken(StopToken(stopFlag));
            try {
                routine();
            } catch (const WorkerStopped&) {
                // the worker was stopped; its frame ends here
            } catch (const std::exception& error) {
                std::fprintf(stderr, "worker %llu failed: %s\n", static_cast<unsigned long long>(handle), error.what());
            }
            // The entry still exists here, because reapFinished only erases entries that are
            // already marked finished.
            std::lock_guard done(mutex_);
            workers_[handle].finished = true;
            finished_.notify_all();
        });
    } catch (const std::system_error&) {
        // A thread that cannot be created throws std::system_error. The half-made entry is
        // removed, and 0 tells the caller nothing started.
        workers_.erase(handle);
        return 0;
    }
    return handle;
}

bool WorkerPool::stop(WorkerHandle handle) {
    std::lock_guard lock(mutex_);
    auto found = workers_.find(handle);
    // Returns false for an unknown handle, one already reaped, or one that has finished but is not
    // yet reaped.
    if (found == workers_.end() || found->second.finished) return false;
    found->second.stopFlag->store(true, std::memory_order_release);
    return true;
}

void WorkerPool::stopAll() {
    std::lock_guard lock(mutex_);
    for (auto& [handle, worker] : workers_) worker.stopFlag->store(true, std::memory_order_release);
}

bool WorkerPool::waitAll(std::chrono::milliseconds timeout, const std::function<void()>& pump) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    for (;;) {
        reapFinished(lock);
        if (workers_.empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // With a pump, the mutex is released while it runs so workers can finish. Each wait then
        // lasts at most 5 ms, and the loop pumps again.
        if (pump) {
            lock.unlock();
            pump();
            lock.lock();
            finished_.wait_for(lock, std::chrono::milliseconds(5));
        } else {
            // Without a pump, this sleeps until a worker signals that it finished or the deadline
            // passes.
            finished_.wait_until(lock, deadline);
        }
    }
}

// Finished but unreaped entries are not counted.
int WorkerPool::runningCount() const {
    std::lock_guard lock(mutex_);
    int running = 0;
    for (const auto& [handle, worker] : workers_) running += worker.finished ? 0 : 1;
    return running;
}

// Threads are moved out while the lock is held and joined after it is released, so start and stop
// are not held up behind a join. The caller's lock is held again on return.
void WorkerPool::reapFinished(std::unique_lock<std::mutex>& lock) {
    std::vector<std::thread> done;
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->second.finished) {
            done.push_back(std::move(it->second.thread));
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    lock.unlock();
    for (auto& thread : done)
        if (thread.joinable()) thread.join();
    lock.lock();
}

}  // namespace qingsun
