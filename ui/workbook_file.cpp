#include "ui/workbook_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <xlsxwriter.h>

#include "text/utf8.h"

namespace qingsun {

namespace {

// A cell holds at most this many characters; longer texts are cut rather than lost.
constexpr std::size_t kMaxCellBytes = 32767;
constexpr double kMaxColumnWidth = 255;
constexpr double kDefaultColumnWidth = 8.43;

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::size_t displayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decodeUtf8(text, at);
        width += isWide(step.codePoint) ? 2 : 1;
        at += step.length;
    }
    return width;
}

// Empty on success, else what went wrong.
std::string fillWorkbook(const std::string& path, const SheetTable& table) {
    // The writer's scratch files go beside the workbook, so a full or missing temporary folder
    // elsewhere cannot fail a write that fits where it goes.
    std::string folder = path.substr(0, path.rfind('/') + 1);
    if (folder.empty()) folder = ".";
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook) return "the workbook could not be created";
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* centred = workbook_add_format(workbook);
    format_set_align(centred, LXW_ALIGN_CENTER);
    format_set_align(centred, LXW_ALIGN_VERTICAL_CENTER);

    bool ok = sheet != nullptr;
    const std::size_t columns = std::min<std::size_t>(table.titles.size(), LXW_COL_MAX);
    // The list's columns carry the centred format too, so cells typed into them later match.
    for (std::size_t column = 0; ok && column < columns; ++column)
        ok = worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                  fittedColumnWidth(table, column), centred) == LXW_NO_ERROR;

    auto writeLine = [&](std::size_t row, const std::vector<std::string>& cells) {
        for (std::size_t column = 0; ok && column < std::min(cells.size(), columns); ++column) {
            const std::string text = truncateUtf8(cells[column], kMaxCellBytes);
            ok = worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                        text.c_str(), centred) == LXW_NO_ERROR;
        }
    };
    writeLine(0, table.titles);
    for (std::size_t row = 0; ok && row < table.rows.size() && row + 1 < LXW_ROW_MAX; ++row)
        writeLine(row + 1, table.rows[row]);

    // Closing writes the file; it must run even after a failure to release the workbook. The
    // writer reports a failed file write as a generic archive error and leaves the system's
    // reason ("No space left on device") in errno, which is what the user can act on.
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    const int systemError = errno;
    if (closed != LXW_NO_ERROR) return systemError != 0 ? std::strerror(systemError) : lxw_strerror(closed);
    return ok ? std::string() : "a cell could not be written";
}

}  // namespace

double fittedColumnWidth(const SheetTable& table, std::size_t column) {
    std::size_t longest = column < table.titles.size() ? displayWidth(table.titles[column]) : 0;
    for (const auto& row : table.rows)
        if (column < row.size()) longest = std::max(longest, displayWidth(row[column]));
    if (longest == 0) return kDefaultColumnWidth;
    // One unit of margin, as the spreadsheet leaves beside a fitted text.
    return std::min(kMaxColumnWidth, static_cast<double>(longest) + 1);
}

FileWrite writeWorkbook(const std::string& path, const SheetTable& table) {
    return writeFileAtomically(path, [&table](const std::string& temporary) -> std::string {
        return fillWorkbook(temporary, table);
    });
}

}  // namespace qingsun
