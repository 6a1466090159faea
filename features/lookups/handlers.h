#pragma once

#include "ui/context.h"

namespace qingsun {

// Buyer reputation and item listing-time lookups.
void queryBuyerReputation(AppContext& context);
void queryListingTimes(AppContext& context);

}  // namespace qingsun
