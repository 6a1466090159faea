/*
 * Describes the two review sources as data and turns a variant into addresses and JSON paths.
 * reviewPageUrl joins the variant's keys with the request's values in a fixed order. The path
 * helpers build on one another, so the picture path extends the pictures path, which shares its
 * prefix with the text path.
 */
#include "features/content/review_variants.h"

#include "features/content/timestamp_millis.h"

namespace qingsun {

// Taobao sends the configured token, fetches through Inet, and adds a time stamp and callback
// tail.
const ReviewVariant kTaobaoReviews{
    &HostsConfig::reviewTaobao,
    "/feedRateList.htm?auctionNumId=",
    "&userNumId=",
    "&currentPageNum=",
    "&pageSize=20&rateType=&orderType=sort_weight&attribute=&sku=&hasSku=false&folded=0&ua=",
    ReviewFixedValue::ReviewToken,
    "&_ksTS=",
    "_1131&callback=jsonp_tbcrate_reviews_list",
    ReviewTransport::Inet,
    "userid=", ";",
    "comments", ".content", ".photos", ".url",
};

// Tmall sends milliseconds since start and no stamp, fetches through Object, and its pictures are
// bare address strings.
const ReviewVariant kTmallReviews{
    &HostsConfig::reviewTmall,
    "/list_detail_rate.htm?itemId=",
    "&sellerId=",
    "&order=3&currentPage=",
    "&append=0&content=1&callback=jsonp",
    ReviewFixedValue::MillisecondsSinceStart,
    "",
    "",
    ReviewTransport::Object,
    "\"userId\":\"", "\"",
    "rateDetail.rateList", ".rateContent", ".pics", "",
};

// The order is host, item id, seller id, page number, fixed keys, then the token or the
// milliseconds since start.
std::string reviewPageUrl(const ReviewVariant& variant, const ReviewPageRequest& request) {
    std::string url = "https://";
    url.append(request.host).append(variant.firstKey).append(request.itemId);
    url.append(variant.sellerKey).append(request.sellerId);
    url.append(variant.pageKey).append(std::to_string(request.page));
    url.append(variant.fixedKeys);
    if (variant.fixedValue == ReviewFixedValue::ReviewToken)
        url.append(request.token);
    else
        url.append(std::to_string(millisecondsSinceStart()));
    // The tail is only added along with a stamp, so Tmall's empty stampKey drops both.
    if (!variant.stampKey.empty()) url.append(variant.stampKey).append(timestampMillis()).append(variant.tail);
    return url;
}

std::string reviewTextPath(const ReviewVariant& variant, int review) {
    // Review 2 gives "comments[2].content" for Taobao and "rateDetail.rateList[2].rateContent" for
    // Tmall.
    return std::string(variant.list) + "[" + std::to_string(review) + "]" + std::string(variant.textMember);
}

std::string reviewPicturesPath(const ReviewVariant& variant, int review) {
    return std::string(variant.list) + "[" + std::to_string(review) + "]" + std::string(variant.picturesMember);
}

std::string reviewPicturePath(const ReviewVariant& variant, int review, int picture) {
    // Picture 0 of review 2 gives "comments[2].photos[0].url" for Taobao, but just
    // "rateDetail.rateList[2].pics[0]" for Tmall.
    return reviewPicturesPath(variant, review) + "[" + std::to_string(picture) + "]" + std::string(variant.addressMember);
}

}  // namespace qingsun
