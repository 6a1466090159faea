#pragma once

#include "double/http_message.h"
#include "double/page_context.h"

namespace qingsun::fake {

// GET /search: one page of 20 items of the mobile search, as JSON.
HttpResponse searchPage(const HttpRequest& request, const PageContext& context);
// GET /sug: keyword suggestions (and hot tags) as JSONP.
HttpResponse suggestPage(const HttpRequest& request, const PageContext& context);
// GET /item.htm?id=: a Taobao or a Tmall item page (GBK).
HttpResponse itemPage(const HttpRequest& request, const PageContext& context, bool tmall);
// GET /desc/ID.htm: an item's description page; GET /img/NAME: an image.
HttpResponse staticPage(const HttpRequest& request, const PageContext& context);
// GET /feedRateList.htm and /list_detail_rate.htm: one page of reviews as JSONP.
HttpResponse taobaoReviewPage(const HttpRequest& request, const PageContext& context);
HttpResponse tmallReviewPage(const HttpRequest& request, const PageContext& context);

}  // namespace qingsun::fake
