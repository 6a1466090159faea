/*
 * Draws the held RankChartModel as a Qt Charts line chart. apply passes each setting to the model
 * and then calls redraw, which rebuilds the chart from nothing: it drops every series and axis,
 * builds a category x axis from the point labels and a value y axis from the model's scale, and
 * adds one line series per curve. The model is the only state kept, so nothing on the chart lasts
 * past the next redraw.
 */
#include "app/qt/rank_chart_view.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>

#include "app/qt/window_builder.h"

namespace qingsun {

namespace {

// The lowest byte is red, the next green and the next blue. For example, 0x0000FF gives pure red
// and 0xFF0000 pure blue; bits above the third byte are ignored.
QColor colourFromNumber(int number) { return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF); }

}  // namespace

RankChartView::RankChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    // The chart is small: tight margins and small axis labels keep all eleven value labels legible.
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setBackgroundRoundness(0);
    chart()->legend()->setAlignment(Qt::AlignRight);
    // Drawing once here gives the chart its title and axes before any setting has been applied.
    redraw();
}

void RankChartView::apply(ChartSetting setting, const ChartValue& value) {
    model_.apply(setting, value);
    redraw();
}

void RankChartView::redraw() {
    QChart* chart = this->chart();
    chart->removeAllSeries();
    // removeAllSeries has already dropped the series, but removeAxis hands each axis back to the
    // caller, so it is deleted here. Without this, every redraw would leak two axes.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(toQString(model_.title));

    auto* xAxis = new QCategoryAxis;
    xAxis->setTitleText(toQString(model_.xAxisTitle));
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Point i sits at x = i. An empty label becomes i+1 spaces, so label 0 is one space and label
    // 2 is three, because QCategoryAxis needs every category label to be distinct.
    for (size_t i = 0; i < model_.pointLabels.size(); ++i)
        xAxis->append(toQString(model_.pointLabels[i]).isEmpty() ? QString(" ").repeated(int(i) + 1)
                                                                  : toQString(model_.pointLabels[i]),
                      static_cast<qreal>(i));
    // The range runs from 0 to the last index, so seven labels give 0..6. It is at least 1, so a
    // model with no points or one point still has a range that is not empty.
    xAxis->setRange(0, std::max<qreal>(1, static_cast<qreal>(model_.pointLabels.size()) - 1));

    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, model_.valueMaximum);
    // The tick count is the number of divisions plus one. For example, a maximum of 50 with 5
    // divisions gives the labels 0, 10, ..., 50, and "%d" shows them as whole numbers.
    yAxis->setTickCount(model_.valueDivisions + 1);
    yAxis->setLabelFormat("%d");
    yAxis->setTitleText(toQString(model_.valueUnit));
    QFont small = font();
    small.setPixelSize(10);
    xAxis->setLabelsFont(small);
    yAxis->setLabelsFont(small);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    for (const auto& curve : model_.curves) {
        auto* series = new QLineSeries;
        series->setName(toQString(curve.name));
        series->setColor(colourFromNumber(curve.colour));
        series->setPointsVisible(true);
        for (size_t i = 0; i < curve.values.size(); ++i) series->append(static_cast<qreal>(i), curve.values[i]);
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        connect(series, &QLineSeries::hovered, this, [](const QPointF& point, bool state) {
            // Entering a point shows its value rounded to the nearest whole number. Leaving it
            // (state false) does nothing.
            if (state) QToolTip::showText(QCursor::pos(), QString::number(qRound(point.y())));
        });
    }
}

}  // namespace qingsun
