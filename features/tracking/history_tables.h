#pragma once

#include <string>
#include <vector>

#include "features/tracking/history_store.h"
#include "ui/sheet_table.h"

namespace qingsun {

// "2026-05-04 09:30:00" in the computer's local time.
std::string localTimeText(long long secondsSinceEpoch);

// One line for a finished check: "ranked 连衣裙 600… organic rank 25 (page 2, place 5)", a ranked one
// after a missing page without the rank, or the status with its reason.
std::string checkLine(const RankCheck& check);

// keyword, item, kind, latest_rank, best_rank, best_at, last_status, last_checked, latest_page,
// latest_place; a rank is empty where no overall rank is known.
SheetTable trackedTable(const std::vector<TrackedSummary>& items);
// checked_at, keyword, item, kind, status, rank, page, place, pages_searched, reason, pages_missing.
SheetTable historyTable(const std::vector<RankCheck>& checks);

}  // namespace qingsun
