#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"

namespace qingsun {

// The column titles and cell texts of a list view, as the export reads them.
struct SheetTable {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;  // each as long as titles
};

SheetTable readSheetTable(Controls& controls, ControlRef list);

// The table as one text that pastes into any spreadsheet: a line for the titles, then one per
// row; a tab after every cell but the last of a line, which gets a line feed. Cells are written
// unchanged, without quoting.
std::string sheetText(const SheetTable& table);

}  // namespace qingsun
