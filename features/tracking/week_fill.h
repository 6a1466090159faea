#pragma once

#include <vector>

#include "ui/rank_check.h"
#include "ui/weekly_chart.h"

namespace qingsun {

struct LocalDay {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const LocalDay&) const = default;
};

// The local calendar day of a moment, and today.
LocalDay localDayOf(long long secondsSinceEpoch);

// Up to four calendar weeks (Monday to Sunday), the last one the week of `today`; for each
// day the overall rank of that day's last check that has one, nothing on a day without one.
std::vector<WeekRanks> weeklyRanks(const std::vector<RankCheck>& checks, int weeks, LocalDay today);

}  // namespace qingsun
