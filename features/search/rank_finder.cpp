#include <string>

#include "features/search/handlers.h"
#include "features/search/result_columns.h"
#include "features/search/search_page.h"

namespace qingsun {

namespace {

struct RankSearch {
    ControlRef keywordBox;
    ControlRef idBox;
    ControlRef resultLabel;
    std::string_view labelPrefix;
    int pageLimit;
    bool paidOnly;
    std::string_view missingInput;
    std::string_view found;
    std::string_view notFound;
};

constexpr RankSearch kOrganic{mainControl("编辑框_关键词pm"), mainControl("编辑框_id"), mainControl("透明标签jg"), "综合手机端排名查询：", 10, false,
                              "请填写关键词", "恭喜你宝贝正常！", "手机前10屏没有找到亲的商品！"};
constexpr RankSearch kPaid{mainControl("编辑框_关键词ztc"), mainControl("编辑框_idztc"), mainControl("透明标签ztc"), "手机端直通车综合排名：", 20, true,
                           "请填内容", "恭喜您直通车正常", "很遗憾没有找到您的直通车"};

// The place (1 to 20) within the page of the first matching item, or 0. The id box is read for
// every item and compared byte for byte, so an id typed with a space is never found.
int placeOnPage(Controls& controls, const JsonDocument& document, const RankSearch& search) {
    const int count = document.countAt("listItem");
    for (int k = 0; k < count; ++k) {
        const std::string item = itemPath(k);
        if (search.paidOnly && !isPaidPlacement(document, item)) continue;
        if (itemMember(document, item, "itemNumId") == controls.getText(search.idBox)) return k + 1;
    }
    return 0;
}

void findRank(AppContext& context, const RankSearch& search) {
    Controls& controls = context.controls;
    if (controls.getText(search.keywordBox).empty() || controls.getText(search.idBox).empty()) {
        controls.showMessage(search.missingInput, "朔岚电商学院友情提示：");
        return;
    }
    JsonDocument document;
    bool found = false;
    bool anyAnswered = false;
    PageFetch last;
    for (int page = 1; page <= search.pageLimit && !found; ++page) {
        // Esc (or closing the window) ends the search after the page in flight, without a verdict.
        if (controls.stopRequested()) return;
        last = loadSearchPage(document, context, controls.getText(search.keywordBox), page);
        anyAnswered = anyAnswered || last.answered;
        if (const int place = placeOnPage(controls, document, search); place > 0) {
            controls.setText(search.resultLabel,
                             std::string(search.labelPrefix) + std::to_string(place) + "名");
            found = true;
        }
    }
    // Not one page loaded: the item's rank is unknown, not "not in the first pages".
    if (!anyAnswered) return reportSearchUnreachable(controls, last);
    controls.showMessage(found ? search.found : search.notFound);
}

}  // namespace

void findOrganicRank(AppContext& context) { findRank(context, kOrganic); }

void findPaidRank(AppContext& context) { findRank(context, kPaid); }

}  // namespace qingsun
