#include "features/analysis/handlers.h"

namespace qingsun {

// Not built yet: each handler is bound in the event table and filled in with its feature.
void selectChartPeriod(AppContext&) {}
void drawRankChart(AppContext&) {}

}  // namespace qingsun
