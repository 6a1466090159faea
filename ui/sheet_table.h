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
// row; a tab after every cell but the last of a line, which gets a line feed. A tab or line
// break inside a cell becomes a space, and a cell that starts like a formula (=, +, -, @) and is
// no plain number gets a leading apostrophe, so that each cell pastes as the text it is.
std::string sheetText(const SheetTable& table);

}  // namespace qingsun
