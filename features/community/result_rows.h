#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "features/community/community_db.h"
#include "settings/config.h"
#include "ui/controls.h"

namespace qingsun {

// A cell filled with the row's number (1, 2, ...) rather than a column of the result.
inline constexpr std::string_view kRowNumber = "";

// A whole table read for a listing, with the connection it came on (declared first, so that it
// closes after the result is freed).
struct TableRows {
    CommunityDb db;
    CommunityResult result;
    int count = 0;
};

// Reads every row of the table on a connection of its own. When the statement fails the user
// is told "没有这个店铺", and when there are no rows (so also then) "表中无数据！"; count is 0.
TableRows readWholeTable(Controls& controls, const DatabaseConfig& database, CommunityLogin login,
                         std::string_view table);

// Appends `count` rows of the result to the list, from its first row on. cells names, from
// column 0, the result column that fills each cell, or kRowNumber. afterRow, when given, is
// called with each row's number once its cells are written.
void appendResultRows(Controls& controls, ControlRef list, std::span<const std::string_view> cells,
                      CommunityResult& result, int count, const std::function<void(int)>& afterRow = {});

}  // namespace qingsun
