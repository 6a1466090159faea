/*
 * Polls a condition every 2 ms until it holds or the timeout passes, and calls the optional pump
 * between checks.
 */
#include "tests/support/wait_until.h"

#include <thread>

namespace qingsun::testing {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               const std::function<void()>& pump) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is checked first, so one that already holds returns true without pumping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (pump) pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace qingsun::testing
