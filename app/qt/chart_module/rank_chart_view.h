#pragma once

#include <QChartView>

#include "app/qt/rank_chart_drawing.h"

namespace qingsun {

// The line chart on Qt Charts: the title, the weekday axis, the value axis from 0 to the
// maximum with its divisions, one coloured line with markers per curve, a legend, and the
// hover tip with the value under the pointer.
class RankChartView : public QChartView, public RankChartDrawing {
    Q_OBJECT
public:
    RankChartView(QWidget* parent, TipText tipText);
    ~RankChartView() override;

    QWidget* widget() override { return this; }
    void draw(const RankChartModel& model) override;

private:
    TipText tipText_;
};

}  // namespace qingsun
