#pragma once

#include <functional>
#include <string>

#include "ui/chart_model.h"

class QWidget;

namespace qingsun {

// What the chart module offers the program: a widget that draws a RankChartModel. The program
// keeps the model; the module, which alone links Qt Charts, only draws it, so the charts
// library is loaded with the chart's page instead of at every start.
class RankChartDrawing {
public:
    // The hover text for the value under the pointer.
    using TipText = std::function<std::string(double value)>;

    // The widget is owned by its Qt parent; this interface goes with it.
    virtual QWidget* widget() = 0;
    virtual void draw(const RankChartModel& model) = 0;

protected:
    ~RankChartDrawing() = default;
};

// The module's one entry point, looked up by this name.
using CreateRankChartDrawing = RankChartDrawing* (*)(QWidget* parent, RankChartDrawing::TipText tipText);
inline constexpr char kCreateRankChartDrawing[] = "qingsunCreateRankChartDrawing";
inline constexpr char kChartModule[] = "qingsun_chart";

}  // namespace qingsun
