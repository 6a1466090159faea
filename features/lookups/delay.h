#pragma once

#include <cstdint>
#include <optional>

namespace qingsun {

class Controls;

// Milliseconds in one unit: 0 milliseconds, 1 seconds, 2 minutes, 3 hours; any other unit value
// is itself the number of milliseconds per unit.
std::int64_t delayUnitMilliseconds(std::int64_t unit);

// Waits amount units while the window keeps painting and taking input (the embedded browser
// needs the event loop to load its page). A missing, zero or negative amount returns at once.
// True when the whole time passed; false when the user's stop cut it short (a stopped worker
// throws WorkerStopped instead).
bool delayWithEvents(Controls& controls, std::optional<std::int64_t> amount = std::nullopt,
                     std::optional<std::int64_t> unit = std::nullopt);

}  // namespace qingsun
