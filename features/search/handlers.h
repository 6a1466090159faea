#pragma once

#include "ui/context.h"

namespace qingsun {

// Marketplace search: keyword ranking, paid placements and the rank of one item.
void listKeywordRanking(AppContext& context);
void listPaidPlacements(AppContext& context);
void findOrganicRank(AppContext& context);
void findPaidRank(AppContext& context);

}  // namespace qingsun
