/*
 * Runs one SELECT on a connection of its own and copies the result rows into a list control.
 * readRows fetches the whole result and tells the user itself when reading fails, leaving count at
 * 0; appendResultRows then walks the result from its first row, writing one cell for each entry of
 * cells.
 */
#include "features/community/result_rows.h"

#include <string>

#include "features/community/db_problem.h"

namespace qingsun {

TableRows readRows(AppContext& context, CommunityLogin login, const Statement& select) {
    TableRows rows{openCommunityDb(context, login), {}, 0, false};
    if (rows.db.execute(select)) {
        rows.result = rows.db.storeResult();
        rows.read = rows.db.problem() == DbProblem::None;
    }
    if (!rows.read) {
        tellDbProblem(context.controls, rows.db, DbAction::Read);
        // A failed read frees whatever result was stored, so callers see only read false and count
        // 0.
        rows.result.release();
        return rows;
    }
    rows.count = rows.result.rowCount();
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
