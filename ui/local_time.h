#pragma once

#include "ui/controls.h"

namespace qingsun {

// The computer's current local time, to the second.
DateTime localNow();

// Seconds since the epoch (UTC), as the rank history keeps times.
long long epochSecondsNow();

}  // namespace qingsun
