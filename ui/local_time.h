#pragma once

#include "ui/controls.h"

namespace qingsun {

// The computer's current local time, to the second.
DateTime localNow();

}  // namespace qingsun
