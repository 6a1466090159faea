#include "ui/chart_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qingsun {
namespace {

TEST(RankChartModel, StartsAsTheWindowIsCreated) {
    const RankChartModel model;
    EXPECT_EQ(model.toJson(),
              "{\"title\":\"产品排名曲线图\",\"xAxisTitle\":\"星期\",\"valueUnit\":\"名\",\"tip\":\"${v}\","
              "\"valueMaximum\":200,\"valueDivisions\":10,\"points\":[\"周一\"],"
              "\"curves\":[{\"name\":\"周期图\",\"colour\":255,\"values\":[1]}]}");
    EXPECT_EQ(model.tipText(37.4), "37");
}

TEST(RankChartModel, KeepsEverySettingInItsRange) {
    const struct {
        const char* name;
        ChartSetting setting;
        double value;
        int (*read)(const RankChartModel&);
        int expected;
    } cases[] = {
        {"no fewer than one curve", ChartSetting::CurveCount, 0, [](const RankChartModel& m) { return int(m.curves.size()); }, 1},
        {"at most 100 curves", ChartSetting::CurveCount, 101, [](const RankChartModel& m) { return int(m.curves.size()); }, 100},
        {"no fewer than one point", ChartSetting::PointCount, -3, [](const RankChartModel& m) { return int(m.pointLabels.size()); }, 1},
        {"at most 100 points", ChartSetting::PointCount, 1e9, [](const RankChartModel& m) { return int(m.pointLabels.size()); }, 100},
        {"maximum not below 0", ChartSetting::ValueMaximum, -1, [](const RankChartModel& m) { return m.valueMaximum; }, 0},
        {"maximum at most 10,000,000", ChartSetting::ValueMaximum, 2e7, [](const RankChartModel& m) { return m.valueMaximum; }, 10'000'000},
        {"divisions at most 100", ChartSetting::ValueDivisions, 500, [](const RankChartModel& m) { return m.valueDivisions; }, 100},
        {"a curve past the end selects 0", ChartSetting::CurrentCurve, 1, [](const RankChartModel& m) { return m.currentCurve; }, 0},
        {"a negative point selects 0", ChartSetting::CurrentPoint, -1, [](const RankChartModel& m) { return m.currentPoint; }, 0},
    };
    for (const auto& c : cases) {
        RankChartModel model;
        model.apply(c.setting, c.value);
        EXPECT_EQ(c.read(model), c.expected) << c.name;
    }
}

TEST(RankChartModel, ResizingMakesTheFirstCurveAndPointCurrent) {
    RankChartModel model;
    model.apply(ChartSetting::PointCount, 7.0);
    model.apply(ChartSetting::CurveCount, 3.0);
    model.apply(ChartSetting::CurrentCurve, 2.0);
    model.apply(ChartSetting::CurrentPoint, 6.0);
    model.apply(ChartSetting::PointValue, std::nan(""));  // not a number counts as below the range
    EXPECT_EQ(model.curves[2].values[6], 0);
    model.apply(ChartSetting::PointValue, 12.0);
    EXPECT_EQ(model.curves[2].values[6], 12);
    model.apply(ChartSetting::CurveCount, 2.0);
    model.apply(ChartSetting::PointCount, 3.0);
    EXPECT_EQ(model.currentCurve, 0);
    EXPECT_EQ(model.currentPoint, 0);
    model.apply(ChartSetting::PointValue, 5.0);
    EXPECT_EQ(model.curves[0].values, (std::vector<double>{5, 0, 0}));
    EXPECT_EQ(model.curves[1].values.size(), 3u);
}

}  // namespace
}  // namespace qingsun
