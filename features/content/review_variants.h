#pragma once

#include <string>
#include <string_view>

#include "settings/config.h"

namespace qingsun {

enum class ReviewTransport { Inet, Object };

// What goes after the fixed keys of a review request.
enum class ReviewFixedValue { ReviewToken, MillisecondsSinceStart };

// How one marketplace lists reviews: the request, the seller id's markers on the item page,
// and where an answer keeps each review's text and pictures. Everything else about a review
// is the same for both.
struct ReviewVariant {
    std::string HostsConfig::*host;
    std::string_view firstKey;   // path and the key of the item id
    std::string_view sellerKey;
    std::string_view pageKey;
    std::string_view fixedKeys;  // ends with the key of the fixed value
    ReviewFixedValue fixedValue;
    std::string_view stampKey;   // empty: no time stamp follows
    std::string_view tail;       // after the time stamp
    ReviewTransport transport;
    std::string_view sellerLeft, sellerRight;
    std::string_view list;            // the array of reviews
    std::string_view textMember;      // of one review
    std::string_view picturesMember;  // of one review
    std::string_view addressMember;   // of one picture; empty when the picture is its address
};

extern const ReviewVariant kTaobaoReviews;
extern const ReviewVariant kTmallReviews;

struct ReviewPageRequest {
    std::string_view host, itemId, sellerId;
    int page = 1;
    std::string_view token;  // the configured review token, sent as it is
};

// The address of one page of reviews, with fresh time values.
std::string reviewPageUrl(const ReviewVariant& variant, const ReviewPageRequest& request);

// Paths into one page's answer.
std::string reviewTextPath(const ReviewVariant& variant, int review);
std::string reviewPicturesPath(const ReviewVariant& variant, int review);
std::string reviewPicturePath(const ReviewVariant& variant, int review, int picture);

}  // namespace qingsun
