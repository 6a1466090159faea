#pragma once

#include <QChartView>

#include "ui/chart_model.h"

namespace qingsun {

// The line chart: one curve per week over the weekday points, redrawn from the model after
// every setting. Hovering a curve shows its value.
class RankChartView : public QChartView {
    Q_OBJECT
public:
    explicit RankChartView(QWidget* parent = nullptr);

    void apply(ChartSetting setting, const ChartValue& value);
    const RankChartModel& model() const { return model_; }

private:
    void redraw();

    RankChartModel model_;
};

}  // namespace qingsun
