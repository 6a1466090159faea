// Tab 11 and the complaint window: complaints that users filed against marketplace shops.

#include <array>
#include <string>

#include "features/community/community_messages.h"
#include "features/community/date_time_text.h"
#include "features/community/db_problem.h"
#include "features/community/handlers.h"
#include "features/community/report_lists.h"
#include "features/community/report_submission.h"
#include "text/text_helpers.h"
#include "ui/local_time.h"

namespace qingsun {

namespace {

constexpr std::string_view kComplaintTable = "dpts";

// The column each search kind looks in, by the item index of 组合框店铺: shop name, item title.
constexpr std::array<std::string_view, 2> kSearchColumns = {"dpmc", "spbt"};

consteval ControlRef complaintControl(std::string_view name) { return controlIn(WindowId::ShopComplaint, name); }

}  // namespace

void selectShopSearchKind(AppContext& context) {
    // Either kind lists the whole table; the kind matters only to the search.
    if (context.controls.getSelection(mainControl("组合框店铺")) >= 0)
        listReports(context, kShopComplaintList, kComplaintTable);
}

void queryShopComplaints(AppContext& context) {
    const std::optional<std::string> searchText = searchTextIn(context.controls, mainControl("编辑框店铺"));
    if (!searchText) return;
    const int kind = context.controls.getSelection(mainControl("组合框店铺"));
    if (kind < 0 || kind >= static_cast<int>(kSearchColumns.size())) return;
    searchReports(context, kShopComplaintList, kComplaintTable, kSearchColumns[kind], *searchText);
}

void submitShopComplaint(AppContext& context) {
    Controls& controls = context.controls;
    const ControlRef shop = complaintControl("编辑框名称");
    const ControlRef title = complaintControl("编辑框标题");
    const ControlRef link = complaintControl("编辑框链接");
    const ControlRef reason = complaintControl("编辑框原因");
    if (tellIfNotConfigured(context, CommunityLogin::Main)) return;
    // Checked as typed: a link of one space is refused, one of two spaces is stored empty.
    const std::string linkText = controls.getText(link);
    if (controls.getText(shop).empty() || controls.getText(title).empty() || linkText.empty() || linkText == " " ||
        controls.getText(reason).empty()) {
        controls.showMessage(community::kFormIncomplete, community::kFormTitle);
        return;
    }
    const std::optional<std::string> ip = submitterAddress(context);
    if (!ip) return;
    const std::array<Assignment, 7> row = {{
        {"dpmc", std::string(trimSpaces(controls.getText(shop)))},
        {"spbt", std::string(trimSpaces(controls.getText(title)))},
        {"splj", std::string(trimSpaces(linkText))},
        {"tsll", controls.getText(complaintControl("组合框店铺类型"))},
        {"jtyy", withWindowsLineEnds(trimSpaces(controls.getText(reason)))},
        {"ip", *ip},
        {"tjsj", dateTimeText(localNow())},
    }};
    if (!insertReport(context, kComplaintTable, row)) return;
    for (const ControlRef box : {shop, title, link, reason}) controls.setText(box, "");
}

}  // namespace qingsun
