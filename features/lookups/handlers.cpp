#include "features/lookups/handlers.h"

namespace qingsun {

// Not built yet: each handler is bound in the event table and filled in with its feature.
void queryBuyerReputation(AppContext&) {}
void queryListingTimes(AppContext&) {}

}  // namespace qingsun
