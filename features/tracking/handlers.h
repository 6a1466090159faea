#pragma once

#include "ui/context.h"

namespace qingsun {

// The tracking tab: tracked items, their checks on a worker, one item's history as a chart and
// a workbook, and the weekly chart's boxes filled from the history.
void enterTrackingTab(AppContext& context);
void addTrackedItem(AppContext& context);
void removeTrackedItem(AppContext& context);
void toggleTrackedChecks(AppContext& context);
void showTrackedHistory(AppContext& context);
void exportTrackedHistory(AppContext& context);
void fillWeeklyChartFromHistory(AppContext& context);

}  // namespace qingsun
