// The weekly rank chart drawn in the real window with Qt Charts, from the handlers' settings.

#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChartView>
#include <QDateTimeAxis>
#include <QScatterSeries>
#include <QComboBox>
#include <QLegendMarker>
#include <QLineSeries>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

#include "app/events.h"
#include "app/program.h"
#include "app/qt/chart_box.h"
#include "app/qt/main_window_start.h"
#include "app/qt/qt_controls.h"
#include "features/tracking/history_chart.h"
#include "tests/qt/qt_test_support.h"

namespace qingsun {
namespace {

using namespace testing;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The real main window, shown, with one chart's page in view.
class RankChartView : public ::testing::Test {
protected:
    Program<QtControls> program{Config{}, RequestEnvironment{}, OutputPlace{{}, makeTemporaryFolder("program")}};
    QtControls& controls = program.controls();
    const BuiltWindow* main = nullptr;

    // The module's view of the chart on that tab; null (and a failure) when it was not drawn.
    QChartView* showChart(int tab, const char* name) {
        startMainWindow(program);
        main = controls.window(WindowId::Main);
        main->root->show();
        qobject_cast<QTabWidget*>(main->find(kTabControl))->setCurrentIndex(tab);
        auto* box = qobject_cast<ChartBox*>(main->find(name));
        if (!box || !box->drawingWidget()) {
            ADD_FAILURE() << name << ": " << (box ? box->loadError() : "no chart box");
            return nullptr;
        }
        return qobject_cast<QChartView*>(box->drawingWidget());
    }
};

TEST_F(RankChartView, DrawsTheHandlersSettingsWithAxesLegendAndTip) {
    QChartView* view = showChart(8, "排名曲线图");
    ASSERT_NE(view, nullptr);
    QChart* chart = view->chart();
    // The chart as the window is created: one curve over one point.
    ASSERT_EQ(chart->series().size(), 1);
    EXPECT_EQ(chart->series()[0]->name(), "周期图");

    qobject_cast<QComboBox*>(main->find("组合框周期"))->setCurrentIndex(1);  // raises its change event
    controls.setText(mainControl("bjk1_z2"), "12");
    controls.setText(mainControl("bjk1_z3"), "15");
    controls.setText(mainControl("bjk1_z5"), "9");
    controls.setText(mainControl("bjk2_z7"), "１２");
    controls.dispatch(WindowId::Main, "按钮2", EventKind::Click);
    // Days without a rank are gaps: week 1 is drawn as two pieces of line, week 2 as one point.
    ASSERT_TRUE(pumpUntil([&] { return chart->series().size() == 3; }, std::chrono::seconds(10)));

    EXPECT_EQ(chart->title(), "产品排名曲线图");
    auto* weekdays = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(weekdays, nullptr);
    EXPECT_EQ(weekdays->titleText(), "星期");
    EXPECT_EQ(weekdays->categoriesLabels(), QStringList({"周一", "周二", "周三", "周四", "周五", "周六", "周天"}));
    auto* values = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->titleText(), "名");
    EXPECT_EQ(values->min(), 0);
    EXPECT_EQ(values->max(), 200);
    EXPECT_EQ(values->tickCount(), 11);

    const struct {
        const char* name;
        QColor colour;
        QList<QPointF> points;  // (weekday, rank) of the days with a rank
    } pieces[] = {{"第一周图", QColor(255, 0, 0), {{1, 12}, {2, 15}}},
                  {"第一周图", QColor(255, 0, 0), {{4, 9}}},
                  {"第二周图", QColor(0, 255, 0), {{6, 12}}}};
    for (int i = 0; i < 3; ++i) {
        auto* series = qobject_cast<QLineSeries*>(chart->series()[i]);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->name(), pieces[i].name);
        EXPECT_EQ(series->color(), pieces[i].colour);
        EXPECT_TRUE(series->pointsVisible());
        EXPECT_EQ(series->points(), pieces[i].points);
    }
    EXPECT_TRUE(chart->legend()->isVisible());
    // Each week once in the legend, however many pieces its line has (once the legend is laid out).
    const auto named = [&] {
        int count = 0;
        for (QLegendMarker* marker : chart->legend()->markers()) count += marker->isVisible();
        return count;
    };
    EXPECT_EQ(chart->legend()->markers().size(), 3);
    EXPECT_TRUE(pumpUntil([&] { return named() == 2; }, std::chrono::seconds(5))) << named();

    // The pointer resting on a point of the first week shows its rank.
    auto* first = qobject_cast<QLineSeries*>(chart->series()[0]);
    const QPoint spot = view->mapFromScene(chart->mapToPosition(QPointF(1, 12), first));
    QTest::mouseMove(view->viewport(), spot);
    EXPECT_TRUE(pumpUntil([] { return QToolTip::isVisible(); }, std::chrono::seconds(5)));
    EXPECT_EQ(QToolTip::text(), "12");
}

// One tracked item's checks on the tracking tab: dates along the bottom, rank 1 at the top, the
// line broken at a check without a rank, and that check marked on the bottom edge.
TEST_F(RankChartView, DrawsARankHistoryWithDatesGapsAndStatusMarkers) {
    QChartView* view = showChart(12, "跟踪曲线图");
    ASSERT_NE(view, nullptr);
    QChart* chart = view->chart();

    const long long day = 86400, start = 1'780'000'000;
    std::vector<RankCheck> checks;
    for (const auto& [offset, status, rank] : {std::tuple{0, RankStatus::Ranked, 30}, {1, RankStatus::Ranked, 24},
                                               {2, RankStatus::Unreachable, 0}, {3, RankStatus::Ranked, 12},
                                               {4, RankStatus::Ranked, 0}}) {
        RankCheck check;
        check.checkedAt = start + offset * day;
        check.query = {"连衣裙", "600000000205", RankKind::Organic};
        check.status = status;
        // A ranked check without a rank: found on page 2 after page 1 could not be read.
        if (rank > 0) check.overallRank = rank;
        else if (status == RankStatus::Ranked) check.page = 2, check.place = 5, check.pagesMissing = 1;
        checks.push_back(check);
    }
    drawHistoryChart(controls, mainControl("跟踪曲线图"), checks);
    ASSERT_TRUE(pumpUntil([&] { return chart->series().size() >= 3; }, std::chrono::seconds(10)));

    auto* dates = qobject_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(dates, nullptr);
    EXPECT_LE(dates->min().toSecsSinceEpoch(), start);
    EXPECT_GE(dates->max().toSecsSinceEpoch(), start + 3 * day);
    auto* ranks = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    ASSERT_NE(ranks, nullptr);
    EXPECT_TRUE(ranks->isReverse());
    EXPECT_EQ(ranks->max(), 30);

    std::vector<int> lineLengths;
    QScatterSeries* unreachable = nullptr;
    QScatterSeries* partial = nullptr;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series); line && series->type() == QAbstractSeries::SeriesTypeLine)
            lineLengths.push_back(static_cast<int>(line->count()));
        if (series->name() == "无法连接") unreachable = qobject_cast<QScatterSeries*>(series);
        if (series->name() == "前页缺失") partial = qobject_cast<QScatterSeries*>(series);
    }
    EXPECT_EQ(lineLengths, (std::vector<int>{2, 1})) << "the gap splits the line";
    ASSERT_NE(unreachable, nullptr);
    ASSERT_EQ(unreachable->count(), 1);
    EXPECT_EQ(unreachable->at(0).x(), (start + 2 * day) * 1000.0);
    EXPECT_EQ(unreachable->at(0).y(), ranks->max()) << "on the bottom edge, not at a rank";
    ASSERT_NE(partial, nullptr);
    ASSERT_EQ(partial->count(), 1);
    EXPECT_EQ(partial->at(0), QPointF((start + 4 * day) * 1000.0, ranks->max())) << "found, but with no rank to stand at";
}

}  // namespace
}  // namespace qingsun
