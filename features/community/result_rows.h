#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "features/community/community_db.h"
#include "ui/context.h"

namespace qingsun {

// A cell filled with the row's number (1, 2, ...) rather than a column of the result.
inline constexpr std::string_view kRowNumber = "";

// The rows of one SELECT, with the connection they came on (declared first, so that it closes
// after the result is freed). `read` is false when nothing could be read: the user was told why.
struct TableRows {
    CommunityDb db;
    CommunityResult result;
    int count = 0;
    bool read = false;
};

// Runs the SELECT on a connection of its own and fetches all it returns.
TableRows readRows(AppContext& context, CommunityLogin login, const Statement& select);

// Appends `count` rows of the result to the list, from its first row on. cells names, from
// column 0, the result column that fills each cell, or kRowNumber. afterRow, when given, is
// called with each row's number once its cells are written.
void appendResultRows(Controls& controls, ControlRef list, std::span<const std::string_view> cells,
                      CommunityResult& result, int count, const std::function<void(int)>& afterRow = {});

}  // namespace qingsun
