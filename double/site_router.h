#pragma once

#include <string>

#include "double/http_service.h"
#include "double/page_context.h"

namespace qingsun::fake {

// The handler of one site: its own pages, plus the /t/ test pages every site answers.
HttpHandler siteHandler(const std::string& site, const PageContext& context);

}  // namespace qingsun::fake
