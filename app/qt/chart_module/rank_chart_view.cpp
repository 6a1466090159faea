#include "app/qt/chart_module/rank_chart_view.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>

namespace qingsun {

namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

QColor colourFromNumber(int number) { return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF); }

}  // namespace

RankChartView::RankChartView(QWidget* parent, TipText tipText) : QChartView(parent), tipText_(std::move(tipText)) {
    setRenderHint(QPainter::Antialiasing);
    // The chart is small: tight margins and small axis labels keep all eleven value labels legible.
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setBackgroundRoundness(0);
    chart()->legend()->setAlignment(Qt::AlignRight);
}

void RankChartView::draw(const RankChartModel& model) {
    QChart* chart = this->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(text(model.title));

    auto* xAxis = new QCategoryAxis;
    xAxis->setTitleText(text(model.xAxisTitle));
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (size_t i = 0; i < model.pointLabels.size(); ++i) {
        // Category labels must differ; an empty one is drawn as that many spaces.
        const QString label = text(model.pointLabels[i]);
        xAxis->append(label.isEmpty() ? QString(" ").repeated(int(i) + 1) : label, static_cast<qreal>(i));
    }
    xAxis->setRange(0, std::max<qreal>(1, static_cast<qreal>(model.pointLabels.size()) - 1));

    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, model.valueMaximum);
    yAxis->setTickCount(model.valueDivisions + 1);
    yAxis->setLabelFormat("%d");
    yAxis->setTitleText(text(model.valueUnit));
    QFont small = font();
    small.setPixelSize(10);
    xAxis->setLabelsFont(small);
    yAxis->setLabelsFont(small);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    for (const auto& curve : model.curves) {
        auto* series = new QLineSeries;
        series->setName(text(curve.name));
        series->setColor(colourFromNumber(curve.colour));
        series->setPointsVisible(true);
        for (size_t i = 0; i < curve.values.size(); ++i) series->append(static_cast<qreal>(i), curve.values[i]);
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        connect(series, &QLineSeries::hovered, this, [this](const QPointF& point, bool state) {
            if (state) QToolTip::showText(QCursor::pos(), text(tipText_(point.y())), this);
            else QToolTip::hideText();
        });
    }
}

}  // namespace qingsun
