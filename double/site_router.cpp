/*
 * Maps a site name and a request to the page builder for that site, with the /t/ test pages
 * checked first so every site answers them.
 */
#include "double/site_router.h"

#include "double/marketplace_pages.h"
#include "double/service_pages.h"

namespace qingsun::fake {

namespace {

HttpResponse notFound() { return HttpResponse::text(404, "<html><body>404 not found</body></html>", "text/html"); }

// Search, suggest and the two review sites answer one path each; the item, reputation, maker, IP
// lookup, static and plain sites take every path and sort it out themselves. Any other site name
// gets 404.
HttpResponse sitePage(const std::string& site, const HttpRequest& request, const PageContext& context) {
    if (site == "search" && request.path == "/search") return searchPage(request, context);
    if (site == "suggest" && request.path == "/sug") return suggestPage(request, context);
    if (site == "item_taobao") return itemPage(request, context, false);
    if (site == "item_tmall") return itemPage(request, context, true);
    if (site == "review_taobao" && request.path == "/feedRateList.htm") return taobaoReviewPage(request, context);
    if (site == "review_tmall" && request.path == "/list_detail_rate.htm") return tmallReviewPage(request, context);
    if (site == "reputation") return reputationPage(request, context);
    if (site == "maker") return makerPage(request, context);
    if (site == "ip_lookup") return ipLookupPage(request, context);
    if (site == "static" || site == "plain") return staticPage(request, context);
    return notFound();
}

}  // namespace

HttpHandler siteHandler(const std::string& site, const PageContext& context) {
    // The context is held by reference, so it must outlive every handler; the site name is copied.
    return [site, &context](const HttpRequest& request) {
        if (isTestPage(request)) return testPage(request);
        return sitePage(site, request, context);
    };
}

}  // namespace qingsun::fake
