#pragma once

#include <string>

#include "data/json_document.h"
#include "features/content/review_variants.h"
#include "ui/context.h"

namespace qingsun {

// Appends review `review` of the page as a row numbered on from the rows already present,
// scrolled into view and selected, and saves its pictures in the row's own folder under the
// item folder (row 4 gives the folder 005), telling each picture's progress in the row.
void storeReview(AppContext& context, const std::string& itemFolder, const JsonDocument& page,
                 const ReviewVariant& variant, int review);

}  // namespace qingsun
