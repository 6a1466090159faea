#pragma once

#include <utility>

#include "net/request_environment.h"
#include "settings/config.h"
#include "ui/context.h"
#include "ui/feature_states.h"

namespace qingsun {

// Adds the state of every feature that keeps one.
void addFeatureStates(FeatureStates& states);

// The composition root of both front ends. It builds what handlers and workers share (the
// configuration, the request environment, each feature's state) before the controls that run
// the workers, and takes them down in the reverse order: every worker has been stopped and
// joined before anything it uses goes.
template <typename FrontEnd>
class Program {
public:
    template <typename... FrontEndArguments>
    Program(Config config, RequestEnvironment network, FrontEndArguments&&... arguments)
        : config_(std::move(config)),
          network_(std::move(network)),
          controls_(std::forward<FrontEndArguments>(arguments)...),
          context_{controls_, config_, network_, states_} {
        addFeatureStates(states_);
        controls_.setRequestEnvironment(network_);
    }

    ~Program() { controls_.endWorkers(); }

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    FrontEnd& controls() { return controls_; }
    AppContext& context() { return context_; }
    Config& config() { return config_; }
    // Front ends install their wait hook here before the first handler runs.
    RequestEnvironment& network() { return network_; }

private:
    // Declared in the order of building; members are destroyed in the reverse order.
    Config config_;
    RequestEnvironment network_;
    FeatureStates states_;
    FrontEnd controls_;
    AppContext context_;
};

}  // namespace qingsun
