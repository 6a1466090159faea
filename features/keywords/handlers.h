#pragma once

#include "ui/context.h"

namespace qingsun {

// Keyword suggestions and their hot tags.
void searchKeywordSuggestions(AppContext& context);

}  // namespace qingsun
