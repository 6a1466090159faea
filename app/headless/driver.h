#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ui/context.h"
#include "app/events.h"
#include "app/headless/stop_signals.h"
#include "ui/memory_controls.h"

namespace qingsun {

// Performs the command-line actions (--set, --click, --dump ...) in order against the
// in-memory controls, in the current window. Returns the exit status: 0 when every action
// ran, 2 (with a message on `err`) for a malformed action or one that names a window,
// control, item or menu that does not exist.
class HeadlessDriver {
public:
    HeadlessDriver(InMemoryControls& controls, AppContext& context, std::ostream& out, std::ostream& err);

    int run(const std::vector<std::string>& actions);
    // After SIGINT or SIGTERM only the actions that print run (the rows read so far are shown),
    // and the run ends with 128 + the signal's number.
    void setStopSignals(const StopSignals& stops) { signals_ = &stops; }

private:
    struct Failure {
        std::string message;
    };

    void perform(const std::string& action, const std::string& argument);
    const ControlEntry& control(std::string_view name, std::initializer_list<ControlKind> kinds) const;
    void dump(const std::string& argument);
    void raise(std::string_view source, EventKind event, std::string_view menu = {});

    int stoppedBy() const { return signals_ ? signals_->received() : 0; }

    InMemoryControls& controls_;
    AppContext& context_;
    std::ostream& out_;
    std::ostream& err_;
    WindowId current_ = WindowId::Main;
    const StopSignals* signals_ = nullptr;
};

}  // namespace qingsun
