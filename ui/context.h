#pragma once

#include "ui/controls.h"
#include "ui/feature_states.h"

namespace qingsun {

struct Config;
struct RequestEnvironment;

// What every handler gets: the windows, the configuration, what the request routines need
// from the program, and each feature's own state. All of it outlives every worker.
struct AppContext {
    Controls& controls;
    const Config& config;
    const RequestEnvironment& network;
    FeatureStates& states;
};

using Handler = void (*)(AppContext&);

}  // namespace qingsun
