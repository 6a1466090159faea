#include "ui/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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
