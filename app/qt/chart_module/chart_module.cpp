// The chart module: loaded by the program when the chart's page is built.
#include <type_traits>

#include "app/qt/chart_module/rank_chart_view.h"

extern "C" Q_DECL_EXPORT qingsun::RankChartDrawing* qingsunCreateRankChartDrawing(
    QWidget* parent, qingsun::RankChartDrawing::TipText tipText) {
    return new qingsun::RankChartView(parent, std::move(tipText));
}

static_assert(std::is_same_v<decltype(&qingsunCreateRankChartDrawing), qingsun::CreateRankChartDrawing>);
