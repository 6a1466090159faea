#include <span>
#include <string>
#include <vector>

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

// The search asks for this many items a page; a page that could not be read is counted as a
// full one, so the rows after it keep the numbers their pages give them.
constexpr int kItemsPerPage = 20;

struct FailedPage {
    long long page;
    std::string problem;
};

// Names the pages that could not be read, so a list with holes is never taken for the whole.
void reportFailedPages(Controls& controls, const std::vector<FailedPage>& failed, bool rowsAfterAFailure) {
    std::string text = "有" + std::to_string(failed.size()) + "页没能读取，列出的是其余各页的商品：";
    for (const FailedPage& page : failed) text += "\n第" + std::to_string(page.page) + "页：" + page.problem;
    if (rowsAfterAFailure)
        text += "\n没能读取的页按每页" + std::to_string(kItemsPerPage) + "个商品计，其后各行的排名是它们所在页的名次。";
    controls.showMessage(text, kHintTitle, MessageIcon::Warning);
}

// Lists the items of pages 1 to the typed count, each row numbered by its overall place in the
// search (the paid placements of tab 1 too, so a row reads the same rank as the rank finders).
// A page that fails to load adds nothing and the next one is tried; the user is told which pages
// failed and why. Esc (or closing the window) gives up the page in flight; the rows so far stay.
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
    long long itemsBefore = 0;
    JsonDocument document;
    std::vector<FailedPage> failed;
    PageFetch lastFailure;
    bool anyResultPage = false;
    bool rowsAfterAFailure = false;
    for (long long page = 1; page <= pages && !controls.stopRequested(); ++page) {
        // The keyword is read for every page: it may be edited while the listing runs.
        const std::string keyword = controls.getText(listing.keywordBox);
        const PageFetch fetch = loadSearchPage(document, context, keyword, page);
        if (fetch.outcome == PageOutcome::ResultPage) {
            anyResultPage = true;
            const int count = document.countAt("listItem");
            for (int k = 0; k < count; ++k) {
                const std::string item = itemPath(k);
                if (listing.paidOnly && !isPaidPlacement(document, item)) continue;
                addItemRow(controls, list, itemsBefore + k + 1, document, item, listing.columns);
                rowsAfterAFailure = rowsAfterAFailure || !failed.empty();
            }
            itemsBefore += count;
        } else if (controls.stopRequested()) {
            break;  // the user gave up the page in flight: it did not fail, it was not waited for
        } else {
            failed.push_back({page, fetch.problem});
            lastFailure = fetch;
            itemsBefore += kItemsPerPage;
        }
        // The window paints this page's rows (user input still waits) before the next request.
        if (context.network.whileWaiting) context.network.whileWaiting();
    }
    if (failed.empty()) return;
    if (!anyResultPage) return reportSearchUnreachable(controls, lastFailure);
    reportFailedPages(controls, failed, rowsAfterAFailure);
}

}  // namespace

void listKeywordRanking(AppContext& context) { runListing(context, kKeywordRanking); }

void listPaidPlacements(AppContext& context) { runListing(context, kPaidPlacements); }

}  // namespace qingsun
