#include "ui/sheet_table.h"

#include <string_view>

namespace qingsun {

namespace {

bool plainNumber(std::string_view cell) {
    if (!cell.empty() && (cell[0] == '+' || cell[0] == '-')) cell.remove_prefix(1);
    const std::size_t dot = cell.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dot == std::string_view::npos ? digits(cell) : digits(cell.substr(0, dot)) && digits(cell.substr(dot + 1));
}

// A title is the seller's competitors' text: a tab or line break in it would shift the columns or
// split the row, and one starting like a formula (=cmd|' /C calc'!A0) would be run by the
// spreadsheet it is pasted into. Breaks become spaces and such a start is quoted with an
// apostrophe, which spreadsheets take as "text" and do not show; a plain signed number stays one.
void appendCell(std::string& text, const std::string& cell) {
    if (!cell.empty() && std::string_view("=+-@").find(cell[0]) != std::string_view::npos && !plainNumber(cell)) text += '\'';
    for (const char c : cell) text += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

void appendLine(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
        appendCell(text, cells[column]);
        text += column + 1 == cells.size() ? '\n' : '\t';
    }
}

}  // namespace

SheetTable readSheetTable(Controls& controls, ControlRef list) {
    SheetTable table;
    const int columns = controls.listColumnCount(list);
    for (int column = 0; column < columns; ++column) table.titles.push_back(controls.listColumnTitle(list, column));
    const int rows = controls.listRowCount(list);
    table.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        std::vector<std::string>& cells = table.rows.emplace_back();
        for (int column = 0; column < columns; ++column) cells.push_back(controls.listGetCell(list, row, column));
    }
    return table;
}

std::string sheetText(const SheetTable& table) {
    std::string text;
    appendLine(text, table.titles);
    for (const auto& row : table.rows) appendLine(text, row);
    return text;
}

}  // namespace qingsun
