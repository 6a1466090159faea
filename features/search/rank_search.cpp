#include "features/search/rank_search.h"


#include "features/search/result_columns.h"
#include "ui/local_time.h"

namespace qingsun {

namespace {

// The place (1 to 20) within the page of the first matching item, or 0, compared byte for byte,
// so an id typed with a space is never found.
int placeOnPage(const JsonDocument& document, const RankQuery& query) {
    const int count = document.countAt("listItem");
    for (int k = 0; k < count; ++k) {
        const std::string item = itemPath(k);
        if (query.kind == RankKind::Paid && !isPaidPlacement(document, item)) continue;
        if (itemMember(document, item, "itemNumId") == query.itemId) return k + 1;
    }
    return 0;
}

}  // namespace

int rankPageLimit(RankKind kind) { return kind == RankKind::Paid ? 20 : 10; }

std::optional<RankCheck> checkItemRank(AppContext& context, const RankQuery& query,
                                       const std::function<bool()>& stopped) {
    std::optional<RankSearchRun> run = runRankSearch(context, query, stopped);
    if (!run) return std::nullopt;
    return std::move(run->check);
}

std::optional<RankSearchRun> runRankSearch(AppContext& context, const RankQuery& query,
                                           const std::function<bool()>& stopped) {
    RankSearchRun run;
    RankCheck& check = run.check;
    check.checkedAt = epochSecondsNow();
    check.query = query;
    JsonDocument document;
    int itemsBefore = 0;
    // The first failure decides the status of a miss: one refused page makes the whole miss
    // untrustworthy, and a block is the more telling of the two kinds.
    std::optional<PageFetch> failure;
    for (int page = 1; page <= rankPageLimit(query.kind); ++page) {
        if (stopped && stopped()) return std::nullopt;
        const PageFetch fetch = loadSearchPage(document, context, query.keyword, page);
        run.anyAnswered = run.anyAnswered || fetch.answered;
        run.last = fetch;
        if (fetch.outcome != PageOutcome::ResultPage) {
            if (!failure || (failure->outcome == PageOutcome::Unreachable && fetch.outcome == PageOutcome::NotAResultPage))
                failure = fetch;
            continue;
        }
        ++check.pagesSearched;
        if (const int place = placeOnPage(document, query); place > 0) {
            check.status = RankStatus::Ranked;
            check.page = page;
            check.place = place;
            // The items of a page that could not be read are unknown, so after one the overall
            // rank is too: page and place stand, with the pages that were missing.
            if (failure) {
                check.pagesMissing = page - check.pagesSearched;
                check.reason = failure->problem;
            } else {
                check.overallRank = itemsBefore + place;
            }
            return run;
        }
        itemsBefore += document.countAt("listItem");
    }
    if (failure) {
        check.status = failure->outcome == PageOutcome::Unreachable ? RankStatus::Unreachable : RankStatus::NotAResultPage;
        check.reason = failure->problem;
    }
    return run;
}

}  // namespace qingsun
