#include "features/community/report_lists.h"

#include <algorithm>
#include <string>

#include "features/community/community_messages.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

// A listing shows no more rows than this; a search shows all it finds.
constexpr int kListingRows = 50;

}  // namespace

void listReports(AppContext& context, const ReportList& list, std::string_view table) {
    Controls& controls = context.controls;
    // Only what is shown comes over the wire: the shared tables grow without end.
    TableRows rows = readRows(context, CommunityLogin::Main,
                              Statement("SELECT * FROM ").text(table).text(" LIMIT " + std::to_string(kListingRows)));
    if (!rows.read) return;
    if (rows.count == 0) {
        controls.showMessage(community::kTableEmpty);
        return;
    }
    controls.listClear(list.list);
    controls.setText(list.countLabel, "总数：");
    appendResultRows(controls, list.list, list.cells, rows.result, std::min(rows.count, kListingRows));
    controls.setText(list.countLabel,
                     controls.getText(list.countLabel) + std::to_string(controls.listRowCount(list.list)));
}

std::optional<std::string> searchTextIn(Controls& controls, ControlRef box) {
    std::string text = controls.getText(box);
    if (!text.empty()) return text;
    controls.showMessage(community::kSearchTextMissing, community::kSearchTitle);
    return std::nullopt;
}

void searchReports(AppContext& context, const ReportList& list, std::string_view table, std::string_view column,
                   std::string_view searchText) {
    Controls& controls = context.controls;
    Statement statement("SELECT * from ");
    statement.text(table).text(" where ").text(column).text(" like '%").pattern(trimSpaces(searchText)).text("%' ");
    TableRows rows = readRows(context, CommunityLogin::Main, statement);
    // A search that could not run found nothing either way: saying "not found" then would pass a
    // reported scammer as clean.
    if (!rows.read) return;
    if (rows.count == 0) {
        controls.showMessage(community::kNothingFound);
        return;
    }
    controls.listClear(list.list);
    controls.setText(list.countLabel, "总数：");
    appendResultRows(controls, list.list, list.cells, rows.result, rows.count);
    controls.setText(list.countLabel, "总数据:" + std::to_string(controls.listRowCount(list.list)));
}

}  // namespace qingsun
