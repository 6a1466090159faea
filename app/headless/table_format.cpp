#include "app/headless/table_format.h"

#include "data/json_text.h"
#include "settings/escaped_text.h"

namespace qingsun {

namespace {

// Server text may hold tabs, line breaks and terminal controls: a TSV cell escapes them all
// (and "\" itself, so every escape reads back one way) and one row stays one line.
std::string tsvCell(std::string_view text) { return escapedText(text, EscapeStyle::Cell); }

// A CSV cell keeps its tabs and line feeds inside quotes, as spreadsheets read them; every
// other control is escaped.
std::string csvCell(std::string_view text) {
    const std::string cell = escapedText(text, EscapeStyle::Lines);
    if (cell.find_first_of(",\"\n") == std::string::npos) return cell;
    std::string out = "\"";
    for (char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string jsonArray(const std::vector<std::string>& cells) {
    std::string out = "[";
    for (size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + jsonString(cells[i]);
    return out + "]";
}

std::string delimited(const std::vector<std::string>& cells, char separator, std::string (*cell)(std::string_view)) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) line += separator;
        line += cell(cells[i]);
    }
    return line + "\n";
}

}  // namespace

std::optional<TableFormat> tableFormatByName(std::string_view name) {
    if (name == "tsv") return TableFormat::Tsv;
    if (name == "csv") return TableFormat::Csv;
    if (name == "json") return TableFormat::Json;
    return std::nullopt;
}

std::string formatTable(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& rows,
                        TableFormat format) {
    std::string out;
    switch (format) {
    case TableFormat::Tsv:
    case TableFormat::Csv: {
        const char separator = format == TableFormat::Tsv ? '\t' : ',';
        auto cell = format == TableFormat::Tsv ? tsvCell : csvCell;
        out = delimited(titles, separator, cell);
        for (const auto& row : rows) out += delimited(row, separator, cell);
        return out;
    }
    case TableFormat::Json:
        out = "{\"columns\":" + jsonArray(titles) + ",\"rows\":[";
        for (size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + jsonArray(rows[i]);
        return out + "]}\n";
    }
    return out;
}

}  // namespace qingsun
