// Tab 6: every review of an item, paged from the marketplace's review list by a worker, each
// a row of the list with its pictures saved under the output folder.

#include <algorithm>
#include <optional>

#include "features/content/handlers.h"
#include "features/content/item_content_state.h"
#include "features/content/item_page.h"
#include "features/content/review_store.h"
#include "features/content/safe_names.h"
#include "net/fetch_inet.h"
#include "net/fetch_object.h"
#include "net/worker_stop.h"
#include "text/leading_integer.h"
#include "text/text_helpers.h"
#include "text/url_codec.h"

namespace qingsun {

namespace {

constexpr ControlRef kLinkBox = mainControl("编辑框_产品地址");
constexpr ControlRef kButton = mainControl("按钮_开始采集");
constexpr ControlRef kReviewList = mainControl("超级列表框_评价");
constexpr ControlRef kProgress = mainControl("进度");
constexpr std::string_view kIdleCaption = "开始采集";
constexpr std::string_view kRunningCaption = "停止采集";
constexpr int kReviewsPerTaobaoPage = 20;
// The marketplace pages no item's reviews further than this; a larger count in an answer is
// taken as this many pages rather than trusted to walk for ever.
constexpr int kMaxReviewPages = 500;
// A Tmall page without a page count is asked for again this many times at most.
constexpr int kTmallRetries = 5;
constexpr int kPagePauseMs = 100;

// The item a collection is for, named by the link as it reads when the collection starts.
struct CollectedItem {
    std::string id;
    std::string sellerId;
    std::string folder;
};

// One collection: the item, the page being read, the reviews stored and the pages that could
// not be read.
struct Collection {
    AppContext& context;
    const ReviewVariant& variant;
    CollectedItem item;
    JsonDocument document{};
    int stored = 0;
    std::vector<int> unreadPages{};
};

// What one page held.
enum class PageRead { Reviews, NoReviews, NoList };

// The item folder is made before the first page.
CollectedItem prepare(AppContext& context, const ReviewVariant& variant, std::string_view itemPage) {
    Controls& controls = context.controls;
    const ItemIdMatch id = itemIdOf(controls.getText(kLinkBox));
    CollectedItem item{id.id, textBetween(itemPage, variant.sellerLeft, variant.sellerRight), {}};
    item.folder = controls.programDirectory() + "/" + safeName(replaceAll(id.match, "id=", "IMG", LetterCase::Ignore), "未命名");
    controls.createFolder(item.folder);
    return item;
}

// The pages a count in an answer stands for, within 1 and the cap.
int pageCount(long long pages) { return static_cast<int>(std::clamp<long long>(pages, 1, kMaxReviewPages)); }

// A JSONP answer's argument: the text between the first "(" and the last ")", so that a ")"
// inside a review text does not cut the answer short.
std::string_view jsonpArgument(std::string_view answer) {
    const std::size_t open = answer.find('(');
    const std::size_t close = answer.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    return answer.substr(open + 1, close - open - 1);
}

// One page of reviews as text, percent escapes resolved.
std::string fetchReviewPage(const Collection& collection, int page) {
    const AppContext& context = collection.context;
    const std::string url = reviewPageUrl(collection.variant, {context.config.hosts.*collection.variant.host,
                                                              collection.item.id, collection.item.sellerId, page,
                                                              context.config.review.token});
    const std::string body = collection.variant.transport == ReviewTransport::Inet
                                 ? fetchUrlInet(url, {}, context.network).body
                                 : fetchUrlObject(url, {}, context.network).body;
    return urlDecode(body, Charset::Utf8);
}

// Loads the page's JSON and appends its reviews. A page whose answer holds no review list is
// remembered as unread, unless it is the page after the last one, which holds nothing.
PageRead storePage(Collection& collection, int page, std::string_view json, bool pastTheLast = false) {
    const bool loaded = collection.document.load(json);
    if (!loaded || collection.document.typeAt(collection.variant.list) != JsonKind::Array) {
        if (!pastTheLast) collection.unreadPages.push_back(page);
        return PageRead::NoList;
    }
    const int count = collection.document.countAt(collection.variant.list);
    for (int review = 0; review < count; ++review) {
        collection.context.controls.processEvents();
        storeReview(collection.context, collection.item.folder, collection.document, collection.variant, review);
        ++collection.stored;
    }
    return count > 0 ? PageRead::Reviews : PageRead::NoReviews;
}

// The end of a collection that ran to its last page: the button is ready for the next one, and
// the user learns where the pictures went and which pages could not be read. Pages without a
// review list are said, so that a refused or broken answer never passes for an item without
// reviews.
void finish(const Collection& collection) {
    Controls& controls = collection.context.controls;
    controls.setText(kButton, kIdleCaption);
    const std::string saved =
        "共" + std::to_string(collection.stored) + "条评价，评价图片保存在：" + collection.item.folder;
    const std::vector<int>& pages = collection.unreadPages;
    if (pages.empty()) {
        controls.showMessage("评价采集完毕！" + saved, std::nullopt, MessageIcon::Information);
        return;
    }
    constexpr std::size_t kNamed = 10;
    std::string list;
    for (std::size_t i = 0; i < pages.size() && i < kNamed; ++i) list += (i ? "、" : "") + std::to_string(pages[i]);
    if (pages.size() > kNamed) list += "等" + std::to_string(pages.size()) + "页";
    controls.showMessage("评价采集结束，第" + list + "页没有读到评价\n" + saved, std::nullopt, MessageIcon::Warning);
}

void collectTaobaoReviews(AppContext& context, std::string_view itemPage) {
    Collection collection{context, kTaobaoReviews, prepare(context, kTaobaoReviews, itemPage)};
    std::optional<long long> total;
    for (int page = 1;; ++page) {
        const std::string answer = fetchReviewPage(collection, page);
        const std::string totalText = textBetween(answer, "\"total\":", "\"");
        if (!totalText.empty()) total = std::max(0LL, leadingInteger(totalText));
        // The total of reviews gives the pages; one more than full pages, as the marketplace
        // counts, so a total of 40 asks for a third page that holds nothing.
        const int pages = pageCount(total.value_or(0) / kReviewsPerTaobaoPage + 1);
        context.controls.setText(kProgress, std::to_string(page) + "/" + std::to_string(pages));
        const bool pastTheLast = total && static_cast<long long>(page - 1) * kReviewsPerTaobaoPage >= *total;
        const PageRead read = storePage(collection, page, jsonpArgument(answer), pastTheLast);
        context.controls.waitWithEvents(kPagePauseMs);
        // Nothing follows a page that came back empty.
        if (page >= pages || pastTheLast || read == PageRead::NoReviews) break;
    }
    finish(collection);
}

void collectTmallReviews(AppContext& context, std::string_view itemPage) {
    Controls& controls = context.controls;
    const std::chrono::milliseconds firstPause = context.states.get<ItemContentState>().firstReviewRetryPause;
    Collection collection{context, kTmallReviews, prepare(context, kTmallReviews, itemPage)};
    for (int page = 1;; ++page) {
        controls.processEvents();
        std::string json;
        long long lastPage = 0;
        // An answer without a page count is asked for again after a pause that doubles each
        // time; after the last try the collection gives up and says so.
        for (int attempt = 0;; ++attempt) {
            controls.processEvents();
            json = std::string(jsonpArgument(fetchReviewPage(collection, page)));
            lastPage = leadingInteger(textBetween(json, "lastPage\":", ","));
            if (lastPage > 0) break;
            if (attempt == kTmallRetries) {
                controls.setText(kButton, kIdleCaption);
                controls.showMessage("评价页面没有数据，采集结束", std::nullopt, MessageIcon::Warning);
                return;
            }
            pauseUnlessStopped(firstPause * (1 << attempt));
        }
        const int pages = pageCount(lastPage);
        const PageRead read = storePage(collection, page, json);
        controls.setText(kProgress, std::to_string(page) + "/" + std::to_string(pages));
        controls.waitWithEvents(kPagePauseMs);
        if (page >= pages || read == PageRead::NoReviews) break;
    }
    finish(collection);
}

}  // namespace

void collectReviews(AppContext& context) {
    const ObjectResult item = fetchUrlObject(context.controls.getText(kLinkBox), {}, context.network);
    // Read in the character set the page declares before its title is looked at.
    const std::string page = pageTextOf(item.body);
    if (page.find("-淘宝网</title>") != std::string::npos)
        collectTaobaoReviews(context, page);
    else
        collectTmallReviews(context, page);
}

void toggleReviewCollection(AppContext& context) {
    Controls& controls = context.controls;
    if (controls.getText(kLinkBox).empty()) {
        controls.showMessage("请输入采集的链接谢谢合作！");
        return;
    }
    ItemContentState& state = context.states.get<ItemContentState>();
    if (controls.getText(kButton) == kIdleCaption) {
        controls.setText(kButton, kRunningCaption);
        state.reviewWorker = controls.startWorker("review collection", [&context] { collectReviews(context); });
    } else {
        controls.setText(kButton, kIdleCaption);
        controls.stopWorker(state.reviewWorker);
    }
}

void clearReviewTab(AppContext& context) {
    Controls& controls = context.controls;
    controls.setText(kLinkBox, "");
    controls.listClear(kReviewList);
    // A running collection goes on; the next click with a link takes the stop branch.
    controls.setText(kButton, kRunningCaption);
}

}  // namespace qingsun
