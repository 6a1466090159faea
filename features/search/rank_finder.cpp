#include <string>

#include "features/search/handlers.h"
#include "features/search/rank_search.h"

namespace qingsun {

namespace {

struct RankSearch {
    ControlRef keywordBox;
    ControlRef idBox;
    ControlRef resultLabel;
    std::string_view labelPrefix;
    RankKind kind;
    std::string_view missingInput;
    std::string_view found;
    std::string_view notFound;
};

constexpr RankSearch kOrganic{mainControl("编辑框_关键词pm"), mainControl("编辑框_id"), mainControl("透明标签jg"), "综合手机端排名查询：",
                              RankKind::Organic, "请填写关键词", "恭喜你宝贝正常！", "手机前10屏没有找到亲的商品！"};
constexpr RankSearch kPaid{mainControl("编辑框_关键词ztc"), mainControl("编辑框_idztc"), mainControl("透明标签ztc"), "手机端直通车综合排名：",
                           RankKind::Paid, "请填内容", "恭喜您直通车正常", "很遗憾没有找到您的直通车"};

void findRank(AppContext& context, const RankSearch& search) {
    Controls& controls = context.controls;
    RankQuery query{controls.getText(search.keywordBox), controls.getText(search.idBox), search.kind};
    if (query.keyword.empty() || query.itemId.empty()) {
        controls.showMessage(search.missingInput, "朔岚电商学院友情提示：");
        return;
    }
    // The label shows this search's answer only: the previous item's rank goes before the first
    // request, so a miss or a stop never leaves it standing.
    controls.setText(search.resultLabel, search.labelPrefix);
    // Esc (or closing the window) ends the search after the page in flight, without a verdict
    // and without a check in the history.
    const std::optional<RankSearchRun> run = runRankSearch(context, query, [&controls] { return controls.stopRequested(); });
    if (!run) return;
    const RankCheck& check = run->check;
    if (check.status == RankStatus::Ranked)
        controls.setText(search.resultLabel, std::string(search.labelPrefix) + rankPlaceText(check));
    // Every finished search is kept; a history that cannot take it is said, never passed over.
    if (const RankCheckLinks& links = context.states.get<RankCheckLinks>(); links.record) {
        if (const std::string error = links.record(context, check); !error.empty())
            controls.showMessage("排名记录没能保存：" + error, "朔岚电商学院友情提示：", MessageIcon::Warning);
    }
    // Not one page loaded: the item's rank is unknown, not "not in the first pages".
    if (!run->anyAnswered) return reportSearchUnreachable(controls, run->last);
    controls.showMessage(check.status == RankStatus::Ranked ? search.found : search.notFound);
}

}  // namespace

void findOrganicRank(AppContext& context) { findRank(context, kOrganic); }

void findPaidRank(AppContext& context) { findRank(context, kPaid); }

}  // namespace qingsun
