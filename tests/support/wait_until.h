#pragma once

#include <chrono>
#include <functional>

namespace qingsun::testing {

// Waits until `condition` holds, calling `pump` between checks (a front end passes its event
// pump); false when the deadline passed first, so a test fails instead of hanging.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20),
               const std::function<void()>& pump = {});

}  // namespace qingsun::testing
