#pragma once

#include "ui/controls.h"

namespace qingsun {

// The worker of "立即检查" while it runs.
struct TrackingState {
    WorkerHandle checkWorker = 0;
};

}  // namespace qingsun
