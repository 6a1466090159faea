/*
 * Builds the in-memory program for feature tests, drives its main window by control name and
 * records what the program reports. The two sinks given to the program append to messages_ and
 * opened_ under mutex_, because workers may report from their own threads. messages() and opened()
 * copy those lists under the same lock.
 */
#include "tests/support/feature_context.h"

#include "app/events.h"
#include "tests/support/controls_contract.h"

namespace qingsun::testing {

namespace {

// A configuration without a history path gets one in a fresh folder, so contexts never share a
// history file. A path that is already set stays as it is.
Config withOwnHistory(Config config) {
    if (config.history.path.empty()) config.history.path = makeTemporaryFolder("history") + "/history.sqlite";
    return config;
}

}  // namespace

// withOwnHistory works on a copy, so configuration.output.dir below is still the caller's value.
FeatureContext::FeatureContext(Config configuration, RequestEnvironment environment)
    : program(withOwnHistory(configuration), std::move(environment), OutputPlace{configuration.output.dir, makeTemporaryFolder("program")},
              InMemoryControls::Sinks{[this](std::string_view title, std::string_view text, MessageIcon icon) {
                                          std::lock_guard lock(mutex_);
                                          messages_.push_back({std::string(title), std::string(text), icon});
                                      },
                                      [this](std::string_view address) {
                                          std::lock_guard lock(mutex_);
                                          opened_.emplace_back(address);
                                      },
                                      false}) {}

void FeatureContext::setText(std::string_view control, std::string_view text) {
    controls.setText(namedControl(WindowId::Main, control), text);
}

bool FeatureContext::click(std::string_view button) {
    // A stop left over from an earlier run is cleared before the click raises its event;
    // chooseMenuItem does not clear it.
    controls.clearStop();
    return dispatchEvent(context, WindowId::Main, button, EventKind::Click);
}

bool FeatureContext::chooseMenuItem(std::string_view menu, std::string_view item) {
    return dispatchEvent(context, WindowId::Main, item, EventKind::MenuChosen, menu);
}

void FeatureContext::fillList(std::string_view list, const std::vector<std::vector<std::string>>& rows) {
    const ControlRef ref = namedControl(WindowId::Main, list);
    controls.listClear(ref);
    // Each inner vector adds one row and fills its cells from column 0. For example,
    // {{"a","b"},{"c"}} gives row 0 with "a" and "b", and row 1 with only "c". An empty rows
    // vector leaves the list cleared.
    for (const auto& cells : rows) {
        const int row = controls.listAddRow(ref, std::nullopt, std::nullopt);
        for (std::size_t column = 0; column < cells.size(); ++column)
            controls.listSetCell(ref, row, static_cast<int>(column), cells[column]);
    }
}

std::vector<std::vector<std::string>> FeatureContext::rows(std::string_view list) {
    return controls.snapshot(namedControl(WindowId::Main, list)).rows;
}

bool FeatureContext::waitForWorkers() { return controls.waitForWorkers(std::chrono::minutes(1)); }

std::vector<ShownMessage> FeatureContext::messages() const {
    // The list is returned as a copy taken under the lock, so a caller can read it while workers
    // keep adding to it.
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::string> FeatureContext::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

}  // namespace qingsun::testing
