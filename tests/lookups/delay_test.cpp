#include "features/lookups/delay.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "ui/memory_controls.h"

namespace qingsun {
namespace {

// Records the waits instead of sleeping through them.
// Records the waits instead of sleeping through them; the wait numbered `stopAt` (from 1) is cut
// short as by the user's stop.
class RecordingControls : public InMemoryControls {
public:
    explicit RecordingControls(int stopAt = 0) : InMemoryControls(OutputPlace{{}, testing::TempDir()}), stopAt_(stopAt) {}
    bool waitWithEvents(int milliseconds) override {
        waits.push_back(milliseconds);
        return static_cast<int>(waits.size()) != stopAt_;
    }

    std::vector<int> waits;

private:
    int stopAt_;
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

TEST(DelayWithEvents, AStoppedWaitSaysSoAndWaitsNoLonger) {
    RecordingControls controls(1);
    EXPECT_FALSE(delayWithEvents(controls, 1000, 3));
    EXPECT_EQ(controls.waits, std::vector<int>{INT_MAX});

    // The real wait of the in-memory controls ends early on the user's stop.
    InMemoryControls real(OutputPlace{{}, testing::TempDir()});
    real.requestStop();
    EXPECT_FALSE(delayWithEvents(real, 1, 3)) << "an hour, cut short";
    real.clearStop();
    EXPECT_TRUE(delayWithEvents(real, 5, 0));
}

}  // namespace
}  // namespace qingsun
