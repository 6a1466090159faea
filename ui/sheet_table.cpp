#include "ui/sheet_table.h"

namespace qingsun {

namespace {

void appendLine(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
        text += cells[column];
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
