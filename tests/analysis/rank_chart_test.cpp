// The weekly rank chart: the period box, the input grid and the chart the button draws.

#include <gtest/gtest.h>

#include <fstream>

#include "app/events.h"
#include "tests/support/controls_contract.h"
#include "tests/support/feature_context.h"
#include "tests/support/program_run.h"

namespace qingsun::testing {
namespace {

const ControlRef kChart = mainControl("排名曲线图");

std::string box(int week, int day) { return "bjk" + std::to_string(week) + "_z" + std::to_string(day); }

// The values with every gap as -1, which no drawn value can be (the chart turns negatives into 0).
std::vector<double> gapsAsMinusOne(std::vector<double> values) {
    for (double& value : values)
        if (RankChartModel::isGap(value)) value = -1;
    return values;
}

class RankChart : public ::testing::Test {
protected:
    void choosePeriod(int index) {
        ui.controls.selectItem(mainControl("组合框周期"), index);
        dispatchEvent(ui.context, WindowId::Main, "组合框周期", EventKind::SelectionChanged);
    }
    RankChartModel chart() { return ui.controls.snapshot(kChart).chart; }
    bool shown(int week, int day) { return ui.controls.snapshot(namedControl(WindowId::Main, box(week, day))).visible; }

    FeatureContext ui;
};

TEST_F(RankChart, WithoutAPeriodTheButtonLeavesTheFirstChart) {
    ui.setText("bjk1_z1", "12");
    ui.click("按钮2");
    const RankChartModel model = chart();
    EXPECT_EQ(model.toJson(), RankChartModel().toJson());
    ASSERT_EQ(model.curves.size(), 1u);
    EXPECT_EQ(model.curves[0].name, "周期图");
    EXPECT_EQ(model.curves[0].values, std::vector<double>{1});
}

TEST_F(RankChart, ChoosingAPeriodEmptiesEveryBoxAndShowsItsWeeks) {
    for (int week = 1; week <= 4; ++week)
        for (int day = 1; day <= 7; ++day) ui.setText(box(week, day), "9");
    choosePeriod(1);  // 二周
    for (int week = 1; week <= 4; ++week)
        for (int day = 1; day <= 7; ++day) {
            EXPECT_EQ(ui.controls.getText(namedControl(WindowId::Main, box(week, day))), "") << box(week, day);
            EXPECT_EQ(shown(week, day), week <= 2) << box(week, day);
        }
    choosePeriod(3);
    EXPECT_TRUE(shown(4, 7));
    choosePeriod(0);
    EXPECT_TRUE(shown(1, 7));
    EXPECT_FALSE(shown(2, 1));
}

TEST_F(RankChart, DrawsOneCurvePerWeekFromTheTypedRanks) {
    choosePeriod(1);
    const char* typed[7] = {"12", "１２", "12名", "", "abc", "-5", "250"};
    for (int day = 1; day <= 7; ++day) ui.setText(box(1, day), typed[day - 1]);
    ui.setText(box(2, 7), " 3");
    ui.click("按钮2");

    const RankChartModel model = chart();
    EXPECT_EQ(model.title, "产品排名曲线图");
    EXPECT_EQ(model.valueUnit, "名");
    EXPECT_EQ(model.xAxisTitle, "星期");
    EXPECT_EQ(model.valueMaximum, 200);
    EXPECT_EQ(model.valueDivisions, 10);
    EXPECT_EQ(model.pointLabels, (std::vector<std::string>{"周一", "周二", "周三", "周四", "周五", "周六", "周天"}));
    ASSERT_EQ(model.curves.size(), 2u);
    EXPECT_EQ(model.curves[0].name, "第一周图");
    EXPECT_EQ(model.curves[0].colour, 255);
    // -5 reaches the chart as -5 and is shown as 0; 250 stays above the axis' top of 200. An empty
    // box and one without a number are days without a rank: gaps, never a rank of 0.
    EXPECT_EQ(gapsAsMinusOne(model.curves[0].values), (std::vector<double>{12, 12, 12, -1, -1, 0, 250}));
    EXPECT_EQ(model.curves[1].name, "第二周图");
    EXPECT_EQ(model.curves[1].colour, 65280);
    EXPECT_EQ(gapsAsMinusOne(model.curves[1].values), (std::vector<double>{-1, -1, -1, -1, -1, -1, 3}));
}

// The driver's dump of the chart shows a day without a rank as null, a typed 0 as 0.
TEST(RankChartDump, ADayWithoutARankIsNullInTheDump) {
    // An empty configuration: the built-in profile, whatever this machine's user has configured.
    const std::string config = makeTemporaryFolder("config") + "/empty.toml";
    std::ofstream{config};
    const ProgramRun run = runProgram({"--headless", "--config", config, "--select", "组合框周期=0", "--set", "bjk1_z1=12", "--set",
                                       "bjk1_z3=无", "--set", "bjk1_z4=0", "--set", "bjk1_z7=３名", "--click", "按钮2",
                                       "--dump", "排名曲线图"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"("curves":[{"name":"第一周图","colour":255,"values":[12,null,null,0,null,null,3]}])"),
              std::string::npos)
        << run.out;
}

TEST_F(RankChart, FourWeeksThenOneLeavesOnlyTheFirstCurve) {
    choosePeriod(3);
    ui.click("按钮2");
    const RankChartModel four = chart();
    ASSERT_EQ(four.curves.size(), 4u);
    EXPECT_EQ(four.curves[2].name, "第三周图");
    EXPECT_EQ(four.curves[2].colour, 16711824);
    EXPECT_EQ(four.curves[3].name, "第四周图");
    EXPECT_EQ(four.curves[3].colour, 16711680);

    choosePeriod(0);
    ui.setText("bjk1_z3", "40");
    ui.click("按钮2");
    const RankChartModel one = chart();
    ASSERT_EQ(one.curves.size(), 1u);
    EXPECT_EQ(one.curves[0].name, "第一周图");
    EXPECT_EQ(one.curves[0].colour, 255);
    EXPECT_EQ(gapsAsMinusOne(one.curves[0].values), (std::vector<double>{-1, -1, 40, -1, -1, -1, -1}));
}

}  // namespace
}  // namespace qingsun::testing
