#pragma once

#include "double/http_message.h"
#include "double/page_context.h"

namespace qingsun::fake {

// The reputation service: two cookie pages (one cookie set by a script, one by a header) and
// two JSON endpoints that answer only a request carrying both cookies (an empty 403 otherwise).
HttpResponse reputationPage(const HttpRequest& request, const PageContext& context);

// The maker's site: the version file, the notice (GBK) and the download page.
HttpResponse makerPage(const HttpRequest& request, const PageContext& context);

// The public IP lookup page: the visitor's address between <center> and </center> (GBK).
HttpResponse ipLookupPage(const HttpRequest& request, const PageContext& context);

// Pages every site answers under /t/, for testing clients: echo, status, redirect, headers,
// bytes, charset pages and Basic authentication.
bool isTestPage(const HttpRequest& request);
HttpResponse testPage(const HttpRequest& request);

}  // namespace qingsun::fake
