#pragma once

#include <functional>
#include <optional>

#include "features/search/search_page.h"
#include "ui/context.h"
#include "ui/rank_check.h"

namespace qingsun {

// Pages searched for one item: 10 among all results, 20 among the paid placements.
int rankPageLimit(RankKind kind);

// Walks the result pages from page 1 until the item turns up or the page limit is reached, and
// says what that search saw. A page that fails is passed over as the rank finders always did,
// but a miss after such a page is not a "not_found": the failure is the status, so a blocked or
// dead search is never taken for an item that fell out of the ranking. `stopped` is asked
// between pages; nullopt when it said so.
std::optional<RankCheck> checkItemRank(AppContext& context, const RankQuery& query,
                                       const std::function<bool()>& stopped = {});

// The same search with what tab 5 tells the user besides: whether any page came back as JSON,
// and what became of the last page.
struct RankSearchRun {
    RankCheck check;
    bool anyAnswered = false;
    PageFetch last;
};
std::optional<RankSearchRun> runRankSearch(AppContext& context, const RankQuery& query,
                                           const std::function<bool()>& stopped);

}  // namespace qingsun
