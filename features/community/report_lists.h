#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "features/community/result_rows.h"
#include "ui/context.h"

namespace qingsun {

// A result list of the report tabs with its count label, and what fills each of its cells.
struct ReportList {
    ControlRef list;
    ControlRef countLabel;
    std::array<std::string_view, 7> cells;
};

inline constexpr ReportList kAccountReportList{
    mainControl("超级列表框云数据"), mainControl("总数据"), {kRowNumber, "zh", "zplx", "pzxx", "bpjg", "bpsj", "tjsj"}};
inline constexpr ReportList kShopComplaintList{
    mainControl("超级列表框店铺"), mainControl("店铺标签"), {kRowNumber, "dpmc", "spbt", "splj", "tsll", "jtyy", "tjsj"}};

// Shows the first 50 rows of the table, the label reading "总数：" and their number. When the
// table could not be read or is empty the user is told, and the list and label stay as they were.
void listReports(AppContext& context, const ReportList& list, std::string_view table);

// The text of a search box, compared as typed; nothing, after telling the user, when it is empty.
std::optional<std::string> searchTextIn(Controls& controls, ControlRef box);

// Shows every row whose column holds the search text (trimmed) anywhere, "%" and "_" in it
// acting as the wildcards they are and every other character as itself; the label reads
// "总数据:" and their number. When the search could not run, or found nothing, the user is told
// which, and the list and label stay as they were.
void searchReports(AppContext& context, const ReportList& list, std::string_view table, std::string_view column,
                   std::string_view searchText);

}  // namespace qingsun
