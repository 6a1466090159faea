#pragma once

#include <span>
#include <string_view>

#include "ui/controls.h"
#include "data/json_document.h"

namespace qingsun {

// How a list cell is made from one member of a search item.
enum class CellRule {
    Text,        // the member's text as it is
    ReviewsOrAd, // the review count; "车位" when empty, which marks a paid placement
    ShopKind,    // "淘宝" when isB2c is exactly "0", otherwise "天猫"
};

struct ItemColumn {
    int column;
    std::string_view member;
    CellRule rule = CellRule::Text;
};

// 超级列表框_排名: column 0 holds the running number.
inline constexpr ItemColumn kRankingColumns[] = {
    {1, "title"},        {2, "sold"},          {3, "commentCount", CellRule::ReviewsOrAd},
    {4, "nick"},         {5, "isB2c", CellRule::ShopKind},
    {6, "originalPrice"}, {7, "priceWap"},     {8, "itemNumId"},
    {9, "location"},
};

// 超级列表框_直通车: column 0 holds the running number of the paid placement.
inline constexpr ItemColumn kPaidColumns[] = {
    {1, "title"}, {2, "sold"}, {3, "nick"}, {4, "itemNumId"}, {5, "isB2c", CellRule::ShopKind}, {6, "location"},
};

// The path of item k of a result page: "listItem[k]".
std::string itemPath(int index);

// The text of one member of an item, e.g. itemMember(document, "listItem[3]", "isP4p").
std::string itemMember(const JsonDocument& document, std::string_view item, std::string_view member);

// Paid placements are marked with exactly "true"; "True", "1" or an empty text are not.
bool isPaidPlacement(const JsonDocument& document, std::string_view item);

// Appends a row numbered `number` and fills it from the item by the column table.
void addItemRow(Controls& controls, ControlRef list, long long number, const JsonDocument& document,
                std::string_view item, std::span<const ItemColumn> columns);

}  // namespace qingsun
