#include "app/qt/chart_module/rank_chart_view.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QScatterSeries>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>

namespace qingsun {

namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

QColor colourFromNumber(int number) { return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF); }

bool allTimed(const RankChartModel& model) {
    return model.timed() && std::all_of(model.pointTimes.begin(), model.pointTimes.end(), [](double time) { return time > 0; });
}

// How a point's word is drawn: the checks that found no rank sit on the bottom edge, each kind
// with its own shape and colour, so a blocked search never looks like a rank.
struct MarkerStyle {
    const char* word;
    const char* legend;
    QScatterSeries::MarkerShape shape;
    QColor colour;
    bool onLine;
};

const MarkerStyle kMarkers[] = {
    {"ranked", "已排名", QScatterSeries::MarkerShapeCircle, QColor(), true},
    {"not_found", "未找到", QScatterSeries::MarkerShapeRectangle, QColor(128, 128, 128), false},
    {"unreachable", "无法连接", QScatterSeries::MarkerShapeTriangle, QColor(230, 120, 0), false},
    {"not_a_result_page", "非结果页", QScatterSeries::MarkerShapeStar, QColor(160, 0, 160), false},
    // Found, but after a page that could not be read: no overall rank to stand on the line.
    {"ranked_pages_missing", "前页缺失", QScatterSeries::MarkerShapeRotatedRectangle, QColor(0, 140, 200), false},
};

}  // namespace

RankChartView::RankChartView(QWidget* parent, TipText tipText) : QChartView(parent), tipText_(std::move(tipText)) {
    setRenderHint(QPainter::Antialiasing);
    // The chart is small: tight margins and small axis labels keep all eleven value labels legible.
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setBackgroundRoundness(0);
    chart()->legend()->setAlignment(Qt::AlignRight);
}

RankChartView::~RankChartView() {
    // The series outlive this body (the chart goes with the view's scene, later): a hover then
    // must not reach the tip, whose text function goes with this view.
    for (QAbstractSeries* series : chart()->series()) series->disconnect(this);
}

void RankChartView::draw(const RankChartModel& model) {
    QChart* chart = this->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(text(model.title));

    const bool timed = allTimed(model);
    QAbstractAxis* xAxis = nullptr;
    // A point's place along the x axis: its time in milliseconds, or its index.
    const auto xOf = [&model, timed](size_t i) {
        return timed ? model.pointTimes[i] * 1000.0 : static_cast<qreal>(i);
    };
    if (timed) {
        auto* dates = new QDateTimeAxis;
        dates->setTitleText(text(model.xAxisTitle));
        dates->setFormat("MM-dd");
        const auto [low, high] = std::minmax_element(model.pointTimes.begin(), model.pointTimes.end());
        // From the midnight before the first check's day to the one after the last's, with ticks on
        // midnights only, so a point sits inside the day its label names; at most seven steps.
        const QDateTime start = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(*low)).date().startOfDay();
        QDateTime end = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(*high)).date().addDays(1).startOfDay();
        int steps = 0;
        while (steps == 0) {
            const qint64 days = start.daysTo(end);
            for (int candidate = 7; candidate >= 2 && steps == 0; --candidate)
                if (days <= 7 ? candidate == days : days % candidate == 0) steps = candidate;
            if (days == 1) steps = 1;
            if (steps == 0) end = end.addDays(1);
        }
        dates->setRange(start, end);
        dates->setTickCount(steps + 1);
        xAxis = dates;
    } else {
        auto* labels = new QCategoryAxis;
        labels->setTitleText(text(model.xAxisTitle));
        labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (size_t i = 0; i < model.pointLabels.size(); ++i) {
            // Category labels must differ; an empty one is drawn as that many spaces.
            const QString label = text(model.pointLabels[i]);
            labels->append(label.isEmpty() ? QString(" ").repeated(int(i) + 1) : label, static_cast<qreal>(i));
        }
        labels->setRange(0, std::max<qreal>(1, static_cast<qreal>(model.pointLabels.size()) - 1));
        xAxis = labels;
    }

    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, model.valueMaximum);
    yAxis->setTickCount(model.valueDivisions + 1);
    yAxis->setLabelFormat("%d");
    yAxis->setTitleText(text(model.valueUnit));
    yAxis->setReverse(model.valueAxisReversed);
    QFont small = font();
    small.setPixelSize(10);
    xAxis->setLabelsFont(small);
    yAxis->setLabelsFont(small);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    const auto hoverTip = [this](const QPointF& point, bool state) {
        if (state) QToolTip::showText(QCursor::pos(), text(tipText_(point.y())), this);
        else QToolTip::hideText();
    };
    const auto attach = [&](QXYSeries* series) {
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    };
    for (const auto& curve : model.curves) {
        // A gap ends one line and the next value starts another; the legend names the first.
        QLineSeries* series = nullptr;
        for (size_t i = 0; i < curve.values.size(); ++i) {
            if (RankChartModel::isGap(curve.values[i])) {
                series = nullptr;
                continue;
            }
            if (!series) {
                const bool first = chart->series().isEmpty() || chart->series().last()->name() != text(curve.name);
                series = new QLineSeries;
                series->setName(text(curve.name));
                series->setColor(colourFromNumber(curve.colour));
                series->setPointsVisible(true);
                attach(series);
                if (!first) chart->legend()->markers(series).value(0)->setVisible(false);
                connect(series, &QLineSeries::hovered, this, hoverTip);
            }
            series->append(xOf(i), curve.values[i]);
        }
    }
    if (model.pointMarkers.empty()) return;
    for (const MarkerStyle& style : kMarkers) {
        auto* markers = new QScatterSeries;
        markers->setName(text(style.legend));
        markers->setMarkerShape(style.shape);
        markers->setMarkerSize(style.onLine ? 9 : 11);
        markers->setColor(style.onLine ? colourFromNumber(model.curves.front().colour) : style.colour);
        for (size_t i = 0; i < model.pointMarkers.size() && i < model.pointLabels.size(); ++i) {
            if (model.pointMarkers[i] != style.word) continue;
            const double value = model.curves.front().values[i];
            markers->append(xOf(i), style.onLine && !RankChartModel::isGap(value) ? value : model.valueMaximum);
        }
        if (markers->count() == 0) {
            delete markers;
            continue;
        }
        attach(markers);
    }
}

}  // namespace qingsun
