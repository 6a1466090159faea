/*
 * Maps each window event the program handles to its handler through one static table, and
 * dispatches events by looking them up there. A row matches on window, source control or menu
 * caption, event kind and popup menu name, and events with no matching row are dropped. The
 * handler runs on whichever thread calls dispatchEvent and receives the shared AppContext.
 */
#include "app/events.h"

#include "app/list_menus.h"
#include "app/shell_handlers.h"
#include "app/version_check.h"
#include "features/analysis/handlers.h"
#include "features/community/handlers.h"
#include "features/content/handlers.h"
#include "features/keywords/handlers.h"
#include "features/lookups/handlers.h"
#include "features/search/handlers.h"
#include "features/tracking/handlers.h"

namespace qingsun {

namespace {

using E = EventKind;
// Shorthand for the main window, which owns every row of the table except the last three.
constexpr WindowId M = WindowId::Main;

// Every event the program handles; all others are ignored.
constexpr EventBinding kEvents[] = {
    {M, "", E::Created, checkVersionAndShowNotice},
    {M, kTabControl, E::TabChanged, enterTab},
    {M, "获取", E::Click, listKeywordRanking},
    {M, "获取1", E::Click, listPaidPlacements},
    {M, "获取2", E::Click, findOrganicRank},
    {M, "获取3", E::Click, findPaidRank},
    {M, "按钮搜索", E::Click, searchKeywordSuggestions},
    {M, "超级列表框关键词1", E::RightClick, showKeywordMenu},
    {M, "超级列表框1", E::RightClick, showTagMenu},
    {M, "复制关键词", E::MenuChosen, copyKeyword, "关键词联想"},
    {M, "复制标签", E::MenuChosen, copyTag, "关键词联想"},
    {M, "按钮1", E::Click, queryBuyerReputation},
    {M, "按钮_ww1", E::Click, queryListingTimes},
    {M, "按钮_开始采集", E::Click, toggleReviewCollection},
    {M, "按钮4", E::Click, clearReviewTab},
    {M, "按钮_获取信息", E::Click, fetchItemDetails},
    {M, "按钮_复制标题", E::Click, copyTitleToClipboard},
    {M, "按钮_上一张", E::Click, showPreviousImage},
    {M, "按钮_下一张", E::Click, showNextImage},
    {M, "按钮_复制图片", E::Click, copyPictureToClipboard},
    {M, "按钮_下载图片", E::Click, toggleImageDownload},
    {M, "组合框周期", E::SelectionChanged, selectChartPeriod},
    {M, "按钮2", E::Click, drawRankChart},
    {M, "按钮3", E::Click, showCloudAnalysisNotice},
    {M, "按钮5", E::Click, fetchVideoResources},
    {M, "组合框查询", E::SelectionChanged, selectAccountKind},
    {M, "按钮_cx", E::Click, queryAccountReports},
    {M, "按钮_曝光", E::Click, openAccountReportWindow},
    {M, "组合框店铺", E::SelectionChanged, selectShopSearchKind},
    {M, "按钮店铺搜索", E::Click, queryShopComplaints},
    {M, "按钮店铺曝光", E::Click, openShopComplaintWindow},
    {M, "超级列表框店铺", E::RightClick, showShopMenu},
    {M, "打开链接", E::MenuChosen, openComplaintLink, "打开店铺"},
    {M, "打开商品", E::MenuChosen, openRankedItem, "手机综合查询"},
    {M, "打开直通车商品", E::MenuChosen, openPaidItem, "直通车综合查询"},
    {M, "评价复制", E::MenuChosen, copyReview, "复制评价"},
    {M, "导出全部信息", E::MenuChosen, exportRankingList, "手机综合查询"},
    // The three result lists whose popups have no other way to be shown.
    {M, "超级列表框_排名", E::RightClick, showRankMenu},
    {M, "超级列表框_直通车", E::RightClick, showPaidMenu},
    {M, "超级列表框_评价", E::RightClick, showReviewMenu},
    {M, "按钮_添加跟踪", E::Click, addTrackedItem},
    {M, "按钮_取消跟踪", E::Click, removeTrackedItem},
    {M, "按钮_立即检查", E::Click, toggleTrackedChecks},
    {M, "超级列表框_跟踪", E::SelectionChanged, showTrackedHistory},
    {M, "按钮_导出跟踪", E::Click, exportTrackedHistory},
    {M, "按钮_填入周图", E::Click, fillWeeklyChartFromHistory},
    {WindowId::AccountReport, "日期框1", E::DateChanged, keepFraudDate},
    {WindowId::AccountReport, "按钮1", E::Click, submitAccountReport},
    {WindowId::ShopComplaint, "店铺提交", E::Click, submitShopComplaint},
};

}  // namespace

// Exposes the whole table in declaration order.
std::span<const EventBinding> eventTable() { return kEvents; }

// Linear search for a row that matches all four fields; it returns the first such row. Only
// MenuChosen rows set menu, so any other event kind must be passed with an empty menu. A caption
// shared by two menus, such as 导出全部信息, matches only under the menu named in its row, here 手机综合查询.
const EventBinding* findBinding(WindowId window, std::string_view source, EventKind event, std::string_view menu) {
    for (const auto& binding : kEvents)
        if (binding.window == window && binding.source == source && binding.event == event && binding.menu == menu)
            return &binding;
    return nullptr;
}

bool dispatchEvent(AppContext& context, WindowId window, std::string_view source, EventKind event,
                   std::string_view menu) {
    // When no row matches, as for a click on a control that has no row, nothing runs and the
    // result is false. Otherwise the handler runs synchronously before true is returned.
    const EventBinding* binding = findBinding(window, source, event, menu);
    if (!binding) return false;
    binding->handler(context);
    return true;
}

}  // namespace qingsun
