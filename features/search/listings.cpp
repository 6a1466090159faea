#include <span>

#include "features/search/handlers.h"
#include "text/leading_integer.h"
#include "features/search/result_columns.h"
#include "features/search/search_page.h"
#include "net/request_environment.h"

namespace qingsun {

namespace {

constexpr std::string_view kHintTitle = "朔岚电商学院友情提示：";

struct Listing {
    ControlRef keywordBox;
    ControlRef pageBox;
    ControlRef list;
    std::span<const ItemColumn> columns;
    bool paidOnly;
};

constexpr Listing kKeywordRanking{mainControl("编辑框_关键词"), mainControl("编辑框_页数"), mainControl("超级列表框_排名"),
                                  kRankingColumns, false};
constexpr Listing kPaidPlacements{mainControl("编辑框_直通车关键词"), mainControl("编辑框_直通车页数"),
                                  mainControl("超级列表框_直通车"), kPaidColumns, true};

// Lists the items of pages 1 to the typed count, numbered on across pages. A page that fails
// to load adds nothing and the next one is tried; when not one page could be loaded the user is
// told why. Esc (or closing the window) stops after the page in flight; the rows so far stay.
void runListing(AppContext& context, const Listing& listing) {
    Controls& controls = context.controls;
    const std::string pageText = controls.getText(listing.pageBox);
    if (pageText.empty()) {
        controls.showMessage("请填写查询的页数", kHintTitle);
        return;
    }
    const ControlRef list = listing.list;
    controls.listClear(list);
    const long long pages = leadingInteger(pageText);
    long long number = 1;
    JsonDocument document;
    PageFetch last;
    bool anyAnswered = false;
    for (long long page = 1; page <= pages && !controls.stopRequested(); ++page) {
        // The keyword is read for every page: it may be edited while the listing runs.
        const std::string keyword = controls.getText(listing.keywordBox);
        last = loadSearchPage(document, context, keyword, page);
        anyAnswered = anyAnswered || last.answered;
        const int count = document.countAt("listItem");
        for (int k = 0; k < count; ++k) {
            const std::string item = itemPath(k);
            if (listing.paidOnly && !isPaidPlacement(document, item)) continue;
            addItemRow(controls, list, number++, document, item, listing.columns);
        }
        // The window paints this page's rows (user input still waits) before the next request.
        if (context.network.whileWaiting) context.network.whileWaiting();
    }
    if (pages >= 1 && !anyAnswered) reportSearchUnreachable(controls, last);
}

}  // namespace

void listKeywordRanking(AppContext& context) { runListing(context, kKeywordRanking); }

void listPaidPlacements(AppContext& context) { runListing(context, kPaidPlacements); }

}  // namespace qingsun
