#include "features/search/handlers.h"

namespace qingsun {

// Not built yet: each handler is bound in the event table and filled in with its feature.
void listKeywordRanking(AppContext&) {}
void listPaidPlacements(AppContext&) {}
void findOrganicRank(AppContext&) {}
void findPaidRank(AppContext&) {}

}  // namespace qingsun
