#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "net/request_environment.h"
#include "settings/config.h"
#include "ui/memory_controls.h"

namespace qingsun::testing {

struct ShownMessage {
    std::string title;
    std::string text;
    MessageIcon icon = MessageIcon::None;
    bool operator==(const ShownMessage&) const = default;
};

// The in-memory windows with a configuration, as a handler sees them, recording what a person
// would see: messages (from any thread) and addresses handed to the desktop.
class FeatureContext {
    // Declared first: workers may still report while the controls below are being destroyed.
    mutable std::mutex mutex_;
    std::vector<ShownMessage> messages_;
    std::vector<std::string> opened_;

public:
    explicit FeatureContext(Config config = {}, RequestEnvironment network = {});

    void setText(std::string_view control, std::string_view text);
    // Raises the event as the window would; false when nothing is bound to it.
    bool click(std::string_view button);
    bool chooseMenuItem(std::string_view menu, std::string_view item);
    // Fills a list with rows of cells, replacing what it held.
    void fillList(std::string_view list, const std::vector<std::vector<std::string>>& rows);
    std::vector<std::vector<std::string>> rows(std::string_view list);
    // Waits until every worker has ended (at most a generous minute).
    bool waitForWorkers();

    std::vector<ShownMessage> messages() const;
    std::vector<std::string> opened() const;

    Program<InMemoryControls> program;
    InMemoryControls& controls = program.controls();
    AppContext& context = program.context();
    Config& config = program.config();
};

}  // namespace qingsun::testing
