/*
 * A line-chart model filled one setting at a time: apply takes a setting and a loosely typed
 * value, and CurrentCurve and CurrentPoint choose the curve and point that later name, colour,
 * label, value, time, gap and marker settings write to. Counts are clamped and indices fall back
 * to 0, and each count change resets its index to 0, which keeps currentCurve and currentPoint
 * inside curves and pointLabels. tipText fills a tooltip template with a rounded value, and toJson
 * writes the whole model as one JSON object.
 */
#include "ui/chart_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/json_text.h"

namespace qingsun {

namespace {

// Upper bound for stored point values.
constexpr double kValueCeiling = 10'000'000;

int asInt(const ChartValue& value) {
    // Clamps to ±2e9 before rounding so the result fits in an int; a text value gives 0.
    if (auto number = std::get_if<double>(&value)) return static_cast<int>(std::llround(std::clamp(*number, -2e9, 2e9)));
    return 0;
}

// A value that is not a number counts as below the range, so it becomes 0 like a negative one.
double asValue(const ChartValue& value) {
    const double* number = std::get_if<double>(&value);
    // !(x > 0) also turns zero and NaN into 0.
    if (!number || !(*number > 0)) return 0;
    return std::min(*number, kValueCeiling);
}

std::string asText(const ChartValue& value) {
    if (auto text = std::get_if<std::string>(&value)) return *text;
    return {};
}

}  // namespace

RankChartModel::RankChartModel() {
    // Starts with one curve (colour 255, value 1) and one label, so the indices 0 are valid before
    // any setting.
    curves.push_back({"周期图", 255, {1}});
    pointLabels.push_back("周一");
}

// Times and markers are resized only once in use, so a chart that never sets them keeps them empty
// and toJson leaves them out; new curve values start at 0.
void RankChartModel::resizePoints(int count) {
    pointLabels.resize(count);
    if (!pointTimes.empty()) pointTimes.resize(count, 0);
    if (!pointMarkers.empty()) pointMarkers.resize(count);
    for (auto& curve : curves) curve.values.resize(count, 0);
}

void RankChartModel::apply(ChartSetting setting, const ChartValue& value) {
    switch (setting) {
    case ChartSetting::XAxisTitle: xAxisTitle = asText(value); break;
    case ChartSetting::ValueMaximum: valueMaximum = std::clamp(asInt(value), 0, 10'000'000); break;
    case ChartSetting::ValueDivisions: valueDivisions = std::clamp(asInt(value), 1, 100); break;
    case ChartSetting::CurveCount:
        // Every curve, new ones included, gets one value per point; currentCurve goes back to 0 as
        // the old index may now be past the end.
        curves.resize(std::clamp(asInt(value), 1, 100));
        for (auto& curve : curves) curve.values.resize(pointLabels.size(), 0);
        currentCurve = 0;
        break;
    case ChartSetting::CurrentCurve: {
        int index = asInt(value);
        // An index out of range selects curve 0 instead of being refused: with 3 curves, 5 selects
        // curve 0.
        currentCurve = index >= 0 && index < static_cast<int>(curves.size()) ? index : 0;
        break;
    }
    case ChartSetting::CurveName: curves[currentCurve].name = asText(value); break;
    case ChartSetting::CurveColour: curves[currentCurve].colour = asInt(value); break;
    case ChartSetting::PointCount:
        resizePoints(std::clamp(asInt(value), 1, 100));
        currentPoint = 0;
        break;
    case ChartSetting::CurrentPoint: {
        int index = asInt(value);
        currentPoint = index >= 0 && index < static_cast<int>(pointLabels.size()) ? index : 0;
        break;
    }
    case ChartSetting::PointLabel: pointLabels[currentPoint] = asText(value); break;
    case ChartSetting::PointValue:
        // Stored through asValue: -3 becomes 0 and 2e7 becomes 10,000,000.
        curves[currentCurve].values[currentPoint] = asValue(value);
        break;
    case ChartSetting::ValueAxisReversed: valueAxisReversed = asInt(value) != 0; break;
    case ChartSetting::PointTime:
        // Created at first use and sized to the point count, so it lines up with the labels.
        pointTimes.resize(pointLabels.size(), 0);
        // Unlike the other numeric settings, a time is neither clamped nor rounded here; toJson
        // rounds it.
        pointTimes[currentPoint] = std::get_if<double>(&value) ? std::get<double>(value) : 0;
        break;
    // NaN marks a gap, which toJson writes as null.
    case ChartSetting::PointGap: curves[currentCurve].values[currentPoint] = std::nan(""); break;
    case ChartSetting::PointMarker:
        pointMarkers.resize(pointLabels.size());
        pointMarkers[currentPoint] = asText(value);
        break;
    }
}

std::string RankChartModel::tipText(double value) const {
    std::string text = tipTemplate;
    const std::string number = std::to_string(std::llround(value));
    // The search resumes after the inserted number, so each "${v}" is replaced once: "up
    // ${v}/${v}" with 12.6 gives "up 13/13".
    for (std::size_t at = text.find("${v}"); at != std::string::npos; at = text.find("${v}", at + number.size()))
        text.replace(at, 4, number);
    return text;
}

std::string RankChartModel::toJson() const {
    std::string out = "{\"title\":" + jsonString(title) + ",\"xAxisTitle\":" + jsonString(xAxisTitle) +
                      ",\"valueUnit\":" + jsonString(valueUnit) + ",\"tip\":" + jsonString(tipTemplate) +
                      ",\"valueMaximum\":" + std::to_string(valueMaximum) +
                      ",\"valueDivisions\":" + std::to_string(valueDivisions) + ",\"points\":[";
    for (size_t i = 0; i < pointLabels.size(); ++i) out += (i ? "," : "") + jsonString(pointLabels[i]);
    out += "],\"curves\":[";
    for (size_t c = 0; c < curves.size(); ++c) {
        out += std::string(c ? "," : "") + "{\"name\":" + jsonString(curves[c].name) +
               ",\"colour\":" + std::to_string(curves[c].colour) + ",\"values\":[";
        for (size_t i = 0; i < curves[c].values.size(); ++i) {
            // JSON has no NaN, so a gap keeps "null"; other values are written with 13 significant
            // digits.
            char number[32] = "null";
            if (!isGap(curves[c].values[i])) std::snprintf(number, sizeof number, "%.13g", curves[c].values[i]);
            out += (i ? "," : "") + std::string(number);
        }
        out += "]}";
    }
    out += "]";
    // Only a chart that uses them shows the time settings, so the weekly chart's dump stays as it was.
    if (valueAxisReversed) out += ",\"valueAxisReversed\":true";
    if (!pointTimes.empty()) {
        out += ",\"pointTimes\":[";
        // Times are written rounded to whole numbers.
        for (size_t i = 0; i < pointTimes.size(); ++i) out += (i ? "," : "") + std::to_string(std::llround(pointTimes[i]));
        out += "]";
    }
    if (!pointMarkers.empty()) {
        out += ",\"pointMarkers\":[";
        for (size_t i = 0; i < pointMarkers.size(); ++i) out += (i ? "," : "") + jsonString(pointMarkers[i]);
        out += "]";
    }
    return out + "}";
}

}  // namespace qingsun
