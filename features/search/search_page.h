#pragma once

#include <string>
#include <string_view>

#include "ui/context.h"
#include "data/json_document.h"

namespace qingsun {

// The address of one result page of the mobile search; empty when no search host is configured.
std::string searchPageUrl(std::string_view host, std::string_view keyword, long long page);

// Fetches one result page into the document. A failed request, an answer that is not JSON or a
// missing search host all leave a document whose "listItem" counts 0.
void loadSearchPage(JsonDocument& document, const AppContext& context, std::string_view keyword, long long page);

}  // namespace qingsun
