#include "features/analysis/handlers.h"
#include "features/analysis/weekly_chart.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "text/leading_integer.h"

namespace qingsun {

namespace {

constexpr ControlRef kPeriod = mainControl("组合框周期");
constexpr ControlRef kChart = mainControl("排名曲线图");

// One row of seven boxes per week, Monday to Sunday.
constexpr ControlRef kWeekBoxes[4][7] = {
    {mainControl("bjk1_z1"), mainControl("bjk1_z2"), mainControl("bjk1_z3"), mainControl("bjk1_z4"),
     mainControl("bjk1_z5"), mainControl("bjk1_z6"), mainControl("bjk1_z7")},
    {mainControl("bjk2_z1"), mainControl("bjk2_z2"), mainControl("bjk2_z3"), mainControl("bjk2_z4"),
     mainControl("bjk2_z5"), mainControl("bjk2_z6"), mainControl("bjk2_z7")},
    {mainControl("bjk3_z1"), mainControl("bjk3_z2"), mainControl("bjk3_z3"), mainControl("bjk3_z4"),
     mainControl("bjk3_z5"), mainControl("bjk3_z6"), mainControl("bjk3_z7")},
    {mainControl("bjk4_z1"), mainControl("bjk4_z2"), mainControl("bjk4_z3"), mainControl("bjk4_z4"),
     mainControl("bjk4_z5"), mainControl("bjk4_z6"), mainControl("bjk4_z7")},
};

struct WeekCurve {
    const char* name;
    int colour;  // red + 256 * green + 65536 * blue
};

constexpr WeekCurve kWeekCurves[4] = {
    {"第一周图", 255},
    {"第二周图", 65280},
    {"第三周图", 16711824},
    {"第四周图", 16711680},
};

constexpr std::array<const char*, 7> kWeekdays = {"周一", "周二", "周三", "周四", "周五", "周六", "周天"};

int chosenWeeks(Controls& controls) {
    const int selection = controls.getSelection(kPeriod);
    return selection >= 0 && selection < 4 ? selection + 1 : 0;
}

// Shows the rows of the first `weeks` weeks and hides the others.
void showWeeks(Controls& controls, int weeks) {
    for (int week = 0; week < 4; ++week)
        for (ControlRef box : kWeekBoxes[week]) controls.setVisible(box, week < weeks);
}

}  // namespace

int chosenChartWeeks(AppContext& context) { return chosenWeeks(context.controls); }

void fillAndDrawWeeklyChart(AppContext& context, const std::vector<WeekRanks>& weeks) {
    Controls& controls = context.controls;
    const int shown = static_cast<int>(std::min<std::size_t>(weeks.size(), 4));
    for (int week = 0; week < 4; ++week) {
        for (int day = 0; day < 7; ++day) {
            const std::optional<int> rank = week < shown ? weeks[week][day] : std::nullopt;
            controls.setText(kWeekBoxes[week][day], rank ? std::to_string(*rank) : std::string());
        }
    }
    showWeeks(controls, shown);
    drawRankChart(context);
}

void selectChartPeriod(AppContext& context) {
    Controls& controls = context.controls;
    const int weeks = chosenWeeks(controls);
    if (weeks == 0) return;
    // A new period starts from empty boxes: what was typed for the old one is dropped.
    for (const auto& row : kWeekBoxes)
        for (ControlRef box : row) controls.setText(box, "");
    showWeeks(controls, weeks);
}

void drawRankChart(AppContext& context) {
    Controls& controls = context.controls;
    const int weeks = chosenWeeks(controls);
    if (weeks == 0) return;
    auto set = [&](ChartSetting setting, const ChartValue& value) { controls.setChartSetting(kChart, setting, value); };
    set(ChartSetting::ValueMaximum, 200.0);
    set(ChartSetting::ValueDivisions, 10.0);
    set(ChartSetting::XAxisTitle, std::string("星期"));
    set(ChartSetting::PointCount, 7.0);
    set(ChartSetting::CurveCount, static_cast<double>(weeks));
    for (int week = 0; week < weeks; ++week) {
        set(ChartSetting::CurrentCurve, static_cast<double>(week));
        set(ChartSetting::CurveColour, static_cast<double>(kWeekCurves[week].colour));
        set(ChartSetting::CurveName, std::string(kWeekCurves[week].name));
        for (int day = 0; day < 7; ++day) {
            set(ChartSetting::CurrentPoint, static_cast<double>(day));
            set(ChartSetting::PointLabel, std::string(kWeekdays[day]));
            // A rank past 200 goes to the chart as typed; the chart itself caps values. A box
            // without a number is a day without a rank: a gap in the curve, not a rank of 0.
            const std::optional<long long> rank = leadingNumber(controls.getText(kWeekBoxes[week][day]));
            if (rank) set(ChartSetting::PointValue, static_cast<double>(*rank));
            else set(ChartSetting::PointGap, 1.0);
        }
    }
}

}  // namespace qingsun
