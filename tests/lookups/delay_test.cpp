#include "features/lookups/delay.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "ui/memory_controls.h"

namespace qingsun {
namespace {

// Records the waits instead of sleeping through them.
class RecordingControls : public InMemoryControls {
public:
    RecordingControls() : InMemoryControls(OutputPlace{{}, testing::TempDir()}) {}
    bool waitWithEvents(int milliseconds) override {
        waits.push_back(milliseconds);
        return true;
    }

    std::vector<int> waits;
};

TEST(DelayWithEvents, WaitsTheAmountInItsUnit) {
    struct Case {
        std::optional<std::int64_t> amount, unit;
        std::vector<int> waits;
    };
    const Case cases[] = {
        {3, 1, {3000}},
        {250, 0, {250}},
        {250, std::nullopt, {250}},
        {2, 2, {120000}},
        {1, 3, {3600000}},
        {4, 25, {100}},  // any other unit is milliseconds per unit
        {0, 1, {}},
        {-5, 1, {}},
        {5, -1, {}},
        {std::nullopt, std::nullopt, {}},
        {std::nullopt, 1, {}},
        {1000, 3, {INT_MAX, 3600000000 - INT_MAX}},  // longer than one wait can take
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount.value_or(-999)) + " x unit " + std::to_string(c.unit.value_or(-999)));
        RecordingControls controls;
        EXPECT_TRUE(delayWithEvents(controls, c.amount, c.unit));
        EXPECT_EQ(controls.waits, c.waits);
    }
}

}  // namespace
}  // namespace qingsun
