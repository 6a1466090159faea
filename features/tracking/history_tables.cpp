/*
 * Turns rank checks and tracked-item summaries into text: a local date-time string, a one-line
 * account of a finished check, and two SheetTable values with a fixed header row and rows in input
 * order. The anonymous helpers leave a cell empty unless the check exists and is Ranked, so a
 * missing, not-found or unreachable check never shows a number. historyTable wraps each check in
 * an optional only so it can reuse those helpers.
 */
#include "features/tracking/history_tables.h"

#include <ctime>

namespace qingsun {

namespace {

// Also empty for a Ranked check without an overall rank, which happens when earlier pages were
// missing; page and place can still be read through rankedNumber.
std::string rankText(const std::optional<RankCheck>& check) {
    return check && check->status == RankStatus::Ranked && check->overallRank ? std::to_string(*check->overallRank)
                                                                                : std::string();
}

// Reads any int member through a pointer-to-member such as &RankCheck::page; a Ranked check on
// page 2 yields "2", and any other status yields an empty string even when the field holds a
// value.
std::string rankedNumber(const std::optional<RankCheck>& check, int RankCheck::*field) {
    return check && check->status == RankStatus::Ranked ? std::to_string((*check).*field) : std::string();
}

}  // namespace

std::string localTimeText(long long secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // localtime_r returns null when the time cannot be converted, and the text is then empty
    // rather than built from an unfilled tm.
    if (!localtime_r(&time, &local)) return {};
    // A four-digit year gives 19 characters plus the terminator, which fits in 32 bytes.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string checkLine(const RankCheck& check) {
    // Fields are tab-separated: status, keyword, item id and kind, then a tail that depends on the
    // status.
    std::string line = std::string(rankStatusName(check.status)) + "\t" + check.query.keyword + "\t" + check.query.itemId +
                       "\t" + std::string(rankKindName(check.query.kind)) + "\t";
    switch (check.status) {
    case RankStatus::Ranked: {
        const std::string where = "page " + std::to_string(check.page) + ", place " + std::to_string(check.place);
        // Example: overall rank 25 on page 2, place 5 gives "rank 25 (page 2, place 5)"; without
        // an overall rank and with one page missing it gives "page 2, place 5 (no overall rank: 1
        // earlier page(s) missing, " followed by the reason.
        if (check.overallRank) line += "rank " + std::to_string(*check.overallRank) + " (" + where + ")";
        else line += where + " (no overall rank: " + std::to_string(check.pagesMissing) + " earlier page(s) missing, " + check.reason + ")";
        break;
    }
    case RankStatus::NotFound: line += "not in " + std::to_string(check.pagesSearched) + " pages"; break;
    case RankStatus::Unreachable:
    // Both failure kinds carry their explanation only in reason.
    case RankStatus::NotAResultPage: line += check.reason; break;
    }
    return line;
}

SheetTable trackedTable(const std::vector<TrackedSummary>& items) {
    // The ten headers must stay in the same order as the cells pushed below, because each row is
    // built by position.
    SheetTable table{{"keyword", "item", "kind", "latest_rank", "best_rank", "best_at", "last_status", "last_checked",
                      "latest_page", "latest_place"},
                     {}};
    for (const TrackedSummary& item : items) {
        // best_at and last_checked are empty when no best or latest check exists, just like the
        // rank cells.
        table.rows.push_back({item.query.keyword, item.query.itemId, std::string(rankKindName(item.query.kind)),
                              rankText(item.latest), rankText(item.best),
                              item.best ? localTimeText(item.best->checkedAt) : std::string(),
                              item.latest ? std::string(rankStatusName(item.latest->status)) : std::string(),
                              item.latest ? localTimeText(item.latest->checkedAt) : std::string(),
                              rankedNumber(item.latest, &RankCheck::page), rankedNumber(item.latest, &RankCheck::place)});
    }
    return table;
}

SheetTable historyTable(const std::vector<RankCheck>& checks) {
    // pages_searched and reason are filled for every status, while rank, page, place and
    // pages_missing appear only for Ranked checks.
    SheetTable table{{"checked_at", "keyword", "item", "kind", "status", "rank", "page", "place", "pages_searched", "reason",
                      "pages_missing"},
                     {}};
    for (const RankCheck& check : checks) {
        // The copy into an optional lets helpers that take an optional check serve a plain check
        // too.
        const std::optional<RankCheck> one = check;
        table.rows.push_back({localTimeText(check.checkedAt), check.query.keyword, check.query.itemId,
                              std::string(rankKindName(check.query.kind)), std::string(rankStatusName(check.status)),
                              rankText(one), rankedNumber(one, &RankCheck::page), rankedNumber(one, &RankCheck::place),
                              std::to_string(check.pagesSearched), check.reason,
                              rankedNumber(one, &RankCheck::pagesMissing)});
    }
    return table;
}

}  // namespace qingsun
