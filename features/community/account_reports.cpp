// Tab 10 and the report window: accounts that users reported as scammers, by kind of account.

#include <array>
#include <string>

#include "features/community/community_messages.h"
#include "features/community/community_state.h"
#include "features/community/date_time_text.h"
#include "features/community/db_problem.h"
#include "features/community/handlers.h"
#include "features/community/report_lists.h"
#include "features/community/report_submission.h"
#include "text/text_helpers.h"
#include "ui/local_time.h"

namespace qingsun {

namespace {

constexpr int kAccountTab = 10;

// The table of each account kind, by the item index of the kind combo boxes.
constexpr std::array<std::string_view, 3> kAccountTables = {"ysjww", "ysjwx", "ysjqq"};

consteval ControlRef reportControl(std::string_view name) { return controlIn(WindowId::AccountReport, name); }

// The table of the chosen item, or empty when none is chosen.
std::string_view accountTable(Controls& controls, ControlRef combo) {
    const int kind = controls.getSelection(combo);
    return kind >= 0 && kind < static_cast<int>(kAccountTables.size()) ? kAccountTables[kind] : std::string_view{};
}

}  // namespace

void enterAccountTab(AppContext& context) {
    Controls& controls = context.controls;
    if (controls.getSelection(mainControl(kTabControl)) != kAccountTab) return;
    // Another kind stays as the user left it.
    if (controls.getSelection(mainControl("组合框查询")) != 0) return;
    listReports(context, kAccountReportList, kAccountTables[0]);
}

void selectAccountKind(AppContext& context) {
    const std::string_view table = accountTable(context.controls, mainControl("组合框查询"));
    if (!table.empty()) listReports(context, kAccountReportList, table);
}

void queryAccountReports(AppContext& context) {
    const std::optional<std::string> searchText = searchTextIn(context.controls, mainControl("编辑框云搜索"));
    if (!searchText) return;
    const std::string_view table = accountTable(context.controls, mainControl("组合框查询"));
    if (!table.empty()) searchReports(context, kAccountReportList, table, "zh", *searchText);
}

void keepFraudDate(AppContext& context) {
    // A fraud date is a day: whatever time of day the box carries is not part of it.
    const DateTime chosen = context.controls.getDate(reportControl("日期框1"));
    context.states.get<CommunityState>().fraudDateText = dateTimeText({chosen.year, chosen.month, chosen.day});
}

void submitAccountReport(AppContext& context) {
    Controls& controls = context.controls;
    const ControlRef account = reportControl("账号输入");
    const ControlRef details = reportControl("编辑框详细信息");
    const ControlRef story = reportControl("编辑框被骗经过");
    if (tellIfNotConfigured(context, CommunityLogin::Main)) return;
    // Checked as typed: a box of spaces passes here and is stored empty.
    if (controls.getText(account).empty() || controls.getText(story).empty()) {
        controls.showMessage(community::kFormIncomplete, community::kFormTitle);
        return;
    }
    const std::string_view table = accountTable(controls, reportControl("组合框提交"));
    if (table.empty()) return;

    // The address is looked up even when the date check then refuses.
    const std::optional<std::string> ip = submitterAddress(context);
    if (!ip) return;
    const std::string& fraudDate = context.states.get<CommunityState>().fraudDateText;
    if (fraudDate.empty()) {
        controls.showMessage(community::kDateMissing, community::kDateTitle);
        return;
    }
    const std::array<Assignment, 7> row = {{
        {"zh", std::string(trimSpaces(controls.getText(account)))},
        {"zplx", controls.getText(reportControl("组合框旺旺"))},
        {"pzxx", std::string(trimSpaces(controls.getText(details)))},
        {"bpjg", withWindowsLineEnds(trimSpaces(controls.getText(story)))},
        {"bpsj", fraudDate},
        {"ip", *ip},
        {"tjsj", dateTimeText(localNow())},
    }};
    if (!insertReport(context, table, row)) return;
    for (const ControlRef box : {account, details, story}) controls.setText(box, "");
}

}  // namespace qingsun
