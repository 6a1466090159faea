#pragma once

#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace qingsun {

enum class ChartSetting {
    XAxisTitle,
    ValueMaximum,
    ValueDivisions,
    CurveCount,
    CurrentCurve,
    CurveName,
    CurveColour,  // red + 256 * green + 65536 * blue
    PointCount,
    CurrentPoint,
    PointLabel,
    PointValue,
    // Beyond the weekly chart's settings, for a rank history over time:
    ValueAxisReversed,  // non-zero: 0 at the top, as a rank 1 belongs
    PointTime,          // seconds since the epoch; once set, the points stand at their times
    PointGap,           // the current curve has no value at the current point
    PointMarker,        // a word for the current point ("ranked", "not_found", ...), drawn as its marker
};

using ChartValue = std::variant<std::string, double>;

// The state of the line chart, with the ranges the chart enforces. Both front ends keep one
// and draw from it, so the clamping rules live in one place. The fields are plain data; apply()
// is the one way a handler changes them.
class RankChartModel {
public:
    struct Curve {
        std::string name;
        int colour = 255;
        std::vector<double> values;
    };

    RankChartModel();

    void apply(ChartSetting setting, const ChartValue& value);

    std::string title = "产品排名曲线图";
    std::string xAxisTitle = "星期";
    std::string valueUnit = "名";
    // The hover tip; "${v}" stands for the value under the pointer.
    std::string tipTemplate = "${v}";
    int valueMaximum = 200;
    int valueDivisions = 10;
    std::vector<Curve> curves;
    std::vector<std::string> pointLabels;
    bool valueAxisReversed = false;
    std::vector<double> pointTimes;            // empty, or one per point (0 where not set)
    std::vector<std::string> pointMarkers;     // empty, or one per point

    int currentCurve = 0;
    int currentPoint = 0;

    // A JSON rendering of the whole state, for the headless dump.
    std::string toJson() const;
    // Whether the points stand at their times rather than evenly, by their labels.
    bool timed() const { return !pointTimes.empty(); }
    // A value that is a gap (PointGap) rather than a number.
    static bool isGap(double value) { return std::isnan(value); }

    // The hover tip for a value: the template with the value, rounded to a whole number.
    std::string tipText(double value) const;

private:
    void resizePoints(int count);
};

}  // namespace qingsun
