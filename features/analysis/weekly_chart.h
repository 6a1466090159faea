#pragma once

#include <vector>

#include "ui/context.h"
#include "ui/weekly_chart.h"

namespace qingsun {

// The number of weeks chosen in the period box; 0 while nothing is chosen.
int chosenChartWeeks(AppContext& context);

// Writes the ranks into the boxes of the chosen weeks (an empty box for a day without one),
// shows those rows, hides the others, and draws the chart from them.
void fillAndDrawWeeklyChart(AppContext& context, const std::vector<WeekRanks>& weeks);

}  // namespace qingsun
