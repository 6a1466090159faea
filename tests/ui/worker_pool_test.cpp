#include "ui/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "net/worker_stop.h"
#include "tests/support/wait_until.h"

namespace qingsun {
namespace {

TEST(WorkerPoolTest, ShutDownStopsAndJoinsEveryWorker) {
    std::atomic<int> ended{0};
    {
        WorkerPool pool;
        for (int i = 0; i < 3; ++i)
            pool.start("polite", [&] {
                struct Mark {
                    std::atomic<int>& count;
                    ~Mark() { ++count; }
                } mark{ended};
                for (;;) {
                    throwIfWorkerStopped();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        ASSERT_EQ(pool.runningNames().size(), 3u);
    }
    EXPECT_EQ(ended.load(), 3) << "every worker had ended when the pool was gone";
}

// A worker that ignores its stop would run on into freed state; the program names it and ends.
TEST(WorkerPoolDeathTest, AWorkerIgnoringItsStopIsNamedAndEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            WorkerPool pool(std::chrono::milliseconds(50));
            pool.start("stubborn download", [] {
                for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
            pool.shutDown();
        },
        "worker 'stubborn download' ignored its stop");
}

// Shutdown runs the front end's events while it waits; one of them may try to start a worker.
// Started after every worker was stopped, it would run on unstopped until the grace ran out.
TEST(WorkerPoolTest, NoWorkerStartsOnceShutDownHasBegun) {
    WorkerPool pool(std::chrono::seconds(5));
    std::atomic<bool> pumped{false};
    // It ends at its stop once the pump has run, so the pump surely runs.
    pool.start("running", [&] {
        for (;;) {
            if (pumped) throwIfWorkerStopped();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::atomic<bool> lateRan{false};
    std::vector<WorkerHandle> late;
    pool.shutDown([&] {
        pumped = true;
        late.push_back(pool.start("late", [&] {
            lateRan = true;
            for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }));
    });
    ASSERT_FALSE(late.empty()) << "the pump ran while shutDown waited";
    for (WorkerHandle handle : late) EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(lateRan.load());
    EXPECT_TRUE(pool.runningNames().empty());
    EXPECT_EQ(pool.start("after", [] {}), 0u);
}

TEST(WorkerPoolTest, StopReachesOnlyItsWorkerAndAnEndedOneIsNotStoppedAgain) {
    WorkerPool pool;
    std::atomic<bool> otherStopped{false};
    const WorkerHandle first = pool.start("first", [] {
        for (;;) {
            throwIfWorkerStopped();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    pool.start("second", [&] {
        for (int i = 0; i < 50; ++i) {
            if (currentWorkerStopped()) otherStopped = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_TRUE(pool.stop(first));
    EXPECT_TRUE(pool.waitAll(std::chrono::seconds(10)));
    EXPECT_FALSE(otherStopped.load());
    EXPECT_FALSE(pool.stop(first));
    EXPECT_FALSE(onWorkerThread()) << "the test's own thread is no worker";
}

}  // namespace
}  // namespace qingsun
