#pragma once

#include <span>
#include <string_view>

#include "features/community/community_db.h"
#include "ui/context.h"

namespace qingsun {

// Stores one report in the table on a connection of its own and tells the user whether it was
// stored ("提交成功") or not ("更新失败"); true when it was.
bool insertReport(AppContext& context, std::string_view table, std::span<const Assignment> assignments);

}  // namespace qingsun
