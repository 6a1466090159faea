#include "features/content/handlers.h"

namespace qingsun {

// Not built yet: each handler is bound in the event table and filled in with its feature.
void toggleReviewCollection(AppContext&) {}
void clearReviewTab(AppContext&) {}

}  // namespace qingsun
