#pragma once

#include <string>
#include <string_view>

#include "ui/sheet_table.h"
#include "ui/file_write.h"

namespace qingsun {

// The width of a spreadsheet column that shows every text of it on one line, in the
// spreadsheet's character units: wide (CJK) characters count twice.
double fittedColumnWidth(const SheetTable& table, std::size_t column);

// Writes the table as an Office Open XML workbook: sheet 1 holds the titles in row 1 and the
// rows below, every cell centred both ways without wrapping, columns fitted to their longest
// text. The file appears complete or not at all (a temporary file renamed over the path);
// an existing file is replaced.
FileWrite writeWorkbook(const std::string& path, const SheetTable& table);

}  // namespace qingsun
