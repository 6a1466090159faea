#pragma once

#include <string_view>
#include <vector>

#include "ui/controls.h"
#include "ui/rank_check.h"

namespace qingsun {

// The most recent checks the chart shows; the chart holds at most this many points.
inline constexpr int kChartedChecks = 100;
// The marker of a check that found the item after a page that could not be read.
inline constexpr std::string_view kRankedPagesMissing = "ranked_pages_missing";

// Draws one item's checks on a chart: a point per check at its time, rank 1 at the top, the line
// broken where a check found no rank, and each point marked with its status.
void drawHistoryChart(Controls& controls, ControlRef chart, const std::vector<RankCheck>& checks);

}  // namespace qingsun
