#include "app/list_menus.h"

namespace qingsun {

namespace {

// The two keyword-tab lists share one popup that offers only the copy command of the list
// that was clicked.
void showKeywordPopup(Controls& controls, std::string_view shown, std::string_view hidden) {
    controls.setMenuItemVisible("关键词联想", hidden, false);
    controls.setMenuItemVisible("关键词联想", shown, true);
    controls.popupMenu("关键词联想");
}

}  // namespace

void showKeywordMenu(AppContext& context) { showKeywordPopup(context.controls, "复制关键词", "复制标签"); }
void showTagMenu(AppContext& context) { showKeywordPopup(context.controls, "复制标签", "复制关键词"); }
void showShopMenu(AppContext& context) { context.controls.popupMenu("打开店铺"); }
void showRankMenu(AppContext& context) { context.controls.popupMenu("手机综合查询"); }
void showPaidMenu(AppContext& context) { context.controls.popupMenu("直通车综合查询"); }
void showReviewMenu(AppContext& context) { context.controls.popupMenu("复制评价"); }

// Not built yet: the menu items come with the search features.
void copyKeyword(AppContext&) {}
void copyTag(AppContext&) {}
void openComplaintLink(AppContext&) {}
void openRankedItem(AppContext&) {}
void openPaidItem(AppContext&) {}
void copyReview(AppContext&) {}

}  // namespace qingsun
