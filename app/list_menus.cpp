#include "app/list_menus.h"

#include <string>

#include "text/web_address.h"
#include "settings/config.h"

namespace qingsun {

namespace {

// The two keyword-tab lists share one popup that offers only the copy command of the list
// that was clicked.
void showKeywordPopup(Controls& controls, std::string_view shown, std::string_view hidden) {
    controls.setMenuItemVisible("关键词联想", hidden, false);
    controls.setMenuItemVisible("关键词联想", shown, true);
    controls.popupMenu("关键词联想");
}

enum class CellAction {
    Copy,          // put the cell on the clipboard
    OpenWebLink,   // open the cell as a web address, once it is one
    OpenItemPage,  // open the marketplace page of the item id in the cell
};

// What each menu item does with the cell of its list's current row.
struct MenuCell {
    std::string_view item;
    ControlRef list;
    int column;
    CellAction action;
    std::string_view message;  // shown afterwards; empty for none
};

constexpr MenuCell kMenuCells[] = {
    {"复制关键词", mainControl("超级列表框关键词1"), 1, CellAction::Copy, "已经复制！"},
    {"复制标签", mainControl("超级列表框1"), 2, CellAction::Copy, "已经复制！"},
    {"打开链接", mainControl("超级列表框店铺"), 3, CellAction::OpenWebLink, ""},
    {"打开商品", mainControl("超级列表框_排名"), 8, CellAction::OpenItemPage, ""},
    {"打开直通车商品", mainControl("超级列表框_直通车"), 4, CellAction::OpenItemPage, ""},
    {"评价复制", mainControl("超级列表框_评价"), 1, CellAction::Copy, "复制成功"},
};

void runMenuItem(AppContext& context, std::string_view item) {
    Controls& controls = context.controls;
    for (const MenuCell& rule : kMenuCells) {
        if (rule.item != item) continue;
        const ControlRef list = rule.list;
        // With no current row this is the empty text.
        const std::string cell = controls.listGetCell(list, controls.listCurrentRow(list), rule.column);
        switch (rule.action) {
        case CellAction::Copy: controls.setClipboardText(cell); break;
        case CellAction::OpenWebLink:
            // Complaint links are typed by other users: only a web address goes to the desktop,
            // never a file, a program or another scheme.
            if (isWebAddress(cell))
                controls.openUrl(cell);
            else
                controls.showMessage("不是有效的网址");
            break;
        case CellAction::OpenItemPage:
            if (!context.config.hosts.itemTaobao.empty())
                controls.openUrl("https://" + context.config.hosts.itemTaobao + "/item.htm?id=" + cell);
            break;
        }
        if (!rule.message.empty()) controls.showMessage(rule.message);
        return;
    }
}

}  // namespace

void showKeywordMenu(AppContext& context) { showKeywordPopup(context.controls, "复制关键词", "复制标签"); }
void showTagMenu(AppContext& context) { showKeywordPopup(context.controls, "复制标签", "复制关键词"); }
void showShopMenu(AppContext& context) { context.controls.popupMenu("打开店铺"); }
void showRankMenu(AppContext& context) { context.controls.popupMenu("手机综合查询"); }
void showPaidMenu(AppContext& context) { context.controls.popupMenu("直通车综合查询"); }
void showReviewMenu(AppContext& context) { context.controls.popupMenu("复制评价"); }

void copyKeyword(AppContext& context) { runMenuItem(context, "复制关键词"); }
void copyTag(AppContext& context) { runMenuItem(context, "复制标签"); }
void openComplaintLink(AppContext& context) { runMenuItem(context, "打开链接"); }
void openRankedItem(AppContext& context) { runMenuItem(context, "打开商品"); }
void openPaidItem(AppContext& context) { runMenuItem(context, "打开直通车商品"); }
void copyReview(AppContext& context) { runMenuItem(context, "评价复制"); }

}  // namespace qingsun
