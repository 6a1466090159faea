#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "features/community/community_db.h"
#include "ui/context.h"

namespace qingsun {

// The submitter's address for a report from the configured lookup page ("" when none is
// configured or the page carries none). Nothing, after telling the user, when the page gave no
// answer or the user stopped the wait: the report is then not sent.
std::optional<std::string> submitterAddress(AppContext& context);

// Stores one report in the table on a connection of its own and tells the user whether it was
// stored ("提交成功") or why not; true when it was. When the server may have stored it without
// saying so, the user is told the outcome is unknown; sending the same report again (the same
// values but for the submitter's address and time) first looks for the row of that attempt,
// and stores nothing more when it is there.
bool insertReport(AppContext& context, std::string_view table, std::span<const Assignment> assignments);

// A multi-line box's text as the shared tables have always held it: lines end in CR LF, as a
// Windows edit box gives them, whether the box gave LF, CR or CR LF.
std::string withWindowsLineEnds(std::string_view text);

}  // namespace qingsun
