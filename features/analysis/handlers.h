#pragma once

#include "ui/context.h"

namespace qingsun {

// The weekly rank chart and the spreadsheet export.
void selectChartPeriod(AppContext& context);
void drawRankChart(AppContext& context);
void exportRankingList(AppContext& context);

}  // namespace qingsun
