/*
 * Translates rank kinds and statuses to and from the lowercase names kept in the history, through
 * two small tables searched in order, and builds the text a rank finder's label shows for a ranked
 * check.
 */
#include "ui/rank_check.h"

#include <array>
#include <utility>

namespace qingsun {

namespace {

constexpr std::array<std::pair<RankKind, std::string_view>, 2> kKindNames{{
    {RankKind::Organic, "organic"},
    {RankKind::Paid, "paid"},
}};

constexpr std::array<std::pair<RankStatus, std::string_view>, 4> kStatusNames{{
    {RankStatus::Ranked, "ranked"},
    {RankStatus::NotFound, "not_found"},
    {RankStatus::Unreachable, "unreachable"},
    {RankStatus::NotAResultPage, "not_a_result_page"},
}};

// A value missing from the table gives an empty name rather than failing.
template <typename Value, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Value, std::string_view>, N>& names, Value value) {
    for (const auto& [candidate, name] : names)
        if (candidate == value) return name;
    return {};
}

// Matching is exact and case-sensitive: "Paid" gives nullopt.
template <typename Value, std::size_t N>
std::optional<Value> valueOf(const std::array<std::pair<Value, std::string_view>, N>& names, std::string_view name) {
    for (const auto& [value, candidate] : names)
        if (candidate == name) return value;
    return std::nullopt;
}

}  // namespace

std::string_view rankKindName(RankKind kind) { return nameOf(kKindNames, kind); }
std::string_view rankStatusName(RankStatus status) { return nameOf(kStatusNames, status); }
std::optional<RankKind> rankKindFromName(std::string_view name) { return valueOf(kKindNames, name); }
std::optional<RankStatus> rankStatusFromName(std::string_view name) { return valueOf(kStatusNames, name); }

// Status is not checked, so call it for ranked checks. With page 2, place 5 and overall rank 25 it
// gives "25名（第2页第5位）"; without an overall rank, the count of unread earlier pages follows the page
// and place.
std::string rankPlaceText(const RankCheck& check) {
    const std::string where = "第" + std::to_string(check.page) + "页第" + std::to_string(check.place) + "位";
    if (check.overallRank) return std::to_string(*check.overallRank) + "名（" + where + "）";
    return where + "（之前有" + std::to_string(check.pagesMissing) + "页没能读取，总排名不明）";
}

}  // namespace qingsun
