#pragma once

#include <array>
#include <optional>
#include <vector>

#include "ui/rank_check.h"

namespace qingsun {

// Up to four calendar weeks (Monday to Sunday), the last one the week of `today`; for each
// day the overall rank of that day's last ranked check, nothing on a day without one.
using WeekRanks = std::array<std::optional<int>, 7>;

struct LocalDay {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const LocalDay&) const = default;
};

// The local calendar day of a moment, and today.
LocalDay localDayOf(long long secondsSinceEpoch);

std::vector<WeekRanks> weeklyRanks(const std::vector<RankCheck>& checks, int weeks, LocalDay today);

}  // namespace qingsun
