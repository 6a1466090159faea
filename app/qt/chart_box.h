#pragma once

#include <QWidget>

#include <string>

#include "ui/chart_model.h"

namespace qingsun {

class RankChartDrawing;

// The line chart control: it keeps the chart's settings and has the chart module draw them. The
// module (and with it Qt Charts) is loaded when the box is made, that is with the chart's page.
// Settings take effect at once; the drawing follows once the handler that made them returns,
// so a handler's hundred settings cost one drawing.
class ChartBox : public QWidget {
    Q_OBJECT
public:
    explicit ChartBox(QWidget* parent = nullptr);
    ~ChartBox() override;

    void apply(ChartSetting setting, const ChartValue& value);
    const RankChartModel& model() const { return model_; }
    // The module's widget; null when the module could not be loaded, and then why.
    QWidget* drawingWidget() const;
    const std::string& loadError() const { return loadError_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawLater();

    RankChartModel model_;
    RankChartDrawing* drawing_ = nullptr;
    std::string loadError_;
    bool drawPending_ = false;
};

}  // namespace qingsun
