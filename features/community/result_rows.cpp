#include "features/community/result_rows.h"

#include <string>

#include "features/community/community_messages.h"

namespace qingsun {

TableRows readWholeTable(Controls& controls, const DatabaseConfig& database, CommunityLogin login,
                         std::string_view table) {
    TableRows rows{CommunityDb::open(database, login), {}, 0};
    if (!rows.db.execute(Statement("SELECT * FROM ").text(table))) {
        controls.showMessage(community::kListingFailed);
    } else {
        rows.result = rows.db.storeResult();
        rows.count = rows.result.rowCount();
    }
    if (rows.count == 0) controls.showMessage(community::kTableEmpty);
    return rows;
}

void appendResultRows(Controls& controls, ControlRef list, std::span<const std::string_view> cells,
                      CommunityResult& result, int count, const std::function<void(int)>& afterRow) {
    result.firstRow();
    for (int number = 1; number <= count; ++number) {
        const int row = controls.listAddRow(list);
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            const std::string text = cells[cell] == kRowNumber ? std::to_string(number) : result.readField(cells[cell]);
            controls.listSetCell(list, row, static_cast<int>(cell), text);
        }
        result.nextRow();
        if (afterRow) afterRow(number);
    }
}

}  // namespace qingsun
