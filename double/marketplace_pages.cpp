/*
 * Builds the fake marketplace's answers from the data store: search pages as JSON, suggestions and
 * review pages as JSONP wrapped in the request's callback, item and description pages as HTML, and
 * image bytes. Each handler reads its query values, finds the keyword, stem or item in
 * context.data, and builds the body by string concatenation. Every generated value (ids, prices,
 * counts, photo names) is computed from the keyword index, page, place or review number, so it
 * comes out the same on every run. context.search can replace a search answer or reorder its items
 * between calls. The image names that the item and review pages write are the ones staticPage
 * strips and resolves.
 */
#include "double/marketplace_pages.h"

#include <charconv>
#include <chrono>
#include <thread>

#include "data/json_text.h"
#include "text/code_page.h"

namespace qingsun::fake {

namespace {

constexpr int kItemsPerPage = 20;
constexpr int kReviewsPerPage = 20;
// Target byte size of one search item object once the clickUrl padding is added.
constexpr std::size_t kSearchItemSize = 1500;
// Images whose names start so are answered only after a pause, for stopping a download by hand
// or in a test while a request is in flight.
constexpr std::string_view kSlowImagePrefix = "slow-";
constexpr auto kSlowImagePause = std::chrono::seconds(5);  // a page of 20 comes to about 30 KiB, as the real one
// Chosen by place % 5, so places 5, 10, 15 and 20 share the first entry.
const char* const kLocations[] = {"浙江 杭州", "广东 广州", "上海", "江苏 苏州", "福建 泉州"};

// Parses a leading decimal number from a query value; a missing value or one without leading
// digits keeps the fallback, since from_chars leaves value untouched on failure, while "3abc"
// gives 3.
int numberOf(const std::optional<std::string>& text, int fallback) {
    int value = fallback;
    if (text) std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

// Paid places get isP4p "true" and no commentCount field.
bool isPaidPlace(int place) { return place == 3 || place == 9 || place == 16; }

std::string searchItem(const SearchKeyword& keyword, int page, int place, const PageContext& context) {
    // Ids encode keyword, page and place. For example, keyword index 2, page 3, place 5 gives
    // 600020000305, so no two positions of one keyword share an id.
    const long long id = 600000000000LL + keyword.index * 10000000LL + page * 100LL + place;
    const bool paid = isPaidPlace(place);
    std::string title = keyword.text + " 第" + std::to_string(page) + "页第" + std::to_string(place) + "款 夏季新款";
    // The real answer carries percent escapes in some texts; the client decodes the whole page.
    if (page == 1 && place == 1) title = "%E9%99%90%E6%97%B6%E7%89%B9%E4%BB%B7 " + title;
    std::string item = "{\"item_id\":\"" + std::to_string(id) + "\",\"title\":" + jsonString(title) +
                       ",\"sold\":\"" + std::to_string(5000 - page * 40 - place) + "\"";
    // Paid places omit commentCount, so a client must cope with the field being absent.
    if (!paid) item += ",\"commentCount\":\"" + std::to_string(place * 13 + page) + "\"";
    item += ",\"nick\":" + jsonString("店铺" + std::to_string(place % 7 + 1) + "号");
    // The last place on each page omits isB2c, so that field is also sometimes absent.
    if (place != kItemsPerPage) item += std::string(",\"isB2c\":\"") + (place % 2 ? "1" : "0") + "\"";
    item += ",\"originalPrice\":\"" + std::to_string(100 + place) + ".00\",\"priceWap\":\"" +
            std::to_string(60 + place) + ".50\",\"isP4p\":\"" + (paid ? "true" : "false") + "\",\"itemNumId\":\"" +
            std::to_string(id) + "\",\"location\":" + jsonString(kLocations[place % 5]) +
            ",\"pic_path\":\"//" + context.sites.at("static") + "/img/" + (place % 2 ? "a.jpg" : "b.jpg") +
            "\",\"url\":\"//" + context.sites.at("item_taobao") + "/item.htm?id=" + std::to_string(id) +
            "\",\"userId\":\"" + std::to_string(2200000000LL + place) + "\",\"shipping\":\"0.00\",\"act\":\"" +
            std::to_string(place * 7) + "\",\"iconList\":\"baoyou,qitian,xinpin\"";
    // Padding in a field no client reads, so that a page weighs what the marketplace's does.
    const std::size_t padding = item.size() + 20 < kSearchItemSize ? kSearchItemSize - item.size() - 20 : 0;
    // The filler is a growing run of "trace_N_" pieces, cut to exactly the padding length below;
    // an item already near the target size gets padding 0 and an empty clickUrl.
    std::string filler;
    while (filler.size() < padding) filler += "trace_" + std::to_string(filler.size()) + "_";
    item += ",\"clickUrl\":\"" + filler.substr(0, padding) + "\"}";
    return item;
}

// Review n of an item has the photos its data gives, repeated over the reviews; without them
// three when n is a multiple of 3, one (PNG) when n leaves 2, else none.
int photoCount(const ItemEntry& item, int review) {
    // Photo counts are cycled by (review - 1). For example, with reviewPhotos {2, 0}, review 1
    // gets 2 photos, review 2 gets 0 and review 3 gets 2 again.
    if (!item.reviewPhotos.empty()) return item.reviewPhotos[(review - 1) % item.reviewPhotos.size()];
    return review % 3 == 0 ? 3 : (review % 3 == 2 ? 1 : 0);
}

std::string reviewPhotoName(const ItemEntry& item, int review, int photo) {
    // Every review from slowReviewsFrom onward gets the slow prefix, so staticPage pauses before
    // answering its photos; a value of 0 or below disables this.
    const bool slow = item.slowReviewsFrom > 0 && review >= item.slowReviewsFrom;
    // The extension follows review % 3, not the photo count's source. For item id "12", review 5,
    // photo 1 this gives "r12-5-1.png".
    return std::string(slow ? kSlowImagePrefix : "") + "r" + item.id + "-" + std::to_string(review) + "-" +
           std::to_string(photo) + (review % 3 == 2 ? ".png" : ".jpg");
}

std::string reviewText(const ItemEntry& item, int review, std::string_view body) {
    std::string text = "第" + std::to_string(review);
    text += body;
    // Only the second review carries the item's aside text.
    if (review == 2) text += item.reviewAside;
    return text;
}

HttpResponse gbkPage(std::string utf8Html) {
    // Converts the page to GBK and names the charset in the header, unlike itemPageIn.
    return HttpResponse::text(200, utf8ToGbk(utf8Html), "text/html; charset=gbk");
}

// An item page in the character set its data names; the meta tag is the only place that says
// which, as the header names none.
HttpResponse itemPageIn(const std::string& charset, const std::string& utf8Html) {
    // An empty charset writes no meta tag; the page is then sent in GBK, since only the exact
    // string "utf-8" keeps UTF-8.
    const std::string meta = charset.empty() ? std::string() : "<meta charset=\"" + charset + "\">\n";
    // The callers' HTML starts inside <head> and closes it itself, so this prefix supplies only
    // the doctype, the opening tags and the meta line.
    std::string html = "<!DOCTYPE html>\n<html><head>\n" + meta + utf8Html;
    return HttpResponse::text(200, charset == "utf-8" ? html : utf8ToGbk(html), "text/html");
}

// What a blocked or logged-out search, or one whose layout changed, answers instead of results.
std::optional<HttpResponse> notAResultPage(const std::string& answer) {
    // Any answer other than these three gives nullopt, and the caller builds a normal result page.
    if (answer == "login")
        return HttpResponse::text(200, "<!DOCTYPE html><html><head><title>登录</title></head><body><form action=\"/login\">"
                                       "请先登录</form></body></html>", "text/html; charset=utf-8");
    if (answer == "blocked")
        return HttpResponse::text(200, "{\"ret\":[\"FAIL_SYS_USER_VALIDATE::请完成安全验证\"],\"data\":{}}",
                                  "application/json;charset=UTF-8");
    if (answer == "layout")
        return HttpResponse::text(200, "{\"wlsort\":\"14\",\"page\":\"1\",\"itemsArray\":[]}", "application/json;charset=UTF-8");
    return std::nullopt;
}

HttpResponse notFound() { return HttpResponse::text(404, "<html><body>404 not found</body></html>", "text/html"); }

std::string stripThumbnailSuffix(std::string name) {
    // "a.jpg_60x60q90.jpg" and "a.jpg_430x430q90.jpg" are sizes of "a.jpg".
    if (const std::size_t cut = name.find("_"); cut != std::string::npos && name.ends_with("q90.jpg")) name.resize(cut);
    return name;
}

}  // namespace

HttpResponse searchPage(const HttpRequest& request, const PageContext& context) {
    const std::string q = request.queryValue("q").value_or("");
    const int page = numberOf(request.queryValue("page"), 1);
    const SearchKeyword* keyword = nullptr;
    // If several keywords have the same text, the last one wins.
    for (const SearchKeyword& candidate : context.data.keywords)
        if (candidate.text == q) keyword = &candidate;
    // A forced answer from the control API overrides the results, even for known keywords.
    if (std::optional<HttpResponse> odd = notAResultPage(context.search.answer())) return *odd;
    std::string json = "{\"wlsort\":\"14\",\"page\":\"" + std::to_string(page) + "\",\"totalPage\":\"" +
                       std::to_string(keyword ? keyword->pages : 0) + "\",\"listItem\":[";
    if (keyword && page >= 1 && page <= keyword->pages) {
        for (int place = 1; place <= kItemsPerPage; ++place) {
            if (place > 1) json += ",";
            // The control API may have moved items; a newcomer comes from beyond the last page.
            const int item = context.search.itemAt(keyword->text, page * 100 + place);
            // A newcomer is rendered as if on page pages + page, so its id and title match no item
            // on any real page.
            if (item == SearchArrangement::kNewcomer) json += searchItem(*keyword, keyword->pages + page, place, context);
            else json += searchItem(*keyword, item / 100, item % 100, context);
        }
    }
    json += "]}";
    return HttpResponse::text(200, json, "application/json;charset=UTF-8");
}

HttpResponse suggestPage(const HttpRequest& request, const PageContext& context) {
    const std::string q = request.queryValue("q").value_or("");
    // The JSONP callback name defaults when the request gives none, and the body is always wrapped
    // in it.
    const std::string callback = request.queryValue("callback").value_or("jsonp2122");
    std::string json = "{\"result\":[";
    const SuggestStem* stem = nullptr;
    for (const SuggestStem& candidate : context.data.stems)
        if (candidate.text == q) stem = &candidate;
    if (stem) {
        for (std::size_t i = 0; i < stem->suggestions.size(); ++i)
            json += (i ? ",[" : "[") + jsonString(stem->suggestions[i].first) + "," + jsonString(stem->suggestions[i].second) + "]";
    }
    json += "]";
    // The "magic" tag group appears only for a known stem with hot tags; a tag with an empty type
    // omits the type key.
    if (stem && !stem->hotTags.empty()) {
        json += ",\"magic\":[{\"index\":\"1\",\"type\":\"tag_group\",\"data\":[[";
        for (std::size_t i = 0; i < stem->hotTags.size(); ++i) {
            json += (i ? ",{\"title\":" : "{\"title\":") + jsonString(stem->hotTags[i].first);
            if (!stem->hotTags[i].second.empty()) json += ",\"type\":" + jsonString(stem->hotTags[i].second);
            json += "}";
        }
        json += "]]}]";
    }
    json += "}";
    return HttpResponse::text(200, callback + "(" + json + ")", "text/html;charset=UTF-8");
}

HttpResponse itemPage(const HttpRequest& request, const PageContext& context, bool tmall) {
    // Only the exact path /item.htm is served; anything else, including other paths on the item
    // host, is 404.
    if (request.path != "/item.htm") return notFound();
    // The item is looked up together with the tmall flag, so an id that exists only for the other
    // kind of site gets 404.
    const ItemEntry* item = context.data.item(request.queryValue("id").value_or(""), tmall);
    if (!item) return notFound();
    const std::string& staticHost = context.sites.at("static");
    std::string html;
    if (!tmall) {
        std::string images;
        for (const std::string& image : item->images)
            images += (images.empty() ? "\"//" : ",\"//") + staticHost + "/img/" + image + "\"";
        html = "<meta name=\"microscope-data\" content=\"pageId=1;prototypeId=2;siteCategory=1;shopId=108;userid=" +
               item->seller + ";\">\n<title>" + item->title + "-淘宝网</title>\n</head><body>\n"
               "<div id=\"J_Title\"><h3 class=\"tb-main-title\" data-title=\"" + item->title + "\">" + item->title +
               "</h3></div>\n<script>\nvar g_config = {\n    idata: {\n        item: {\n            id: \"" + item->id +
               "\",\n            auctionImages    : [" + images + "]\n        }\n    },\n"
               "    descUrl          : location.protocol==='http:' ? '//" + context.sites.at("plain") + "/desc/" +
               item->id + ".htm' : '//" + staticHost + "/desc/" + item->id + ".htm',\n    sellerId: \"" + item->seller +
               "\"\n};\n</script>\n</body></html>\n";
    } else {
        std::string thumbs;
        for (const std::string& image : item->images)
            thumbs += "<li><a href=\"#\"><img src=\"//" + staticHost + "/img/" + image + "_60x60q90.jpg\" /></a></li>\n";
        html = "<title>" + item->title +
               "-tmall.com天猫</title>\n</head><body>\n<div class=\"tb-booth\"><a href=\"javascript:;\">"
               "<img id=\"J_ImgBooth\" alt=\"" + item->title + "\" src=\"//" + staticHost + "/img/" +
               (item->images.empty() ? std::string("a.jpg") : item->images.front()) +
               "_430x430q90.jpg\" data-hasZoom=\"700\" ></a></div>\n<ul id=\"J_UlThumb\">\n" + thumbs +
               "</ul>\n<script>TShop.Setup({\"api\":{\"httpsDescUrl\":\"//" + staticHost + "/desc/" + item->id +
               ".htm\"},\"itemDO\":{\"itemId\":\"" + item->id + "\",\"userId\":\"" + item->seller + "\"}});</script>\n"
               "</body></html>\n";
    }
    return itemPageIn(item->charset, html);
}

HttpResponse staticPage(const HttpRequest& request, const PageContext& context) {
    if (request.path.starts_with("/img/")) {
        // Drops the "/img/" prefix (five characters), then any size suffix; the slow prefix is
        // checked after stripping, so "slow-a.jpg_60x60q90.jpg" also pauses.
        std::string name = stripThumbnailSuffix(request.path.substr(5));
        if (name.starts_with(kSlowImagePrefix)) {
            // Blocks this request's thread for the whole pause before any byte is sent.
            std::this_thread::sleep_for(kSlowImagePause);
            // The image is stored under its name without the prefix.
            name.erase(0, kSlowImagePrefix.size());
        }
        const std::string* bytes = context.data.image(name);
        if (!bytes) return notFound();
        // Only a ".png" name is typed as PNG; every other name is sent as JPEG.
        return HttpResponse::text(200, *bytes, name.ends_with(".png") ? "image/png" : "image/jpeg");
    }
    if (request.path.starts_with("/desc/") && request.path.ends_with(".htm")) {
        // Takes off "/desc/" (6) and ".htm" (4). For example, "/desc/123.htm" has size 13, so
        // substr(6, 3) gives "123". The lookup is by id alone, and item->tmall then picks the
        // layout.
        const ItemEntry* item = context.data.itemById(request.path.substr(6, request.path.size() - 10));
        if (!item) return notFound();
        const std::string& staticHost = context.sites.at("static");
        std::string html;
        if (!item->tmall) {
            // Non-tmall descriptions are a JS assignment of an HTML string, not an HTML document.
            html = "var desc='<p>";
            for (const std::string& image : item->descriptionImages)
                html += "<img src=\"https://" + staticHost + "/img/" + image + "\" align=\"absmiddle\">";
            html += "</p>';\n";
        } else {
            html = "<div class=\"content ke-post\">\n";
            for (const std::string& image : item->descriptionImages)
                html += "<p><img align=\"absmiddle\" src=\"https://" + staticHost + "/img/" + image + "\"></p>\n";
            html += "</div>\n";
        }
        return gbkPage(html);
    }
    return notFound();
}

HttpResponse taobaoReviewPage(const HttpRequest& request, const PageContext& context) {
    const std::string callback = request.queryValue("callback").value_or("jsonp_tbcrate_reviews_list");
    // The token goes out already escaped, so it is compared as sent.
    if (request.rawQueryValue("ua").value_or("") != reviewToken())
        return HttpResponse::text(200, callback + "({\"url\":\"//login\",\"rgv587_flag\":\"sm\"})", "text/javascript");
    const ItemEntry* item = context.data.item(request.queryValue("auctionNumId").value_or(""), false);
    const int page = numberOf(request.queryValue("currentPageNum"), 1);
    const int total = item ? item->reviews : 0;
    std::string json = "{\"qnaDisabled\":true,\"watershed\":100,\"total\":" + std::to_string(total) + ",\"comments\":[";
    // Page p covers reviews (p - 1) * 20 + 1 up to 20 further reviews, stopping at total. For
    // example, page 2 of 25 reviews lists reviews 21 to 25. An unknown item lists none.
    for (int n = (page - 1) * kReviewsPerPage + 1, shown = 0; item && n <= total && shown < kReviewsPerPage; ++n, ++shown) {
        json += shown ? ",{" : "{";
        json += "\"rateId\":\"" + std::to_string(900000 + n) + "\",\"content\":" +
                jsonString(reviewText(*item, n, "条评价：宝贝很好，物流很快，好评！")) +
                ",\"date\":\"2021年03月07日 12:00\",\"photos\":[";
        for (int k = 1; k <= photoCount(*item, n); ++k)
            json += std::string(k > 1 ? "," : "") + "{\"url\":\"//" + context.sites.at("static") + "/img/" +
                    reviewPhotoName(*item, n, k) + "\",\"receiveId\":0}";
        json += "],\"user\":{\"nick\":" + jsonString("买家" + std::to_string(n)) + "}}";
    }
    // maxPage is total / 20 + 1. For example, 25 reviews give 2, and 40 reviews give 3.
    json += "],\"maxPage\":" + std::to_string(total / kReviewsPerPage + 1) + ",\"currentPageNum\":" + std::to_string(page) + "}";
    return HttpResponse::text(200, callback + "(" + json + ")", "text/javascript; charset=utf-8");
}

HttpResponse tmallReviewPage(const HttpRequest& request, const PageContext& context) {
    const std::string callback = request.queryValue("callback").value_or("jsonp100");
    const ItemEntry* item = context.data.item(request.queryValue("itemId").value_or(""), true);
    const int page = numberOf(request.queryValue("currentPage"), 1);
    const int total = item ? item->reviews : 0;
    // lastPage rounds up. For example, 45 reviews give (45 + 19) / 20 = 3, and 0 reviews give 0.
    const int lastPage = (total + kReviewsPerPage - 1) / kReviewsPerPage;
    std::string json = "{\"rateDetail\":{\"rateCount\":{\"total\":" + std::to_string(total) + "},";
    // Some answers come without their paginator, so without any page count.
    if (!item || item->pageCount)
        json += "\"paginator\":{\"items\":" + std::to_string(total) + ",\"lastPage\":" + std::to_string(lastPage) +
                ",\"page\":" + std::to_string(page) + "},";
    json += "\"rateList\":[";
    // Uses the same paging window as the other review page: up to 20 reviews starting at (page -
    // 1) * 20 + 1.
    for (int n = (page - 1) * kReviewsPerPage + 1, shown = 0; item && n <= total && shown < kReviewsPerPage; ++n, ++shown) {
        json += shown ? ",{" : "{";
        json += "\"id\":\"" + std::to_string(800000 + n) + "\",\"rateContent\":" +
                jsonString(reviewText(*item, n, "条天猫评价：做工精致，尺码标准。")) +
                ",\"rateDate\":\"2021-03-07 12:00:00\",\"pics\":[";
        for (int k = 1; k <= photoCount(*item, n); ++k)
            json += std::string(k > 1 ? "," : "") + "\"//" + context.sites.at("static") + "/img/" +
                    reviewPhotoName(*item, n, k) + "\"";
        json += "],\"displayUserNick\":" + jsonString("买**" + std::to_string(n)) + "}";
    }
    json += "]}}";
    return HttpResponse::text(200, callback + "(" + json + ")", "text/javascript; charset=utf-8");
}

}  // namespace qingsun::fake
