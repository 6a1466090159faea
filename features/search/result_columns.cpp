/*
 * Builds list rows from the items of a search result page, each cell read from one item member by
 * its dotted path and shaped by its column's rule.
 */
#include "features/search/result_columns.h"

#include <string>

namespace qingsun {

namespace {

std::string cellText(const JsonDocument& document, std::string_view item, const ItemColumn& column) {
    std::string text = itemMember(document, item, column.member);
    switch (column.rule) {
    case CellRule::Text: return text;
    case CellRule::ReviewsOrAd: return text.empty() ? "车位" : text;
    // Anything but exactly "0", an empty text included, shows as "天猫".
    case CellRule::ShopKind: return text == "0" ? "淘宝" : "天猫";
    }
    // Reached only for a rule value outside the enum, which keeps the raw text.
    return text;
}

}  // namespace

std::string itemPath(int index) { return "listItem[" + std::to_string(index) + "]"; }

std::string itemMember(const JsonDocument& document, std::string_view item, std::string_view member) {
    std::string path(item);
    path += '.';
    path += member;
    return document.textAt(path);
}

bool isPaidPlacement(const JsonDocument& document, std::string_view item) {
    return itemMember(document, item, "isP4p") == "true";
}

void addItemRow(Controls& controls, ControlRef list, long long number, const JsonDocument& document,
                std::string_view item, std::span<const ItemColumn> columns) {
    // Column 0 holds the running number, and the returned row index tells listSetCell which row to
    // fill.
    const int row = controls.listAddRow(list, std::nullopt, std::to_string(number));
    for (const ItemColumn& column : columns) controls.listSetCell(list, row, column.column, cellText(document, item, column));
}

}  // namespace qingsun
