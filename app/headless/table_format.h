#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

enum class TableFormat { Tsv, Csv, Json };

std::optional<TableFormat> tableFormatByName(std::string_view name);

// The column titles first, then every row. TSV escapes backslash, tab and line breaks as
// \\ \t \n \r and other controls as \xNN or \uNNNN, so that one row stays one line; CSV
// quotes as spreadsheets expect and escapes the controls other than tab and line feed; JSON
// gives {"columns": [...], "rows": [[...], ...]}.
std::string formatTable(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& rows,
                        TableFormat format);

}  // namespace qingsun
