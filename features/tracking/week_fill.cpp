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
        if (check.status != RankStatus::Ranked || !check.overallRank) continue;
        const auto offset = (asDays(localDayOf(check.checkedAt)) - firstMonday).count();
        if (offset < 0 || offset >= 7LL * weeks) continue;
        ranks[offset / 7][offset % 7] = *check.overallRank;
    }
    return ranks;
}

// Fills the weekly chart's boxes for the period chosen on its tab from the selected tracked item,
// draws the chart, and says how many days had a rank, so an empty week is never taken for a
// drawing that went wrong.
void fillWeeklyChartFromHistory(AppContext& context) {
    Controls& controls = context.controls;
    const WeeklyChartLink& chart = context.states.get<WeeklyChartLink>();
    const int weeks = chart.chosenWeeks(context);
    if (weeks == 0) return controls.showMessage("请先在“智能图析”中选择周期", kTrackingTitle);
    const auto selected = selectedItemHistory(context);
    if (!selected) return;
    const std::vector<WeekRanks> ranks = weeklyRanks(selected->checks, weeks, localDayOf(epochSecondsNow()));
    chart.fillAndDraw(context, ranks);
    int days = 0;
    for (const WeekRanks& week : ranks)
        for (const std::optional<int>& rank : week) days += rank.has_value();
    if (days == 0)
        return controls.showMessage("所选的" + std::to_string(weeks) + "周内没有查到总排名的检查，周图没有填入任何一天",
                                    kTrackingTitle);
    controls.showMessage("已填入" + std::to_string(days) + "天的排名，周图已重画", kTrackingTitle);
}

}  // namespace qingsun
