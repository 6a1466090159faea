#include <chrono>
#include <ctime>
#include <string>

#include "features/tracking/handlers.h"
#include "features/tracking/tracking_controls.h"
#include "features/tracking/week_fill.h"
#include "ui/local_time.h"

namespace qingsun {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

sys_days asDays(LocalDay day) {
    return sys_days(year_month_day(std::chrono::year(day.year), std::chrono::month(day.month), std::chrono::day(day.day)));
}

ControlRef weekBox(int week, int day) {
    static constexpr std::string_view kNames[4][7] = {
        {"bjk1_z1", "bjk1_z2", "bjk1_z3", "bjk1_z4", "bjk1_z5", "bjk1_z6", "bjk1_z7"},
        {"bjk2_z1", "bjk2_z2", "bjk2_z3", "bjk2_z4", "bjk2_z5", "bjk2_z6", "bjk2_z7"},
        {"bjk3_z1", "bjk3_z2", "bjk3_z3", "bjk3_z4", "bjk3_z5", "bjk3_z6", "bjk3_z7"},
        {"bjk4_z1", "bjk4_z2", "bjk4_z3", "bjk4_z4", "bjk4_z5", "bjk4_z6", "bjk4_z7"},
    };
    return namedControl(WindowId::Main, kNames[week][day]);
}

}  // namespace

LocalDay localDayOf(long long secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&time, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::vector<WeekRanks> weeklyRanks(const std::vector<RankCheck>& checks, int weeks, LocalDay today) {
    const sys_days todayDays = asDays(today);
    const std::chrono::weekday weekday(todayDays);
    // Monday of the current week: weekday 1 is Monday, 0 is Sunday.
    const sys_days thisMonday = todayDays - days((weekday.c_encoding() + 6) % 7);
    const sys_days firstMonday = thisMonday - days(7 * (weeks - 1));
    std::vector<WeekRanks> ranks(weeks);
    // Checks come oldest first, so a later check of the same day overwrites an earlier one.
    for (const RankCheck& check : checks) {
        if (check.status != RankStatus::Ranked) continue;
        const auto offset = (asDays(localDayOf(check.checkedAt)) - firstMonday).count();
        if (offset < 0 || offset >= 7LL * weeks) continue;
        ranks[offset / 7][offset % 7] = check.overallRank;
    }
    return ranks;
}

// Fills the boxes of the weeks chosen on the chart's tab from the selected tracked item, as
// typing them would; the chart is drawn with its own button.
void fillWeeklyChartFromHistory(AppContext& context) {
    Controls& controls = context.controls;
    const int period = controls.getSelection(mainControl("组合框周期"));
    if (period < 0 || period > 3) return controls.showMessage("请先在“智能图析”中选择周期", kTrackingTitle);
    const auto selected = selectedItemHistory(context);
    if (!selected) return;
    const int weeks = period + 1;
    const std::vector<WeekRanks> ranks = weeklyRanks(selected->checks, weeks, localDayOf(epochSecondsNow()));
    for (int week = 0; week < 4; ++week) {
        for (int day = 0; day < 7; ++day) {
            const std::optional<int> rank = week < weeks ? ranks[week][day] : std::nullopt;
            controls.setText(weekBox(week, day), rank ? std::to_string(*rank) : std::string());
            controls.setVisible(weekBox(week, day), week < weeks);
        }
    }
}

}  // namespace qingsun
