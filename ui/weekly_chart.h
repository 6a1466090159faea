#pragma once

#include <array>
#include <optional>
#include <vector>

namespace qingsun {

struct AppContext;

// One calendar week, Monday to Sunday: a rank, or nothing on a day without one.
using WeekRanks = std::array<std::optional<int>, 7>;

// What the weekly chart's tab offers the other tabs, so that none of them touches its boxes:
// the number of weeks chosen there (1 to 4; 0 while no period is chosen), and filling the boxes
// of those weeks and drawing them. The composition root sets both once.
struct WeeklyChartLink {
    int (*chosenWeeks)(AppContext& context) = nullptr;
    void (*fillAndDraw)(AppContext& context, const std::vector<WeekRanks>& weeks) = nullptr;
};

}  // namespace qingsun
