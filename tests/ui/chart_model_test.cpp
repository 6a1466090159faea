/*
 * Tests the model the rank charts are drawn from: its starting JSON dump, how apply clamps each
 * setting to a range, how resizing resets the current curve and point, and how history charts
 * carry gaps, times and markers. The weekly chart's dump leaves those history fields out.
 */
#include "ui/chart_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qingsun {
namespace {

TEST(RankChartModel, StartsAsTheWindowIsCreated) {
    const RankChartModel model;
    // A default model has one curve of one point valued 1, a maximum of 200 and 10 divisions. The
    // dump writes its keys in this fixed order.
    EXPECT_EQ(model.toJson(),
              "{\"title\":\"产品排名曲线图\",\"xAxisTitle\":\"星期\",\"valueUnit\":\"名\",\"tip\":\"${v}\","
              "\"valueMaximum\":200,\"valueDivisions\":10,\"points\":[\"周一\"],"
              "\"curves\":[{\"name\":\"周期图\",\"colour\":255,\"values\":[1]}]}");
    // The tip shows a value as a whole number, so 37.4 becomes 37.
    EXPECT_EQ(model.tipText(37.4), "37");
}

// Each case applies one out-of-range value to a fresh model and reads back the clamped result. For
// example, 101 curves become 100 and -3 points become 1. Current curve 1 lies past the single
// default curve, so it falls back to 0.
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
    // Curve 2, point 6 is the last cell of 3 curves × 7 points. It is reached by setting the
    // current curve and point before PointValue.
    EXPECT_EQ(model.curves[2].values[6], 0);
    model.apply(ChartSetting::PointValue, 12.0);
    EXPECT_EQ(model.curves[2].values[6], 12);
    // Shrinking to 2 curves and 3 points moves the current curve and point back to 0, so the next
    // value lands on the first point of the first curve.
    model.apply(ChartSetting::CurveCount, 2.0);
    model.apply(ChartSetting::PointCount, 3.0);
    EXPECT_EQ(model.currentCurve, 0);
    EXPECT_EQ(model.currentPoint, 0);
    model.apply(ChartSetting::PointValue, 5.0);
    // New points start at 0, and every curve is resized, not only the current one.
    EXPECT_EQ(model.curves[0].values, (std::vector<double>{5, 0, 0}));
    EXPECT_EQ(model.curves[1].values.size(), 3u);
}

// A history chart's gaps are not values: a NaN typed as a value is still 0, only PointGap makes
// a gap, and the dump shows it as null with the times and markers beside.
TEST(RankChartModel, GapsTimesAndMarkersOfAHistory) {
    RankChartModel model;
    const std::string weekly = model.toJson();
    model.apply(ChartSetting::PointCount, 3.0);
    model.apply(ChartSetting::CurrentPoint, 1.0);
    // PointGap marks the current point 1 as a gap. Time and marker go to that same point, while
    // the other points keep 0 and an empty marker.
    model.apply(ChartSetting::PointGap, 1.0);
    model.apply(ChartSetting::PointTime, 1780000000.0);
    model.apply(ChartSetting::PointMarker, std::string("unreachable"));
    model.apply(ChartSetting::ValueAxisReversed, 1.0);
    EXPECT_TRUE(RankChartModel::isGap(model.curves[0].values[1]));
    EXPECT_EQ(model.pointTimes, (std::vector<double>{0, 1780000000, 0}));
    EXPECT_EQ(model.pointMarkers, (std::vector<std::string>{"", "unreachable", ""}));
    const std::string json = model.toJson();
    // The first value keeps its default of 1, the gap dumps as null, and the added third point is
    // 0.
    EXPECT_NE(json.find("\"values\":[1,null,0]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"pointTimes\":[0,1780000000,0]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"valueAxisReversed\":true"), std::string::npos) << json;
    model.apply(ChartSetting::PointCount, 2.0);
    EXPECT_EQ(model.pointTimes.size(), 2u) << "times follow the points";
    // The dump taken before any history setting has no pointTimes key at all.
    EXPECT_EQ(weekly.find("pointTimes"), std::string::npos) << "the weekly chart's dump is unchanged";
}

}  // namespace
}  // namespace qingsun
