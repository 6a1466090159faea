#include "features/tracking/history_chart.h"

#include <algorithm>
#include <cstddef>

#include "features/tracking/history_tables.h"

namespace qingsun {

void drawHistoryChart(Controls& controls, ControlRef chart, const std::vector<RankCheck>& checks) {
    const std::size_t first = checks.size() > kChartedChecks ? checks.size() - kChartedChecks : 0;
    int highest = 0;
    for (std::size_t i = first; i < checks.size(); ++i)
        if (checks[i].overallRank) highest = std::max(highest, *checks[i].overallRank);
    // The axis ends just below the lowest place reached, so the line fills the chart, in at most
    // six round steps: more labels do not fit the chart's height.
    const int reach = std::max(highest, 10);
    int step = 2;
    for (const int round : {2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000})
        if ((step = round) * 6 >= reach) break;
    const int divisions = std::max(1, (reach + step - 1) / step);
    const int maximum = step * divisions;
    const auto set = [&](ChartSetting setting, const ChartValue& value) { controls.setChartSetting(chart, setting, value); };
    set(ChartSetting::XAxisTitle, std::string("日期"));
    set(ChartSetting::ValueAxisReversed, 1.0);
    set(ChartSetting::ValueMaximum, static_cast<double>(maximum));
    set(ChartSetting::ValueDivisions, static_cast<double>(divisions));
    set(ChartSetting::CurveCount, 1.0);
    set(ChartSetting::CurveName, std::string(checks.empty() ? "排名" : checks.front().query.keyword));
    set(ChartSetting::CurveColour, 255.0);
    const std::size_t points = checks.size() - first;
    set(ChartSetting::PointCount, static_cast<double>(std::max<std::size_t>(points, 1)));
    if (points == 0) {
        // No check yet: one empty point rather than the previous item's curve.
        set(ChartSetting::PointGap, 1.0);
        return;
    }
    for (std::size_t i = 0; i < points; ++i) {
        const RankCheck& check = checks[first + i];
        set(ChartSetting::CurrentPoint, static_cast<double>(i));
        set(ChartSetting::PointLabel, localTimeText(check.checkedAt));
        set(ChartSetting::PointTime, static_cast<double>(check.checkedAt));
        // Found after a page that could not be read: where it stood overall is unknown, so the
        // line breaks there and the point is marked as such.
        const bool partial = check.status == RankStatus::Ranked && !check.overallRank;
        set(ChartSetting::PointMarker, partial ? std::string(kRankedPagesMissing) : std::string(rankStatusName(check.status)));
        if (check.status == RankStatus::Ranked && check.overallRank)
            set(ChartSetting::PointValue, static_cast<double>(*check.overallRank));
        else set(ChartSetting::PointGap, 1.0);
    }
}

}  // namespace qingsun
