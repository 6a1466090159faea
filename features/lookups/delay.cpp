/*
 * Turns an amount and a unit into milliseconds, then waits them out through the controls'
 * event-pumping wait one slice at a time. It gives up at the first slice the wait reports as cut
 * short.
 */
#include "features/lookups/delay.h"

#include <algorithm>
#include <limits>

#include "ui/controls.h"

namespace qingsun {

std::int64_t delayUnitMilliseconds(std::int64_t unit) {
    switch (unit) {
        case 0: return 1;
        case 1: return 1000;
        case 2: return 60'000;
        case 3: return 3'600'000;
        // A negative unit makes the delay return at once; unit 5 means 5 ms per unit.
        default: return unit;
    }
}

bool delayWithEvents(Controls& controls, std::optional<std::int64_t> amount, std::optional<std::int64_t> unit) {
    if (!amount || *amount <= 0) return true;
    const std::int64_t perUnit = delayUnitMilliseconds(unit.value_or(0));
    if (perUnit <= 0) return true;
    // Saturate instead of overflowing; such a wait outlives the program anyway.
    std::int64_t remaining = *amount > std::numeric_limits<std::int64_t>::max() / perUnit
                                 ? std::numeric_limits<std::int64_t>::max()
                                 : *amount * perUnit;
    while (remaining > 0) {
        // Each slice fits in an int, so one slice is at most about 24.8 days.
        const std::int64_t slice = std::min<std::int64_t>(remaining, std::numeric_limits<int>::max());
        if (!controls.waitWithEvents(static_cast<int>(slice))) return false;
        remaining -= slice;
    }
    return true;
}

}  // namespace qingsun
