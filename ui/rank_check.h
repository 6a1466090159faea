#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qingsun {

struct AppContext;

// Organic: among all results; paid: among the paid placements only.
enum class RankKind { Organic, Paid };

// What one check found out. Only `Ranked` says where the item stands; the other three tell a
// real miss from a search that never saw a result page.
enum class RankStatus { Ranked, NotFound, Unreachable, NotAResultPage };

std::string_view rankKindName(RankKind kind);      // "organic", "paid"
std::string_view rankStatusName(RankStatus status);  // "ranked", "not_found", ...
std::optional<RankKind> rankKindFromName(std::string_view name);
std::optional<RankStatus> rankStatusFromName(std::string_view name);

struct RankQuery {
    std::string keyword;
    std::string itemId;
    RankKind kind = RankKind::Organic;
    bool operator==(const RankQuery&) const = default;
};

// One search for one item, as it is kept in the history.
struct RankCheck {
    long long checkedAt = 0;  // seconds since the epoch, UTC
    RankQuery query;
    int pagesSearched = 0;  // result pages actually read
    RankStatus status = RankStatus::NotFound;
    int page = 0;          // ranked: the page it stands on, from 1
    int place = 0;         // ranked: its place on that page, from 1
    // Ranked: the items of the earlier pages plus the place; none when an earlier page could not
    // be read, since its items cannot be counted.
    std::optional<int> overallRank;
    int pagesMissing = 0;  // ranked: the earlier pages that could not be read
    std::string reason;    // unreachable, not_a_result_page, or ranked with pages missing: what the search saw
};

// Where a ranked check found the item, as the rank finders' labels show it after their prefix:
// "25名（第2页第5位）", or with earlier pages missing "第2页第5位（之前有1页没能读取，总排名不明）".
std::string rankPlaceText(const RankCheck& check);

// How the search tab's rank finders and the tracking of ranks reach each other without either
// seeing the other: the composition root fills both. `find` runs one search, asking
// `beforeRequest` before each page request (true: stop; the search then gives nullopt);
// `record` keeps a check and gives the reason when it could not.
using FindRankCheck = std::optional<RankCheck> (*)(AppContext& context, const RankQuery& query,
                                                   const std::function<bool()>& beforeRequest);
using RecordRankCheck = std::string (*)(AppContext& context, const RankCheck& check);

struct RankCheckLinks {
    FindRankCheck find = nullptr;
    RecordRankCheck record = nullptr;
};

}  // namespace qingsun
